// The even-odd preconditioned NEF operator with per-slice coefficients
// b5[s], c5[s] on N5 slices: with D_W = (4 - WilsonMass) - D/2 (D the
// Wilson hopping term), P+ = chiralProjectPlus, P- = chiralProjectMinus,
//
//   (M psi)[s] = (b5[s] D_W + 1) psi[s] + (c5[s] D_W - 1) (P+ psi[s-1] + P- psi[s+1]),
//   psi[-1] = -m_q psi[N5-1], psi[N5] = -m_q psi[0]
//
// (eoprec_neflike_linop_base_array_w.h: its blocks, the exact inverse of
// the diagonal block by the corner-elimination sweeps, the fused Schur
// complement on the odd sites). With constant arrays it is
// EvenOddPrecNEFDWLinOpArray. Isotropic links.
//
// EvenOddPrecGenNEFDWLinOpArray(state, WilsonMass, m_q, b5, c5, N5)
//     refused (code 1): N5 below 2 ("EvenOddPrecGenNEFDWLinOpArray: N5 = N
//     must be at least 2"), a b5 or c5 whose length is not N5 (the lines
//     "b5 array size and N5 are inconsistent", "b5_array.size() = L", "N5_
//     = N"; c5 the same), a zero pivot or determinant of the diagonal
//     block's exact inverse ("EvenOddPrecGenNEFDWLinOpArray: zero pivot in
//     the exact inverse: slice S has ...", "... zero determinant ...").
// Forces: derivEvenEvenLinOp and derivOddOddLinOp are Nd zero fields (A
//     holds no links), derivEvenOddLinOp / derivOddEvenLinOp are
//     applyDerivOffDiag on 0 / 1; deriv is the base's Schur-complement
//     force and derivUnprecLinOp the sum of the four.
// Dminus(chi, psi, isign, s5)  (1 - c5[s5] D_W) psi (D_W^dag for MINUS),
//     as the other NEF operators give it.
#ifndef VELTRA_EOPREC_GENNEF_LINOP_ARRAY_W_H
#define VELTRA_EOPREC_GENNEF_LINOP_ARRAY_W_H

#include "actions/ferm/linop/eoprec_neflike_linop_base_array_w.h"

namespace Veltra {

class EvenOddPrecGenNEFDWLinOpArray : public EvenOddPrecNEFLikeLinOpBaseArray {
 public:
  EvenOddPrecGenNEFDWLinOpArray(Handle<WilsonTypeFermState> state, const ZAM::Real& WilsonMass,
                                const ZAM::Real& m_q, const ZAM::multi1d<ZAM::Real>& b5,
                                const ZAM::multi1d<ZAM::Real>& c5, int N5);
  ~EvenOddPrecGenNEFDWLinOpArray() override {}

  VELTRA_DWFLIKE_BLOCK_FORCES(A)
};

}  // namespace Veltra

#endif
