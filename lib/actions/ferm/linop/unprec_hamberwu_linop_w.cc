// The Hamber-Wu operator on the kernel-backed hopping term (see
// unprec_hamberwu_linop_w.h).
#include "actions/ferm/linop/unprec_hamberwu_linop_w.h"

namespace Veltra {

template class UnprecHamberWuLinOpT<VEKWilsonDslash>;

}  // namespace Veltra
