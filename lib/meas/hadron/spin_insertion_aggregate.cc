// Registration of every spin insertion (see spin_insertion_aggregate.h).
#include "meas/hadron/spin_insertion_aggregate.h"

#include "actions/gauge/gaugebcs/kind_registration.h"
#include "meas/hadron/no_spin_insertion.h"
#include "meas/hadron/simple_spin_insertion_w.h"

namespace Veltra {
namespace SpinInsertionEnv {

namespace {
bool registered = false;
}

bool registerAll() {
  return registerKinds(registered,
                       {NoSpinInsertionEnv::registerAll, SimpleSpinInsertionEnv::registerAll});
}

}  // namespace SpinInsertionEnv
}  // namespace Veltra
