// The PROPAGATOR and PROPAGATOR_FERM measurements: the quark propagator of
// a stored source, solved with a Wilson-type action chosen by its key.
// PROPAGATOR solves every spin-colour column of a LatticePropagator source
// through the action's propagator routine; PROPAGATOR_FERM solves the one
// column of a LatticeFermion source with the action's solver.
//
// Entry:  <elem><Name>PROPAGATOR</Name>[<Frequency>1</Frequency>]
//           <Param> a propagator header (VeltraProp_t: quarkSpinType, obsvP,
//             FermionAction, InvertParam)[<StateInfo>..</StateInfo>]</Param>
//           <NamedObject><gauge_id/><source_id/><prop_id/></NamedObject>
//           [<xml_file>..</xml_file>]</elem>
//         PROPAGATOR_FERM takes its StateInfo beside Param, not inside it.
// Output: <propagator> update_no, ProgramInfo, Input (Param, StateInfo,
//         NamedObject), Config_info, Output_version (1), Observables,
//         Source_file_info, Source_record_info, Source_correlator
//         (source_corr), [PROPAGATOR: the driver's QuarkProp4 group],
//         Relaxation_Iterations (ncg_had), Prop_correlator (prop_corr)
//         </propagator>; both correlators along direction 3. A non-empty
//         xml_file takes the block; the main output then holds update_no
//         and xml_file.
// Stored:  prop_id, of the source's field type, with the file XML
//         <propagator><id>0</id></propagator> and the record of
//         writePropagatorRecord (prop_meas_frame.h): <Propagator> for a
//         source with a MakeSource record, <SequentialProp> for one with a
//         SequentialSource record.
//
// InlinePropagatorParams  the declared record of the entry: Param, the
//     StateInfo text at Param/StateInfo (stateInfoText), NamedObject
//     (PropObject_t: gauge_id, source_id, prop_id), all required but
//     StateInfo, and xml_file (read when present); written under Input:
//     Param, StateInfo, NamedObject. A text exception while reading prints
//     "InlinePropagatorParams: Caught Exception reading XML: " and the text
//     and ends the job through ZAM::fatal. InlinePropagatorParams::
//     NamedObject_t names PropObject_t.
// InlinePropagatorFermParams  the same members, the StateInfo read beside
//     Param; its reading failures begin "InlinePropagatorFermParams: ".
// InlinePropagator  the run, collective. After the key:
//     ": map call failed: " / ": caught dynamic cast error" for the gauge
//     field; ": error extracting source_header: " and the text for a
//     missing source, a record with neither root ("No appropriate header
//     found"), a header that does not read or whose j_decay is not a
//     direction 0..3; ": caught dynamic cast error" for a source of another
//     type; ": error creating prop: " for a prop_id already stored (before
//     any solve); ": caught exception around quarkprop: " and the text on
//     ZARIR::cout and ZARIR::cerr, then "Error: no fermact found", for an action, state or
//     solve that fails; ": error extracting prop_header: " for a failed
//     store. Each ends the job through ZAM::fatal (code 1).
// InlinePropagatorFerm  the same with these differences: the source must
//     be a LatticeFermion; only the roots of its record are looked at; a
//     failing action, state or solve ends the job through ZAM::fatal with
//     the key, ": caught exception around qprop: " and the text; prop_id is
//     created after the solve, so one already stored is reported there,
//     with ": error extracting prop_header: ". After the solve the column
//     is checked as the propagator drivers check theirs
//     (requireSolvedColumn, actions/ferm/qprop/quarkprop4_w.h, with the key
//     as the driver and "the fermion source" as the column): a solve that
//     did not converge, or whose full-system residual |D psi - chi|/|chi|
//     is above sqrt(RsdCG) of InvertParam, ends the job through ZAM::fatal
//     (with the hint on the chiral form for a chiral overlap solve); the
//     residual is printed.
// InlinePropagatorEnv / InlinePropagatorFermEnv::registerAll()  the
//     Wilson-type actions with their solvers, BCs and states, then the key,
//     once; later calls return true.
#ifndef VELTRA_INLINE_PROPAGATOR_W_H
#define VELTRA_INLINE_PROPAGATOR_W_H

#include <string>

#include "io/qprop_io.h"
#include "meas/inline/inline_measurement.h"
#include "meas/inline/named_object_ids.h"

namespace Veltra {

namespace InlinePropagatorEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlinePropagatorEnv

namespace InlinePropagatorFermEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlinePropagatorFermEnv

struct InlinePropagatorParams {
  typedef PropObject_t NamedObject_t;

  VeltraProp_t param;
  std::string stateInfo;
  NamedObject_t named_obj;
  std::string xml_file;

  static const RecordLayout<InlinePropagatorParams>& layout();
};
VELTRA_RECORD_IO(InlinePropagatorParams)

struct InlinePropagatorFermParams : InlinePropagatorParams {
  static const RecordLayout<InlinePropagatorFermParams>& layout();
};
VELTRA_RECORD_IO(InlinePropagatorFermParams)

class InlinePropagator : public InlineMeasurement<InlinePropagatorParams> {
 public:
  static const MeasurementShape& shape();
  InlinePropagator(ZAM::XMLReader& xml, const std::string& path)
      : InlineMeasurement(shape(), xml, path) {}

 private:
  void compute(MeasurementRun& run) override;
};

class InlinePropagatorFerm : public InlineMeasurement<InlinePropagatorFermParams> {
 public:
  static const MeasurementShape& shape();
  InlinePropagatorFerm(ZAM::XMLReader& xml, const std::string& path)
      : InlineMeasurement(shape(), xml, path) {}

 private:
  void compute(MeasurementRun& run) override;
};

}  // namespace Veltra

#endif
