// The unpreconditioned overlap-domain-wall operator on N5 slices, on all
// sites: with D_W = (4 - WilsonMass) - D/2 (D the Wilson hopping term), D+
// = 1 + D_W, D- = 1 - D_W, P+ = chiralProjectPlus, P- = chiralProjectMinus,
//
//   (M psi)[s] = D+ psi[s] - D- (P+ psi[s-1] + P- psi[s+1]),
//   psi[-1] = -m_q psi[N5-1], psi[N5] = -m_q psi[0],
//
// the NEF operator with b5 = c5 = 1 (unprec_neflike_linop_base_array_w.h).
// M^dag (MINUS) applies D-^dag first and the exchanged projections after
// it. Isotropic links.
//
// UnprecOvDWLinOpArray(state, WilsonMass, m_q, N5)  an N5 below 2 ends the
//     job with "UnprecOvDWLinOpArray: N5 = N must be at least 2".
// Dminus(chi, psi, isign, s5)  D- psi (D-^dag for MINUS), the same for
//     every slice, as the even-odd form gives it.
// deriv is not provided: "deriv: not implemented".
#ifndef VELTRA_UNPREC_OVDWF_LINOP_ARRAY_W_H
#define VELTRA_UNPREC_OVDWF_LINOP_ARRAY_W_H

#include "actions/ferm/linop/unprec_neflike_linop_base_array_w.h"

namespace Veltra {

class UnprecOvDWLinOpArray : public UnprecNEFLikeLinOpBaseArray {
 public:
  UnprecOvDWLinOpArray(Handle<WilsonTypeFermState> state, const ZAM::Real& WilsonMass,
                       const ZAM::Real& m_q, int N5);
  ~UnprecOvDWLinOpArray() override {}
};

}  // namespace Veltra

#endif
