// The registration of the baryon-operator kinds (see
// baryon_operator_aggregate_w.h).
#include "meas/hadron/baryon_operator_aggregate_w.h"

#include "meas/hadron/group_baryon_operator.h"
#include "meas/hadron/simple_baryon_operator_w.h"

namespace Veltra {
namespace BaryonOperatorEnv {

namespace {
bool registered = false;
}

bool registerAll() {
  if (registered) return true;
  bool success = SimpleBaryonOperatorEnv::registerAll();
  success &= GroupBaryonOperatorEnv::registerKey();
  registered = true;
  return success;
}

}  // namespace BaryonOperatorEnv
}  // namespace Veltra
