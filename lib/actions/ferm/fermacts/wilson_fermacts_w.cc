// Registration of the Wilson actions (see wilson_fermacts_w.h).
#include "actions/ferm/fermacts/wilson_fermacts_w.h"

namespace Veltra {

namespace EvenOddPrecWilsonFermActEnv {
VELTRA_FERMACT_REGISTRATION("WILSON", EvenOddPrecWilsonFermAct, WilsonFermActParams)
}

namespace UnprecWilsonFermActEnv {
VELTRA_FERMACT_REGISTRATION("UNPRECONDITIONED_WILSON", UnprecWilsonFermAct, WilsonFermActParams)
}

}  // namespace Veltra
