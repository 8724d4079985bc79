// The gauge forces of the array Wilson hopping term (see
// lwldslash_array_base_w.h).
#include "actions/ferm/linop/lwldslash_array_base_w.h"

namespace Veltra {

void WilsonDslashBaseArray::deriv(LinkFields& dU, const T& chi, const T& psi, PlusMinus isign,
                                  int cb) const {
  wilsonHoppingForce(dU, chi, psi, isign, cb, getAnisoParam(), getFermBC());
}

// Each one-field force overwrites slice completely, so one scratch serves all s. The sum needs dU
// zeroed first, and chi must have at least as many slices as psi.
void WilsonDslashBaseArray::deriv(LinkFields& dU, const A& chi, const A& psi, PlusMinus isign,
                                  int cb) const {
  zeroForce(dU);
  LinkFields slice;
  for (int s = 0; s < psi.size(); ++s) {
    deriv(slice, chi[s], psi[s], isign, cb);
    dU += slice;
  }
}

// Both sink checkerboards of a slice are added. Their forces live on disjoint sites, so the order
// of the two loops affects no site's value beyond rounding.
void WilsonDslashBaseArray::deriv(LinkFields& dU, const A& chi, const A& psi,
                                  PlusMinus isign) const {
  zeroForce(dU);
  LinkFields slice;
  for (int s = 0; s < psi.size(); ++s)
    for (int cb = 0; cb < 2; ++cb) {
      deriv(slice, chi[s], psi[s], isign, cb);
      dU += slice;
    }
}

}  // namespace Veltra
