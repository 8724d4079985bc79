// The unpreconditioned Wilson operator on the kernel-backed hopping term
// (see unprec_wilson_linop_w.h).
#include "actions/ferm/linop/unprec_wilson_linop_w.h"

namespace Veltra {

template class UnprecWilsonLinOpT<VEKWilsonDslash>;

}  // namespace Veltra
