// The four-dimensional effective operator of an unpreconditioned
// domain-wall-like action at quark mass m_q. With F the domain-wall field
// transform (DwfFld PLUS; F^-1 its MINUS form), E psi the five-dimensional
// field with psi in slice 0 and zero elsewhere, R the taking of slice 0, D
// the action's five-dimensional operator at m_q and PV the same at mass 1
// (Pauli-Villars):
//
//   PLUS:  chi = R F^-1 PV^-1 D F E psi,
//   MINUS: chi = R F^-1 D^dag (PV^dag)^-1 F E psi, the exact adjoint,
//
// each PV solve by conjugate gradient on PV^dag PV (InvCG2 on arrays, from
// a fresh start every application).
//
// UnprecDWF4DLinOp<T>(D, PV, invParam)  keeps both handles and RsdCG, MaxCG
//     of invParam (numRestarts is not used).
//  operator()(chi, psi, isign)  as above on all sites. PLUS solves from
//     the start D F E psi, MINUS from the start F E psi. An isign other
//     than PLUS or MINUS ends the job with "dwf4d: unknown isign"; a solve
//     that reports MaxCG iterations or no convergence with "no convergence
//     in the inverter". Collective.
//  subset() all; nFlops() 0.
//
// What the even-odd form (unprec_ppdwf4d_linop_w.h) shares:
//  dwf4d_detail::source(psi, N5)  F E psi, N5 slices.
//  dwf4d_detail::requireConverged(res, MaxCG)  the convergence check above.
//  dwf4d_detail::slice0(chi, x)  chi = R F^-1 x on all sites.
#ifndef VELTRA_UNPREC_DWF4D_LINOP_W_H
#define VELTRA_UNPREC_DWF4D_LINOP_W_H

#include "actions/ferm/invert/invcg2.h"
#include "actions/ferm/invert/syssolver_cg_params.h"
#include "actions/ferm/linop/linearop_array.h"
#include "core/handle.h"

namespace Veltra {

namespace dwf4d_detail {
ZAM::multi1d<ZAM::LatticeFermion> source(const ZAM::LatticeFermion& psi, int N5);
void requireConverged(const SystemSolverResults_t& res, int MaxCG);
void slice0(ZAM::LatticeFermion& chi, const ZAM::multi1d<ZAM::LatticeFermion>& x);
}  // namespace dwf4d_detail

template <class T>
class UnprecDWF4DLinOp : public LinearOperator<T> {
 public:
  UnprecDWF4DLinOp(Handle<const LinearOperatorArray<T>> D_,
                   Handle<const LinearOperatorArray<T>> PV_, const SysSolverCGParams& invParam_)
      : D(D_), PV(PV_), invParam(invParam_) {}
  ~UnprecDWF4DLinOp() override {}

  using LinearOperator<T>::operator();
  void operator()(T& chi, const T& psi, PlusMinus isign) const override;
  const ZAM::OrderedSubset& subset() const override { return ZAM::all; }

 private:
  Handle<const LinearOperatorArray<T>> D;
  Handle<const LinearOperatorArray<T>> PV;
  SysSolverCGParams invParam;
};

extern template class UnprecDWF4DLinOp<ZAM::LatticeFermion>;

}  // namespace Veltra

#endif
