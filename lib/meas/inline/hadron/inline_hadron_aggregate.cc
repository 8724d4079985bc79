// Registration of the hadron measurements (see inline_hadron_aggregate.h).
#include "meas/inline/hadron/inline_hadron_aggregate.h"

#include "actions/gauge/gaugebcs/kind_registration.h"
#include "meas/inline/hadron/inline_hadspec_w.h"
#include "meas/inline/hadron/inline_mesonspec_w.h"
#include "meas/inline/hadron/inline_spectrumQll.h"

namespace Veltra {
namespace InlineHadronAggregateEnv {

namespace {
bool registered = false;
}

bool registerAll() {
  return registerKinds(registered, {InlineHadSpecEnv::registerAll, InlineMesonSpecEnv::registerAll,
                                     InlineSpectrumQllEnv::registerAll});
}

}  // namespace InlineHadronAggregateEnv
}  // namespace Veltra
