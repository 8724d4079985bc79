// The propagator solvers of the HT continued-fraction actions (see
// ht_contfrac5d_qprop_w.h).
#include "actions/ferm/qprop/ht_contfrac5d_qprop_w.h"

#include "actions/ferm/fermacts/ht_contfrac5d_fermacts_array_w.h"
#include "actions/ferm/invert/invcg2.h"
#include "actions/ferm/qprop/column_residual.h"
#include "actions/ferm/qprop/fermact_qprop.h"
#include "util/gauge/subset_sites.h"

namespace Veltra {

namespace {

typedef ZAM::LatticeFermion T;
typedef ZAM::multi1d<T> Fields;

Fields zeros(int n5) {
  Fields f(n5);
  for (int s = 0; s < n5; ++s) f[s] = ZAM::zero;
  return f;
}

// den^dag gamma_5 chi in the last slice, zero elsewhere.
Fields lastSliceSource(const LinearOperator<T>& denom, const T& chi, int n5) {
  Fields chi5 = zeros(n5);
  const ZAM::GammaConst<ZAM::Ns, ZAM::Ns * ZAM::Ns - 1> g5;
  T t = g5 * chi;
  denom(chi5[n5 - 1], t, MINUS);
  return chi5;
}

// The end of a solve of the action's operator that did not converge;
// converged otherwise.
void requireConverged(SystemSolverResults_t& res, const SysSolverCGParams& p,
                      const std::string& action) {
  if (res.n_count == p.MaxCG || !res.converged)
    ZAM::ZAM_error_exit("%s", noConvergenceText(action).c_str());
  res.converged = true;
}

// psi = (2 q / (1 - m_q) - chi) / (1 - m_q) on all sites.
void fourDimensional(T& psi, const T& q, const T& chi, const ZAM::Real& m_q) {
  const double m = toDouble(m_q);
  const ZAM::Real twice(2 / (1 - m)), over(1 / (1 - m));
  psi = twice * q - chi;
  psi *= over;
}

}  // namespace

SystemSolverResults_t HtContFrac5DQprop::operator()(T& psi, const T& chi) const {
  const int n5 = A->size();
  const ZAM::OrderedSubset& even = ZAM::rb[0];
  const ZAM::OrderedSubset& odd = ZAM::rb[1];
  const Fields src5 = lastSliceSource(*denom, chi, n5);

  // The even sites of chi5 are the source, its odd ones the Schur-reduced
  // source chi_o - D_oe A_ee^-1 chi_e.
  Fields chi5 = zeros(n5), w1 = zeros(n5), w2 = zeros(n5);
  A->evenEvenInvLinOp(w1, src5, PLUS);
  A->oddEvenLinOp(w2, w1, PLUS);
  for (int s = 0; s < n5; ++s) {
    chi5[s][even] = src5[s];
    chi5[s][odd] = src5[s] - w2[s];
  }

  Fields psi5 = zeros(n5), rhs = zeros(n5);
  psi5[n5 - 1][odd] = psi;
  (*A)(rhs, chi5, MINUS);
  SystemSolverResults_t res = InvCG2(*A, rhs, psi5, invParam.RsdCG, invParam.MaxCG);
  requireConverged(res, invParam, EvenOddPrecHtContFrac5DFermActArrayEnv::name);

  // psi_e = A_ee^-1 (chi_e - D_eo psi_o).
  A->evenOddLinOp(w2, psi5, PLUS);
  for (int s = 0; s < n5; ++s) w1[s][even] = chi5[s] - w2[s];
  A->evenEvenInvLinOp(w2, w1, PLUS);
  for (int s = 0; s < n5; ++s) psi5[s][even] = w2[s];

  A->unprecLinOp(w1, psi5, PLUS);
  res.resid = qprop_detail::trueResidual(w1, src5);
  fourDimensional(psi, psi5[n5 - 1], chi, m_q);
  return res;
}

SystemSolverResults_t OvHTCFZ5DQprop::operator()(T& psi, const T& chi) const {
  const int n5 = A->size();
  const Fields chi5 = lastSliceSource(*denom, chi, n5);
  Fields psi5 = zeros(n5), rhs(n5);
  psi5[n5 - 1] = psi;
  (*A)(rhs, chi5, MINUS);
  SystemSolverResults_t res = InvCG2(*A, rhs, psi5, invParam.RsdCG, invParam.MaxCG);
  requireConverged(res, invParam, UnprecHTContFrac5DFermActArrayEnv::name);

  (*A)(rhs, psi5, PLUS);
  res.resid = qprop_detail::trueResidual(rhs, chi5);
  fourDimensional(psi, psi5[n5 - 1], chi, m_q);
  return res;
}

}  // namespace Veltra
