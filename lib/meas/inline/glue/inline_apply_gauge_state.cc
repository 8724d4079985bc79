// The APPLY_GAUGE_STATE measurement (see inline_apply_gauge_state.h).
#include "meas/inline/glue/inline_apply_gauge_state.h"

#include "meas/inline/glue/glue_gauge_state.h"

namespace Veltra {

namespace InlineGaugeStateEnv {
// Passes a stored gauge field through the gauge state named in its parameters and stores the
// resulting links. compute() supplies only the conversion, as a callback; computeLinkState does
// the lookup, the output and the storing around it.
const std::string name = "APPLY_GAUGE_STATE";
bool registerAll() { return registerMeasurement<InlineGaugeState>(name); }
}  // namespace InlineGaugeStateEnv

const RecordLayout<InlineGaugeStateParams::Param_t>& InlineGaugeStateParams::Param_t::layout() {
  using P = Param_t;
  // The group is required here, whereas gaugeStateParamLayout falls back to the periodic state
  // when it is absent.
  static const RecordLayout<P> l =
      RecordLayout<P>("InlineGaugeStateParams::Param_t")
          .version(Versions{{1}, 1}.refusal("InlineGaugeStateParams::Param_t: "))
          .group("GaugeState", &P::cgs, "Name");
  return l;
}

const RecordLayout<InlineGaugeStateParams>& InlineGaugeStateParams::layout() {
  using P = InlineGaugeStateParams;
  static const RecordLayout<P> l = measurementParamsLayout<P>("InlineGaugeStateParams");
  return l;
}

const MeasurementShape& InlineGaugeState::shape() {
  static const MeasurementShape s =
      MeasurementShape::of(InlineGaugeStateEnv::name, "apply_gauge_state");
  return s;
}

void InlineGaugeState::compute(MeasurementRun& run) {
  // The lambda may capture by reference because computeLinkState calls it before returning and
  // does not keep it.
  computeLinkState(run, params.named_obj,
                   [&](const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                       ZAM::multi1d<ZAM::LatticeColorMatrix>& links) {
                     applyGaugeState(params.param.cgs, u, links);
                   });
}

}  // namespace Veltra
