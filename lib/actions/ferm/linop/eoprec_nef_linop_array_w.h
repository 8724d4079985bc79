// The even-odd preconditioned NEF operator with constant coefficients b5,
// c5 on N5 slices: with D_W = (4 - WilsonMass) - D/2 (D the Wilson
// hopping term), P+ = chiralProjectPlus, P- = chiralProjectMinus,
//
//   (M psi)[s] = (b5 D_W + 1) psi[s] + (c5 D_W - 1) (P+ psi[s-1] + P- psi[s+1]),
//   psi[-1] = -m_q psi[N5-1], psi[N5] = -m_q psi[0]
//
// (eoprec_neflike_linop_base_array_w.h: its blocks, the exact inverse of
// the diagonal block, the fused Schur complement on the odd sites). With
// b5 = 1 and c5 = 0 it is the Shamir operator EvenOddPrecDWLinOpArray
// (isotropic). Isotropic links.
//
// EvenOddPrecNEFDWLinOpArray(state, WilsonMass, b5, c5, m_q, N5)  refused
//     (code 1): N5 below 2 ("EvenOddPrecNEFDWLinOpArray: N5 = N must be at
//     least 2"), a diagonal block without an inverse: 1 + b5 (4 -
//     WilsonMass) = 0 ("EvenOddPrecNEFDWLinOpArray: zero pivot in the
//     exact inverse: ...") or 1 + m_q ((1 - c5 (4 - WilsonMass)) / (1 + b5
//     (4 - WilsonMass)))^N5 = 0 ("... zero determinant ...").
// Dminus(chi, psi, isign, s5)  (1 - c5 D_W) psi (D_W^dag for MINUS), the
//     same for every slice.
// Forces are not provided: deriv reaches the hopping-block forces, which
//     end the job with "EvenOdd: not implemented".
#ifndef VELTRA_EOPREC_NEF_LINOP_ARRAY_W_H
#define VELTRA_EOPREC_NEF_LINOP_ARRAY_W_H

#include "actions/ferm/linop/eoprec_neflike_linop_base_array_w.h"

namespace Veltra {

class EvenOddPrecNEFDWLinOpArray : public EvenOddPrecNEFLikeLinOpBaseArray {
 public:
  EvenOddPrecNEFDWLinOpArray(Handle<WilsonTypeFermState> state, const ZAM::Real& WilsonMass,
                             const ZAM::Real& b5, const ZAM::Real& c5, const ZAM::Real& m_q,
                             int N5);
  ~EvenOddPrecNEFDWLinOpArray() override {}
};

}  // namespace Veltra

#endif
