// The MRES measurement: the residual-mass correlators of a stored quark
// propagator. It rebuilds the chiral action the propagator was solved with,
// takes the action's chiral-symmetry-breaking operator Delta (DeltaLs),
// applies it to the twelve columns of the propagator S and writes per time
// slice the pseudoscalar correlator, the overlap of S with Delta S and the
// norm of Delta S (mres_w.h). Nothing is stored.
//
// Entry:  <elem><Name>MRES</Name>[<Frequency>1</Frequency>]
//           <Param><nrow/>[<FermionAction>..</FermionAction>]</Param>
//           [<StateInfo>..</StateInfo>]
//           <NamedObject><gauge_id/><prop_id/></NamedObject>
//           [<xml_file>..</xml_file>]</elem>
// Output: <mres> update_no, ProgramInfo, Input (Param, StateInfo,
//         NamedObject, xml_file), Config_info, Propagator_file_info,
//         Propagator_record_info, Output_version (1), Observables,
//         Forward_prop_correlator (forward_prop_corr, lattice order),
//         DeltaProp_correlator (delta_prop_corr), DeltaSqProp_correlator
//         (delta_sq_prop_corr), PsuedoPseudo_correlator (pseudo_prop_corr)
//         </mres>; the last three from the source's time slice on, along
//         the decay direction of the propagator's source header. A
//         non-empty xml_file takes the block; the main output then holds
//         update_no and xml_file.
//
// InlineMresParams  the declared record of the entry: Param (nrow, the
//     lattice extents, required; the FermionAction group when present,
//     kept as text, else empty), the StateInfo text beside Param (the
//     element when exactly one, else an empty StateInfo), NamedObject
//     (gauge_id, prop_id, required) and xml_file (empty when absent).
//     Written under Input with the action's text raw and xml_file always;
//     writing prints "write mresparams: fermact=XX", the action text and
//     "XX". A text exception while reading prints "Error reading data: "
//     and the text and ends the job (code 1).
// InlineMres  the run, collective. The action is the entry's FermionAction,
//     or when it has none the one of the propagator's ForwardProp header;
//     the state info is the propagator record's /Propagator/StateInfo when
//     it holds exactly one, else the entry's. A five-dimensional action
//     gives Delta = DeltaLs(state, the header's InvertParam), an overlap
//     action DeltaLs(state). Ends the job (code 1), after the key "MRES":
//     ": map call failed: " / ": caught dynamic cast error" for the gauge
//     field and for a propagator that is missing, has another type, or a
//     record without the Propagator headers or with a source j_decay that
//     is not a direction; ": t_source = T of the propagator's source is
//     outside the time slices 0..L-1 along direction J" (the correlators
//     are indexed from it); ": Error:" and the text for an action key the
//     factory does not hold, a failure of the action, its state or
//     DeltaLs, "No suitable cast found" for an action that is neither
//     five-dimensional nor overlap, and "the action K provides no DeltaLs,
//     the chiral-symmetry-breaking operator that MRES measures" for a
//     five-dimensional one without it (the continued-fraction and Ovext
//     actions); ": Action entered is not suitable to be cast to DWF " for a
//     failed cast there. The action is made, and these two refusals
//     made, right after the propagator is fetched, before the head is
//     written. An action group without a readable FermAct prints "Error
//     reading fermact: " and the text and passes the text on.
// InlineMresEnv::registerAll()  the Wilson-type actions with their solvers,
//     BCs and states, then the key, once; later calls return true.
#ifndef VELTRA_INLINE_MRES_W_H
#define VELTRA_INLINE_MRES_W_H

#include <string>

#include "core/xml_group_reader.h"
#include "meas/inline/inline_measurement.h"

namespace Veltra {

namespace InlineMresEnv {
extern const std::string name;
bool registerAll();
}  // namespace InlineMresEnv

struct InlineMresParams {
  struct Param_t {
    ZAM::multi1d<int> nrow;
    GroupXML_t fermact;
    static const RecordLayout<Param_t>& layout();
  } param;
  std::string stateInfo;
  struct NamedObject_t {
    std::string gauge_id;
    std::string prop_id;
    static const RecordLayout<NamedObject_t>& layout();
  } named_obj;
  std::string xml_file;

  static const RecordLayout<InlineMresParams>& layout();
};
VELTRA_RECORD_IO(InlineMresParams)

class InlineMres : public InlineMeasurement<InlineMresParams> {
 public:
  static const MeasurementShape& shape();
  InlineMres(ZAM::XMLReader& xml, const std::string& path)
      : InlineMeasurement(shape(), xml, path) {}

 private:
  void compute(MeasurementRun& run) override;
};

}  // namespace Veltra

#endif
