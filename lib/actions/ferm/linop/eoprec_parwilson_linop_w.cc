// The even-odd parity-Wilson operator on the kernel-backed hopping term
// (see eoprec_parwilson_linop_w.h).
#include "actions/ferm/linop/eoprec_parwilson_linop_w.h"

namespace Veltra {

template class EvenOddPrecParWilsonLinOpT<VEKWilsonDslash>;

}  // namespace Veltra
