// The four-dimensional effective operator of the unpreconditioned
// domain-wall-like actions and what its even-odd form shares (see
// unprec_dwf4d_linop_w.h).
#include "actions/ferm/linop/unprec_dwf4d_linop_w.h"

#include "actions/ferm/linop/dwffld_w.h"
#include "actions/ferm/qprop/column_residual.h"

namespace Veltra {

namespace dwf4d_detail {

// Reduces a five-dimensional operator to four dimensions: the field is lifted into slice 0 and
// transformed, passes through D and a Pauli-Villars solve, and is transformed back to slice 0. The
// adjoint runs the solve before D^dag. Convergence is checked before slice 0 is taken.
ZAM::multi1d<ZAM::LatticeFermion> source(const ZAM::LatticeFermion& psi, int N5) {
  ZAM::multi1d<ZAM::LatticeFermion> e(N5), h;
  for (int s = 1; s < N5; ++s) e[s] = ZAM::zero;
  e[0] = psi;
  DwfFld(h, e, PLUS);
  return h;
}

void requireConverged(const SystemSolverResults_t& res, int MaxCG) {
  // A solve that converges on exactly the MaxCG-th iteration is refused too.
  if (res.n_count == MaxCG || !res.converged) ZAM::fatal(noConvergenceText(""));
}

void slice0(ZAM::LatticeFermion& chi, const ZAM::multi1d<ZAM::LatticeFermion>& x) {
  ZAM::multi1d<ZAM::LatticeFermion> out;
  DwfFld(out, x, MINUS);
  chi = out[0];
}

}  // namespace dwf4d_detail

template <class T>
void UnprecDWF4DLinOp<T>::operator()(T& chi, const T& psi, PlusMinus isign) const {
  if (isign != PLUS && isign != MINUS) ZAM::fatal("dwf4d: unknown isign");
  const int n5 = D->size();
  ZAM::multi1d<T> h = dwf4d_detail::source(psi, n5), x(n5), t(n5);
  SystemSolverResults_t res;
  if (isign == PLUS) {
    (*D)(t, h, PLUS);
    // The solver inverts PV^dag PV, so the right-hand side PV^dag t yields PV^-1 t. In the MINUS
    // branch PV follows the solve instead, leaving (PV^dag)^-1 h.
    x = t;
    (*PV)(h, t, MINUS);
    res = InvCG2(*PV, h, x, invParam.RsdCG, invParam.MaxCG);
  } else {
    x = h;
    res = InvCG2(*PV, h, x, invParam.RsdCG, invParam.MaxCG);
    (*PV)(h, x, PLUS);
    (*D)(x, h, MINUS);
  }
  dwf4d_detail::requireConverged(res, invParam.MaxCG);
  dwf4d_detail::slice0(chi, x);
}

template class UnprecDWF4DLinOp<ZAM::LatticeFermion>;

}  // namespace Veltra
