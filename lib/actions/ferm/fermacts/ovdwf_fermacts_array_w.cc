// The overlap-domain-wall actions (see ovdwf_fermacts_array_w.h).
#include "actions/ferm/fermacts/ovdwf_fermacts_array_w.h"

namespace Veltra {

namespace EvenOddPrecOvDWFermActArrayEnv {
// Ties the key to the action class and its record; input files select by this string, so changing
// it breaks them.
VELTRA_FERMACT5D_REGISTRATION("OVDWF", EvenOddPrecOvDWFermActArray,
                              EvenOddPrecOvDWFermActArrayParams)
}

namespace UnprecOvDWFermActArrayEnv {
VELTRA_FERMACT5D_REGISTRATION("UNPRECONDITIONED_OVDWF", UnprecOvDWFermActArray,
                              UnprecOvDWFermActArrayParams)
}

}  // namespace Veltra
