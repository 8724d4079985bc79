// Registration of the clover and SLIC actions (see clover_fermacts_w.h).
#include "actions/ferm/fermacts/clover_fermacts_w.h"

namespace Veltra {

namespace EvenOddPrecCloverFermActEnv {
VELTRA_FERMACT_REGISTRATION("CLOVER", EvenOddPrecCloverFermAct, CloverFermActParams)
}

namespace UnprecCloverFermActEnv {
VELTRA_FERMACT_REGISTRATION("UNPRECONDITIONED_CLOVER", UnprecCloverFermAct, CloverFermActParams)
}

namespace EvenOddPrecSLICFermActEnv {
VELTRA_FERMACT_REGISTRATION("SLIC", EvenOddPrecSLICFermAct, CloverFermActParams)
}

}  // namespace Veltra
