// Registration of the staggered hadron measurements (see
// inline_staggered_hadron_aggregate.h).
#include "meas/inline/hadron_s/inline_staggered_hadron_aggregate.h"

#include "meas/inline/hadron_s/inline_spectrum_s.h"

namespace Veltra {

namespace InlineStaggeredHadronAggregateEnv {

namespace {
bool registered = false;
}

bool registerAll() {
  if (registered) return true;
  const bool success = InlineStaggeredSpectrumEnv::registerAll();
  registered = true;
  return success;
}

}  // namespace InlineStaggeredHadronAggregateEnv

}  // namespace Veltra
