// The even-odd preconditioned Wilson operator on the kernel-backed hopping
// term (see eoprec_wilson_linop_w.h).
#include "actions/ferm/linop/eoprec_wilson_linop_w.h"

namespace Veltra {

template class EvenOddPrecWilsonLinOpT<VEKWilsonDslash>;

}  // namespace Veltra
