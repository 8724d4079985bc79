// The unpreconditioned HT continued-fraction operator on N5 slices, on all
// sites: the matrix of the even-odd form
// (eoprec_ht_contfrac5d_linop_array_w.h) built from whole four-dimensional
// operators, D_W = UnprecWilsonLinOp at mass -OverMass and den = 2 + (b5 -
// c5) D_W (UnprecDWFTransfDenLinOp), with the continued-fraction scale
// already in beta. With mf = (1 + m_q)/(1 - m_q), the operator (PLUS) is
//
//   (M psi)[s] = beta[s] (-1)^s (b5 + c5) gamma_5 D_W psi[s]     (s < N5-1)
//                + alpha[s-1] den^dag psi[s-1] + alpha[s] den^dag psi[s+1],
//   (M psi)[N5-1] = mf den^dag gamma_5 psi[N5-1] + alpha[N5-2] den^dag psi[N5-2]
//                + beta[N5-1] (b5 + c5) gamma_5 D_W psi[N5-1]  (unless isLastZeroP),
//
// then the boundary condition on all sites; MINUS applies the adjoint (den
// in place of den^dag on the couplings; the other terms are hermitian).
//
// UnprecHTContFrac5DLinOpArray(state, OverMass, m_q, N5, alpha, beta, b5,
//     c5, isLastZeroP)  prints "LinOp isLastZeroP = F" (F 1 or 0). Refused
//     (code 1): N5 below 2 ("UnprecHTContFrac5DLinOpArray: N5 = N must be
//     at least 2"), alpha not of N5-1 or beta not of N5 entries.
// operator()(chi, psi, isign)  chi resized to N5 slices when its length
//     differs; chi and psi distinct. Two four-dimensional work fields of
//     the operator serve every slice, so an application allocates nothing
//     (one caller at a time).
// size() N5, subset() all, getFermBC() the state's, nFlops() 0; deriv: the
//     default "deriv: not implemented". Collective.
#ifndef VELTRA_UNPREC_HT_CONTFRAC5D_LINOP_ARRAY_W_H
#define VELTRA_UNPREC_HT_CONTFRAC5D_LINOP_ARRAY_W_H

#include "actions/ferm/fermstates/ferm_createstate_factory.h"
#include "actions/ferm/linop/linearop.h"
#include "actions/ferm/linop/linearop_array.h"
#include "core/handle.h"

namespace Veltra {

class UnprecHTContFrac5DLinOpArray
    : public UnprecLinearOperatorArray<ZAM::LatticeFermion, LinkFields, LinkFields> {
 public:
  typedef ZAM::LatticeFermion T;
  typedef ZAM::multi1d<T> A;

  UnprecHTContFrac5DLinOpArray(Handle<WilsonTypeFermState> state, const ZAM::Real& OverMass,
                               const ZAM::Real& m_q, int N5,
                               const ZAM::multi1d<ZAM::Real>& alpha,
                               const ZAM::multi1d<ZAM::Real>& beta, const ZAM::Real& b5,
                               const ZAM::Real& c5, bool isLastZeroP);
  ~UnprecHTContFrac5DLinOpArray() override {}

  int size() const override { return N5; }
  using LinearOperatorArray<T>::operator();
  void operator()(A& chi, const A& psi, PlusMinus isign) const override;
  const WilsonTypeFermBC& getFermBC() const override { return *fbc; }

 private:
  Handle<const LinearOperator<T>> M;
  Handle<const LinearOperator<T>> denom;
  Handle<WilsonTypeFermBC> fbc;
  int N5;
  bool isLastZeroP;
  // Per slice: the kernel weight beta[s] (-1)^s (b5 + c5) (the last one
  // without the sign), the couplings alpha and the mass factor mf.
  ZAM::multi1d<ZAM::Real> kernel, alpha;
  ZAM::Real mf;
  mutable T t1, t2;
};

}  // namespace Veltra

#endif
