// The smearing measurements' registration (see inline_smear_aggregate.h).
#include "meas/inline/smear/inline_smear_aggregate.h"

#include "meas/inline/smear/inline_link_smear.h"

namespace Veltra {

namespace InlineSmearAggregateEnv {

namespace {
bool registered = false;
}

bool registerAll() {
  if (registered) return true;
  const bool success = InlineLinkSmearEnv::registerAll();
  registered = true;
  return success;
}

}  // namespace InlineSmearAggregateEnv

}  // namespace Veltra
