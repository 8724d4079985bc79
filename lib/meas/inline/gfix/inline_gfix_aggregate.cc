// The gauge-fixing measurements' registration (see
// inline_gfix_aggregate.h).
#include "meas/inline/gfix/inline_gfix_aggregate.h"

#include "meas/inline/gfix/inline_coulgauge.h"

namespace Veltra {

namespace InlineGFixAggregateEnv {

namespace {
bool registered = false;
}

bool registerAll() {
  if (registered) return true;
  const bool success = InlineCoulGaugeEnv::registerAll();
  registered = true;
  return success;
}

}  // namespace InlineGFixAggregateEnv

}  // namespace Veltra
