// The MULTI_PROPAGATOR measurement, InlineMultiPropagator: the quark
// propagators of one four-dimensional overlap action at several masses from
// one stored source (made by the source measurement, record root
// MakeSource), one multi-mass solve per source colour and spin, each stored
// in the named-object map with a Propagator record whose ForwardProp names
// the action at that mass.
//
// Entry:  <elem><Name>MULTI_PROPAGATOR</Name>[<Frequency>1</Frequency>]
//           <Param> a multi-mass propagator header (VeltraMultiProp_t,
//             versions 5 to 9: quarkSpinType, MultiMasses, FermionAction,
//             InvertParam)[<StateInfo>..</StateInfo>]</Param>
//           <NamedObject><gauge_id/><source_id/><prop_id/></NamedObject>
//           [<xml_file>..</xml_file>]</elem>
//         The action must be OVERLAP_PARTIAL_FRACTION_4D with Mass 0 (any
//         other Mass ends the job with "Multi Mass Qprop only works if
//         action has mass = 0 (strictly)"); the masses solved for are those
//         of MultiMasses.
// Output: <multi_propagator> update_no, Input (Param, StateInfo,
//         NamedObject), Config_info, Output_version (1), Observables,
//         Source_file_info, Source_record_info, ProgramInfo,
//         Source_correlator (source_corr), multiQuarkProp4 (one Qprop
//         holding n_count per source column, twelve), Relaxation_Iterations
//         (ncg_had, the sum of the counts), a Prop_correlator per mass
//         (Number, Mass, prop_corr) </multi_propagator>; the correlators
//         along direction 3. A non-empty xml_file takes the block; the main
//         output then holds update_no and xml_file.
// Stored:  PROP_ID_000, PROP_ID_001, ... (prop_id, "_" and the position
//         of the mass in MultiMasses, three digits), LatticePropagators with
//         the file XML <propagator><id>0</id></propagator> and the record
//         XML <Propagator> ForwardProp (the propagator header: quarkSpinType,
//         obsvP true, FermionAction with its Mass replaced by that mass,
//         InvertParam), then every child of the source's MakeSource record
//         </Propagator>. The Mass of each record is written with the digits
//         that give the mass back exactly.
//
// InlineMultiPropagatorParams  the declared record of the entry: Param
//   (the multi-mass header, versions 5 to 9), the StateInfo text at
//   Param/StateInfo (or an empty StateInfo), NamedObject (PropObject_t:
//   gauge_id, source_id, prop_id) and xml_file (read when present); written
//   under Input: Param, the StateInfo document, NamedObject. Frequency is 1
//   when absent. A text error prints "InlineMultiPropagatorParams: Caught
//   Exception reading XML: " and ends the job. A MultiMasses entry of 1 or
//   -1 (or not finite) is refused: the solutions divide by 1 - m and 1 + m.
//   InlineMultiPropagatorParams::NamedObject_t names PropObject_t.
// InlineMultiPropagator  the measurement, in its own file when xml_file is
//   given. Failures end the job through ZAM::fatal with their message
//   (after the key "MULTI_PROPAGATOR" where it is named): an unreadable
//   gauge field (": map call failed: ", ": caught dynamic cast error") or
//   source record (": error message: "), a sequential source, a source
//   that is not a LatticePropagator (": caught dynamic cast error"), an
//   action that is not an overlap action ("Fermion action created cannot
//   be used for multi mass qprop"), an action or solve error ("4D: " and
//   the text on ZARIR::cout and ZARIR::cerr, then "Error: no fermact found"), an id already
//   stored (": error extracting prop_header: ").
// InlineMultiPropagatorEnv::registerAll()  the Wilson-type actions with
//   their solvers, BCs and states, then the key, once; later calls return
//   true.
// Collective: every node runs the whole measurement.
#ifndef VELTRA_INLINE_MULTI_PROPAGATOR_W_H
#define VELTRA_INLINE_MULTI_PROPAGATOR_W_H

#include <string>

#include "io/qprop_io.h"
#include "meas/inline/inline_measurement.h"
#include "meas/inline/named_object_ids.h"

namespace Veltra {

namespace InlineMultiPropagatorEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineMultiPropagatorEnv

struct InlineMultiPropagatorParams {
  typedef PropObject_t NamedObject_t;

  VeltraMultiProp_t param;
  std::string stateInfo;
  NamedObject_t named_obj;
  std::string xml_file;

  static const RecordLayout<InlineMultiPropagatorParams>& layout();
};
VELTRA_RECORD_IO(InlineMultiPropagatorParams)

// The text of x with the fewest significant digits that read back as x.
std::string roundTripText(double x);

class InlineMultiPropagator : public InlineMeasurement<InlineMultiPropagatorParams> {
 public:
  static const MeasurementShape& shape();
  InlineMultiPropagator(ZAM::XMLReader& xml, const std::string& path)
      : InlineMeasurement(shape(), xml, path) {}

 private:
  void compute(MeasurementRun& run) override;
};

}  // namespace Veltra

#endif
