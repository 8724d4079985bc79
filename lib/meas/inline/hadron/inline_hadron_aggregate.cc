// The hadron measurements' registration (see inline_hadron_aggregate.h).
#include "meas/inline/hadron/inline_hadron_aggregate.h"

#include "meas/inline/hadron/inline_spectrumQll.h"

namespace Veltra {

namespace InlineHadronAggregateEnv {

namespace {
bool registered = false;
}

bool registerAll() {
  if (registered) return true;
  bool success = true;
  success &= InlineSpectrumQllEnv::registerAll();
  registered = true;
  return success;
}

}  // namespace InlineHadronAggregateEnv

}  // namespace Veltra
