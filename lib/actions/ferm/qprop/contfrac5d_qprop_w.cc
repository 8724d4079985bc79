// The four-dimensional solver of the even-odd continued-fraction action
// (see contfrac5d_qprop_w.h).
#include "actions/ferm/qprop/contfrac5d_qprop_w.h"

#include "actions/ferm/fermacts/eoprec_ovlap_contfrac5d_fermact_array_w.h"
#include "actions/ferm/invert/invcg2.h"
#include "actions/ferm/qprop/column_residual.h"
#include "actions/ferm/qprop/fermact_qprop.h"

namespace Veltra {

SystemSolverResults_t ContFrac5DQprop::operator()(T& psi, const T& chi) const {
  const int N5 = A->size();
  const ZAM::GammaConst<ZAM::Ns, 15> g5;
  ZAM::multi1d<T> chi5(N5), psi5(N5);
  chi5 = ZAM::zero;
  psi5 = ZAM::zero;
  chi5[N5 - 1] = g5 * chi;
  psi5[N5 - 1][ZAM::rb[1]] = psi;
  // The Schur system S x_o = chi'_o by CG on S^dag S (S is hermitian, but
  // the normal equations are what the solver tests).
  auto schurSolve = [&](ZAM::multi1d<T>& x, const ZAM::multi1d<T>& source) {
    ZAM::multi1d<T> rhs(N5);
    (*A)(rhs, source, MINUS);
    const SystemSolverResults_t r = InvCG2(*A, rhs, x, invParam.RsdCG, invParam.MaxCG);
    if (r.n_count == invParam.MaxCG || !r.converged)
      ZAM::fatal(noConvergenceText(EvenOddPrecOvlapContFrac5DFermActArrayEnv::name));
    return r;
  };
  const SystemSolverResults_t res = qprop_detail::solveSchur(*A, schurSolve, psi5, chi5);
  const ZAM::Real one(1.0), two(2.0);
  const ZAM::Real f = one / (one - m_q);
  psi = f * ((two * f) * psi5[N5 - 1] - chi);
  return res;
}

}  // namespace Veltra
