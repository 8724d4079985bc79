// The gauge-observable measurements' registration (see
// inline_glue_aggregate.h).
#include "meas/inline/glue/inline_glue_aggregate.h"

#include "actions/gauge/gaugebcs/kind_registration.h"
#include "meas/inline/glue/inline_apply_gauge_state.h"
#include "meas/inline/glue/inline_fuzwilp.h"
#include "meas/inline/glue/inline_plaquette.h"
#include "meas/inline/glue/inline_polylp.h"
#include "meas/inline/glue/inline_wilslp.h"

namespace Veltra {

namespace InlineGlueAggregateEnv {

namespace {
bool registered = false;
}

// PLAQUETTE and POLYAKOV_LOOP register the gauge states that
// APPLY_GAUGE_STATE uses, so they come first.
bool registerAll() {
  return registerKinds(registered, {InlinePlaquetteEnv::registerAll,
                                    InlinePolyakovLoopEnv::registerAll,
                                    InlineWilsonLoopEnv::registerAll,
                                    InlineFuzzedWilsonLoopEnv::registerAll,
                                    InlineGaugeStateEnv::registerAll});
}

}  // namespace InlineGlueAggregateEnv

}  // namespace Veltra
