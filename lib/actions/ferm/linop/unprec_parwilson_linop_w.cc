// The unpreconditioned parity-Wilson operator on the kernel-backed hopping
// term (see unprec_parwilson_linop_w.h).
#include "actions/ferm/linop/unprec_parwilson_linop_w.h"

namespace Veltra {

template class UnprecParWilsonLinOpT<VEKWilsonDslash>;

}  // namespace Veltra
