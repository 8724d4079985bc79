// The even-odd preconditioned overlap-domain-wall operator on N5 slices:
// with D_W = (4 - WilsonMass) - D/2 (D the Wilson hopping term), D+ = 1 +
// D_W, D- = 1 - D_W, P+ = chiralProjectPlus, P- = chiralProjectMinus,
//
//   (M psi)[s] = D+ psi[s] - D- (P+ psi[s-1] + P- psi[s+1]),
//   psi[-1] = -m_q psi[N5-1], psi[N5] = -m_q psi[0],
//
// the NEF operator with b5 = c5 = 1 (eoprec_neflike_linop_base_array_w.h:
// its blocks, the exact inverse of the diagonal block, the fused Schur
// complement on the odd sites). M^dag (MINUS) applies D-^dag first and the
// exchanged projections after it. Isotropic links.
//
// EvenOddPrecOvDWLinOpArray(state, WilsonMass, m_q, N5)  refused (code 1):
//     N5 below 2 ("EvenOddPrecOvDWLinOpArray: N5 = N must be at least
//     2"), and a diagonal block without an inverse, as WilsonMass = 5
//     makes it ("EvenOddPrecOvDWLinOpArray: zero pivot in the exact
//     inverse: ..."; "... zero determinant ..." when 1 + m_q ((WilsonMass -
//     3) / (5 - WilsonMass))^N5 vanishes).
// Dminus(chi, psi, isign, s5)  D- psi (D-^dag for MINUS), the same for
//     every slice.
// Forces are not provided: deriv reaches the hopping-block forces, which
//     end the job with "EvenOdd: not implemented".
#ifndef VELTRA_EOPREC_OVDWF_LINOP_ARRAY_W_H
#define VELTRA_EOPREC_OVDWF_LINOP_ARRAY_W_H

#include "actions/ferm/linop/eoprec_neflike_linop_base_array_w.h"

namespace Veltra {

class EvenOddPrecOvDWLinOpArray : public EvenOddPrecNEFLikeLinOpBaseArray {
 public:
  EvenOddPrecOvDWLinOpArray(Handle<WilsonTypeFermState> state, const ZAM::Real& WilsonMass,
                            const ZAM::Real& m_q, int N5);
  ~EvenOddPrecOvDWLinOpArray() override {}
};

}  // namespace Veltra

#endif
