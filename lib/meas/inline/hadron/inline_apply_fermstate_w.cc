// The APPLY_FERM_STATE measurement (see inline_apply_fermstate_w.h).
#include "meas/inline/hadron/inline_apply_fermstate_w.h"

#include "actions/ferm/fermstates/ferm_createstate_aggregate.h"
#include "meas/inline/glue/glue_gauge_state.h"
#include "zam_multi.h"
#include "zam_types.h"

namespace Veltra {

namespace InlineFermStateEnv {
// Registers a measurement that turns one stored gauge field into the links of a fermion state. The
// layouts describe how its parameters are read and echoed, and compute leaves fetching and storing
// to computeLinkState, supplying only the step that makes the new links.
const std::string name = "APPLY_FERM_STATE";
bool registerAll() { return registerMeasurement<InlineFermState>(name); }
}  // namespace InlineFermStateEnv

const RecordLayout<InlineFermStateParams::Param_t>& InlineFermStateParams::Param_t::layout() {
  using P = Param_t;
  // The Input copy carries version 2, which the reader does not take.
  static const RecordLayout<P> l =
      RecordLayout<P>("InlineFermStateParams::Param_t")
          .version(Versions{{1}, 2}.refusal("InlineFermStateParams::Param_t: "))
          .group("FermState", &P::cfs, "Name");
  return l;
}

const RecordLayout<InlineFermStateParams>& InlineFermStateParams::layout() {
  using P = InlineFermStateParams;
  // Function-local statics here are built on the first call and live until the program ends, so
  // the returned references stay valid.
  static const RecordLayout<P> l = measurementParamsLayout<P>("InlineFermStateParams");
  return l;
}

const MeasurementShape& InlineFermState::shape() {
  static const MeasurementShape s =
      MeasurementShape::of(InlineFermStateEnv::name, "apply_ferm_state");
  return s;
}

void InlineFermState::compute(MeasurementRun& run) {
  typedef ZAM::multi1d<ZAM::LatticeColorMatrix> GaugeField;
  // The callback reads u and assigns its result to links; cfs, the FermState group from the input,
  // selects the state.
  computeLinkState(run, params.named_obj, [&](const GaugeField& u, GaugeField& links) {
    links = CreateFermStateEnv::linksOf(params.param.cfs, u);
  });
}

}  // namespace Veltra
