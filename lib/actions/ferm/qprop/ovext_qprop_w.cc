// The propagator solvers of the ovext actions (see ovext_qprop_w.h).
#include "actions/ferm/qprop/ovext_qprop_w.h"

#include "actions/ferm/fermacts/ovext_fermacts_array_w.h"
#include "actions/ferm/invert/invcg2.h"
#include "actions/ferm/qprop/column_residual.h"
#include "actions/ferm/qprop/fermact_qprop.h"
#include "util/gauge/subset_sites.h"

namespace Veltra {

namespace {

typedef ZAM::LatticeFermion T;
typedef ZAM::multi1d<T> Fields;

// The five-dimensional source: g5 chi in the last of n slices, 0 elsewhere.
Fields ovextSource(int n, const T& chi) {
  Fields S(n);
  S = ZAM::zero;
  S[n - 1] = ZAM::Gamma(15) * chi;
  return S;
}

// The end of a solve of the action's operator: an unconverged one ends the
// job; resid becomes the true residual |M x - S| (Mx holds M x and is
// overwritten).
void finishSolve(SystemSolverResults_t& res, int MaxCG, Fields& Mx, const Fields& S,
                 const std::string& action) {
  if (res.n_count >= MaxCG || !res.converged)
    ZAM::ZAM_error_exit("%s", noConvergenceText(action).c_str());
  res.resid = qprop_detail::trueResidual(Mx, S);
}

// psi = (1/(1 - m)) ((2/(1 - m)) D_den xL - chi).
void fourDimensional(T& psi, const T& xL, const T& chi, const LinearOperator<T>& DenOp,
                     const ZAM::Real& m) {
  const double f = 1 / (1 - toDouble(m));
  T t;
  DenOp(t, xL, PLUS);
  t = ZAM::Real(2 * f) * t;
  psi = t - chi;
  psi = ZAM::Real(f) * psi;
}

}  // namespace

SystemSolverResults_t PrecOvExt5DQprop::operator()(T& psi, const T& chi) const {
  const int n = A->size();
  const Fields S = ovextSource(n, chi);
  // The source of the Schur system: S_o - D_oe A_ee^-1 S_e.
  Fields t1(n), t2(n), X(n), Z(n), Y(n);
  A->evenEvenInvLinOp(t1, S, PLUS);
  A->oddEvenLinOp(t2, t1, PLUS);
  for (int s = 0; s < n; ++s) {
    X[s][ZAM::rb[0]] = S[s];
    X[s][ZAM::rb[1]] = S[s] - t2[s];
  }
  (*A)(Z, X, MINUS);
  Y = ZAM::zero;
  Y[n - 1][ZAM::rb[1]] = psi;
  SystemSolverResults_t res = InvCG2(*A, Z, Y, invParam.RsdCG, invParam.MaxCG);
  // The even sites: A_ee^-1 (S_e - D_eo x_o).
  A->evenOddLinOp(t2, Y, PLUS);
  for (int s = 0; s < n; ++s) t1[s][ZAM::rb[0]] = S[s] - t2[s];
  A->evenEvenInvLinOp(Z, t1, PLUS);
  for (int s = 0; s < n; ++s) Y[s][ZAM::rb[0]] = Z[s];
  A->unprecLinOp(t1, Y, PLUS);
  finishSolve(res, invParam.MaxCG, t1, S, EvenOddPrecOvExtFermActArrayEnv::name);
  fourDimensional(psi, Y[n - 1], chi, *DenOp, m_q);
  return res;
}

SystemSolverResults_t OvExt5DQprop::operator()(T& psi, const T& chi) const {
  const int n = A->size();
  const Fields S = ovextSource(n, chi);
  Fields X(n), Y(n);
  (*A)(X, S, MINUS);
  Y = ZAM::zero;
  Y[n - 1] = psi;
  SystemSolverResults_t res = InvCG2(*A, X, Y, invParam.RsdCG, invParam.MaxCG);
  (*A)(X, Y, PLUS);
  finishSolve(res, invParam.MaxCG, X, S, UnprecOvExtFermActArrayEnv::name);
  fourDimensional(psi, Y[n - 1], chi, *DenOp, m_q);
  return res;
}

}  // namespace Veltra
