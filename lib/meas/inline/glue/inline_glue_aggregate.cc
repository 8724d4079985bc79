// The gauge-observable measurements' registration (see
// inline_glue_aggregate.h).
#include "meas/inline/glue/inline_glue_aggregate.h"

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

bool registerAll() {
  if (registered) return true;
  bool success = true;
  // PLAQUETTE and POLYAKOV_LOOP register the gauge states that
  // APPLY_GAUGE_STATE uses, so they come first.
  success &= InlinePlaquetteEnv::registerAll();
  success &= InlinePolyakovLoopEnv::registerAll();
  success &= InlineWilsonLoopEnv::registerAll();
  success &= InlineFuzzedWilsonLoopEnv::registerAll();
  success &= InlineGaugeStateEnv::registerAll();
  registered = true;
  return success;
}

}  // namespace InlineGlueAggregateEnv

}  // namespace Veltra
