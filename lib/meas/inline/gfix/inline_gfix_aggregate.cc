// The gauge-fixing measurements' registration (see
// inline_gfix_aggregate.h).
#include "meas/inline/gfix/inline_gfix_aggregate.h"

#include "actions/gauge/gaugebcs/kind_registration.h"
#include "meas/inline/gfix/inline_coulgauge.h"

namespace Veltra {

namespace InlineGFixAggregateEnv {

namespace {
bool registered = false;
}

bool registerAll() { return registerKinds(registered, {InlineCoulGaugeEnv::registerAll}); }

}  // namespace InlineGFixAggregateEnv

}  // namespace Veltra
