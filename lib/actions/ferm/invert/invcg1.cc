// Conjugate gradient on a hermitian operator (see invcg1.h). One
// iteration: mp = A p, d = Re <p, mp>, a = cp / d, r = r - a mp with
// cp = |r|^2 in one pass, then psi = psi + a p and p = (cp / c) p + r in
// one pass.
#include "actions/ferm/invert/invcg1.h"

#include <cmath>

#include "actions/ferm/invert/cg_vectors.h"

namespace Veltra {

namespace {

template <class T>
SystemSolverResults_t InvCG1_a(const LinearOperator<T>& A, const T& chi, T& psi,
                               const ZAM::Real& RsdCG, int MaxCG) {
  using cg_detail::value;
  const ZAM::OrderedSubset& s = A.subset();
  SystemSolverResults_t res;
  T p, mp, r, chi_internal;
  chi_internal[s] = chi;

  const double rsd_sq = (value(RsdCG) * value(RsdCG)) * value(ZAM::norm2(chi_internal, s));
  A(mp, psi, PLUS);
  double cp = value(cg_detail::axpyNorm2(r, ZAM::Real(-1.0), mp, chi_internal, s));
  p[s] = r;
  if (cp <= rsd_sq) {
    res.n_count = 0;
    res.resid = ZAM::Real(std::sqrt(cp));
    res.converged = true;
    return res;
  }
  for (int k = 1;; ++k) {
    if (k > MaxCG) {
      res.n_count = MaxCG;
      res.resid = ZAM::Real(std::sqrt(cp));
      ZAM::ZAM_error_exit("too many CG iterations: count = %d", res.n_count);
    }
    const double c = cp;
    A(mp, p, PLUS);
    const double d = value(ZAM::innerProductReal(p, mp, s));
    const ZAM::Real a(c / d), ma(-(c / d));
    cp = value(cg_detail::axpyNorm2(r, ma, mp, r, s));
    if (cp <= rsd_sq) {
      psi[s] += a * p;
      res.n_count = k;
      res.converged = true;
      A(mp, psi, PLUS);
      r[s] = chi - mp;
      res.resid = ZAM::Real(std::sqrt(value(ZAM::norm2(r, s))));
      return res;
    }
    cg_detail::cgUpdate(psi, p, a, ZAM::Real(cp / c), r, s);
  }
}

}  // namespace

SystemSolverResults_t InvCG1(const LinearOperator<ZAM::LatticeFermion>& A,
                             const ZAM::LatticeFermion& chi, ZAM::LatticeFermion& psi,
                             const ZAM::Real& RsdCG, int MaxCG) {
  return InvCG1_a(A, chi, psi, RsdCG, MaxCG);
}

SystemSolverResults_t InvCG1(const LinearOperator<ZAM::LatticeStaggeredFermion>& A,
                             const ZAM::LatticeStaggeredFermion& chi,
                             ZAM::LatticeStaggeredFermion& psi, const ZAM::Real& RsdCG,
                             int MaxCG) {
  return InvCG1_a(A, chi, psi, RsdCG, MaxCG);
}

}  // namespace Veltra
