// The gauge-observable measurements' registration (see
// inline_glue_aggregate.h).
#include "meas/inline/glue/inline_glue_aggregate.h"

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
  // The fuzzed Wilson-loop and gauge-state measurements follow when they
  // are built.
  success &= InlinePlaquetteEnv::registerAll();
  success &= InlinePolyakovLoopEnv::registerAll();
  success &= InlineWilsonLoopEnv::registerAll();
  registered = true;
  return success;
}

}  // namespace InlineGlueAggregateEnv

}  // namespace Veltra
