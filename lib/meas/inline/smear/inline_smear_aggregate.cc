// The smearing measurements' registration (see inline_smear_aggregate.h).
#include "meas/inline/smear/inline_smear_aggregate.h"

#include "actions/gauge/gaugebcs/kind_registration.h"
#include "meas/inline/smear/inline_link_smear.h"

namespace Veltra {

namespace InlineSmearAggregateEnv {

namespace {
bool registered = false;
}

bool registerAll() { return registerKinds(registered, {InlineLinkSmearEnv::registerAll}); }

}  // namespace InlineSmearAggregateEnv

}  // namespace Veltra
