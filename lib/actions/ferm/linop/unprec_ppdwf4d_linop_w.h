// The four-dimensional effective operator of an even-odd preconditioned
// domain-wall-like action at quark mass m_q: the operator of
// UnprecDWF4DLinOp (unprec_dwf4d_linop_w.h),
//
//   PLUS:  chi = R F^-1 PV^-1 D F E psi,
//   MINUS: chi = R F^-1 D^dag (PV^dag)^-1 F E psi,
//
// with D and PV even-odd preconditioned: D enters through its full
// operator unprecLinOp, and every PV solve runs on the odd sites through
// PV's Schur complement (InvCG2 on PV^dag PV), the even sites rebuilt from
// PV's exact even-even inverse.
//
// UnprecPPDWF4DLinOp<T,P,Q>(D, PV, invParam)  keeps both handles and RsdCG,
//     MaxCG of invParam (numRestarts is not used).
//  operator()(chi, psi, isign)  PLUS (every isign other than MINUS): the
//     solve of PV x = D F E psi starts from that source; MINUS: the solve
//     of PV^dag z = F E psi starts from zero. A solve that reports MaxCG
//     iterations or no convergence ends the job with "no convergence in
//     the inverter". Collective.
//  subset() all; nFlops() 0.
#ifndef VELTRA_UNPREC_PPDWF4D_LINOP_W_H
#define VELTRA_UNPREC_PPDWF4D_LINOP_W_H

#include "actions/ferm/linop/unprec_dwf4d_linop_w.h"

namespace Veltra {

template <class T, class P, class Q>
class UnprecPPDWF4DLinOp : public LinearOperator<T> {
 public:
  typedef EvenOddPrecLinearOperatorArray<T, P, Q> Op;
  UnprecPPDWF4DLinOp(Handle<const Op> D_, Handle<const Op> PV_,
                     const SysSolverCGParams& invParam_)
      : D(D_), PV(PV_), invParam(invParam_) {}
  ~UnprecPPDWF4DLinOp() override {}

  using LinearOperator<T>::operator();
  void operator()(T& chi, const T& psi, PlusMinus isign) const override;
  const ZAM::OrderedSubset& subset() const override { return ZAM::all; }

 private:
  Handle<const Op> D;
  Handle<const Op> PV;
  SysSolverCGParams invParam;
};

extern template class UnprecPPDWF4DLinOp<ZAM::LatticeFermion, LinkFields, LinkFields>;

}  // namespace Veltra

#endif
