// The unpreconditioned NEF operator with per-slice coefficients b5[s],
// c5[s] on N5 slices, on all sites: with D_W = (4 - WilsonMass) - D/2 (D
// the Wilson hopping term), P+ = chiralProjectPlus, P- = chiralProjectMinus,
//
//   (M psi)[s] = (b5[s] D_W + 1) psi[s] + (c5[s] D_W - 1) (P+ psi[s-1] + P- psi[s+1]),
//   psi[-1] = -m_q psi[N5-1], psi[N5] = -m_q psi[0],
//
// the neighbour term of row s with the coefficient of row s; M^dag (MINUS)
// is its exact adjoint, each coefficient with its input slice and the
// projections after D_W^dag (unprec_neflike_linop_base_array_w.h). With
// every b5[s] = 1 and c5[s] = 0 it is the Shamir operator
// UnprecDWLinOpArray (isotropic). Isotropic links.
//
// UnprecNEFDWLinOpArray(state, WilsonMass, b5, c5, m_q, N5)  refused (code
//     1): N5 below 2 ("UnprecNEFDWLinOpArray: N5 = N must be at least 2")
//     and a b5 or c5 whose length is not N5 ("b5 array size and N5 are
//     inconsistent", "b5_array.size() = L", "N5_ = N"; c5 the same).
// deriv(dU, chi, psi, isign)  the force of chi^dag M psi (chi^dag M^dag psi
//     for MINUS), the hopping term's alone, then the BC's zero.
// Dminus(chi, psi, isign, s5)  (1 - c5[s5] D_W) psi (D_W^dag for MINUS).
#ifndef VELTRA_UNPREC_NEF_LINOP_ARRAY_W_H
#define VELTRA_UNPREC_NEF_LINOP_ARRAY_W_H

#include "actions/ferm/linop/unprec_neflike_linop_base_array_w.h"

namespace Veltra {

class UnprecNEFDWLinOpArray : public UnprecNEFLikeLinOpBaseArray {
 public:
  UnprecNEFDWLinOpArray(Handle<WilsonTypeFermState> state, const ZAM::Real& WilsonMass,
                        const ZAM::multi1d<ZAM::Real>& b5, const ZAM::multi1d<ZAM::Real>& c5,
                        const ZAM::Real& m_q, int N5);
  ~UnprecNEFDWLinOpArray() override {}

  using DiffLinearOperatorArray<T, LinkFields, LinkFields>::deriv;
  void deriv(LinkFields& dU, const A& chi, const A& psi, PlusMinus isign) const override {
    hoppingForce(dU, chi, psi, isign);
  }
};

}  // namespace Veltra

#endif
