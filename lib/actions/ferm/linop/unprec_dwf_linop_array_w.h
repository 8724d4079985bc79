// The unpreconditioned Shamir domain-wall operator on N5 slices, on all
// sites of every slice. With c = InvTwoKappa = 1 + a5 (1 + 3 ff -
// WilsonMass) (a5 = 1; ff = nu / xi_0 when anisotropic, else 1), D the
// four-dimensional Wilson hopping term (VEKWilsonDslash, applied to each
// slice on both checkerboards), P+ = chiralProjectPlus, P- =
// chiralProjectMinus and m = m_q:
//
//   (M psi)[s] = c psi[s] - (a5/2) D psi[s] - P+ psi[s-1] - P- psi[s+1],
//   psi[-1] = -m psi[N5-1], psi[N5] = -m psi[0];
//
// M^dag (MINUS) takes D^dag and exchanges P+ and P-. m = 0 decouples the
// boundary slices; m = -1 makes the fifth dimension periodic.
//
// UnprecDWLinOpArray(state, WilsonMass, m_q, N5, aniso)  creates D from the
//     state with aniso and keeps the state's BC. An N5 below 2 ends the job
//     with "UnprecDWLinOpArray: N5 = N must be at least 2" (the boundary
//     slices name slices 1 and N5-2). Nothing is divided: every mass is
//     taken.
// operator()(chi, psi, isign)  M psi (PLUS) or M^dag psi (MINUS) slice by
//     slice, each slice one pass over all sites, then the BC's modifyF on
//     the whole array; chi resized to N5 when its length differs.
// deriv(dU, chi, psi, isign)  -(a5/2) times the sum over the slices of D's
//     force of (chi[s], psi[s]): only the hopping term holds links.
// size() N5, subset() all, nFlops() 0, getFermBC() the state's.
// Dminus ends the job with "Dminus not implemented".
#ifndef VELTRA_UNPREC_DWF_LINOP_ARRAY_W_H
#define VELTRA_UNPREC_DWF_LINOP_ARRAY_W_H

#include "actions/ferm/fermstates/ferm_createstate_factory.h"
#include "actions/ferm/linop/lwldslash_w_vek.h"
#include "actions/ferm/linop/unprec_dwflike_linop_base_array_w.h"
#include "core/handle.h"

namespace Veltra {

class UnprecDWLinOpArray
    : public UnprecDWLikeLinOpBaseArray<ZAM::LatticeFermion, LinkFields, LinkFields> {
 public:
  typedef ZAM::LatticeFermion T;
  typedef ZAM::multi1d<T> A;

  UnprecDWLinOpArray(Handle<WilsonTypeFermState> state, const ZAM::Real& WilsonMass,
                     const ZAM::Real& m_q, int N5, const AnisoParam_t& aniso);
  ~UnprecDWLinOpArray() override {}

  int size() const override { return N5; }
  using LinearOperatorArray<T>::operator();
  void operator()(A& chi, const A& psi, PlusMinus isign) const override;
  const WilsonTypeFermBC& getFermBC() const override { return *fbc; }

  using DiffLinearOperatorArray<T, LinkFields, LinkFields>::deriv;
  void deriv(LinkFields& dU, const A& chi, const A& psi, PlusMinus isign) const override;

  void Dminus(T& chi, const T& psi, PlusMinus isign, int s5) const override;

 private:
  ZAM::Real WilsonMass;
  ZAM::Real m_q;
  ZAM::Real a5;
  int N5;
  ZAM::Real InvTwoKappa;
  ZAM::Real HopFactor;
  VEKWilsonDslash D;
  Handle<WilsonTypeFermBC> fbc;
};

}  // namespace Veltra

#endif
