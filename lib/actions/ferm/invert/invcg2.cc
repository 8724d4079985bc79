// Conjugate gradient on the normal equations (see invcg2.h).
//
// One iteration: mp = M p, d = |mp|^2, a = cp / d, mmp = M^dag mp,
// r = r - a mmp with cp = |r|^2 in one pass, then psi = psi + a p and
// p = (cp / c) p + r in one pass (psi is not an input of M, so its update
// waits for the direction's): two operator applications and two global
// sums an iteration. An operator that can (FusedCGSteps) takes the norm
// of mp and the update of r into the last passes of its applications.
// The array form runs the same steps slice by slice, each reduction
// summed over the slices before its global sum.
#include "actions/ferm/invert/invcg2.h"

#include <cmath>

#include "actions/ferm/invert/cg_vectors.h"

namespace Veltra {

namespace {

using cg_detail::value;

// A recomputed residual more than this many times the tolerance is a miss.
constexpr double kTrueResidualSlack = 10.0;

template <class Op, class F>
SystemSolverResults_t InvCG2_a(const Op& M, const F& chi, F& psi, const ZAM::Real& RsdCG,
                               int MaxCG) {
  constexpr bool isArray = std::is_same<F, ZAM::multi1d<ZAM::LatticeFermion>>::value;
  const char* const name = isArray ? "invcg2_array" : "invcg2";
  const ZAM::OrderedSubset& s = M.subset();
  const unsigned long vf = cg_detail::siteFlops<F>() * cg_detail::slices(psi);
  SystemSolverResults_t res;
  F mp = cg_detail::like(psi), mmp = cg_detail::like(psi), p = cg_detail::like(psi),
    r = cg_detail::like(psi);
  F chi_internal = cg_detail::like(psi);
  cg_detail::assign(chi_internal, chi, s);

  ZARIR::cout << "InvCG2: starting" << std::endl;
  ZAM::FlopCounter flops;
  ZAM::StopWatch swatch;
  flops.reset();
  swatch.reset();
  swatch.start();

  const double chi_sq = cg_detail::norm2(chi_internal, s);
  flops.addSiteFlops(vf, s);
  const double rsd_sq = (value(RsdCG) * value(RsdCG)) * chi_sq;
  const ZAM::Real minus1(-1.0);

  M(mp, psi, PLUS);
  flops += M.nFlops();
  M(mmp, mp, MINUS);
  flops += M.nFlops();
  double cp = cg_detail::axpyNorm2(r, minus1, mmp, chi_internal, s);
  flops.addSiteFlops(vf / 2 + vf, s);
  cg_detail::assign(p, r, s);

  if (cp <= rsd_sq) {
    res.n_count = 0;
    res.resid = ZAM::Real(std::sqrt(cp));
    res.converged = true;
    swatch.stop();
    if (isArray)
      ZARIR::cout << "InvCG: k = 0  cp = " << cp << "  rsd_sq = " << rsd_sq << std::endl;
    flops.report(name, swatch.getTimeInSeconds());
    return res;
  }

  const FusedCGSteps<F>* const fused = cg_detail::fusedSteps<F>(M);
  for (int k = 1;; ++k) {
    if (k > MaxCG) break;
    const double c = cp;
    const double d = cg_detail::applyNorm2(M, fused, mp, p, PLUS, s);
    flops += M.nFlops();
    const ZAM::Real a(c / d), ma(-(c / d));
    cp = cg_detail::applyAxpyNorm2(M, fused, r, ma, mmp, mp, MINUS, s);
    flops += M.nFlops();
    flops.addSiteFlops(3 * vf, s);
    // The five-dimensional callers take a count of MaxCG as a solve that
    // did not converge: an array solve converges only before its last
    // allowed iteration, so that its count and its verdict never disagree.
    if (cp <= rsd_sq && !(isArray && k == MaxCG)) {
      cg_detail::axpyTo(psi, a, p, psi, s);
      flops.addSiteFlops(vf, s);
      res.n_count = k;
      swatch.stop();
      ZARIR::cout << "InvCG: k = " << k << "  cp = " << cp << std::endl;
      flops.report(name, swatch.getTimeInSeconds());
      // The true residual of the normal equations, recomputed from psi.
      M(mp, psi, PLUS);
      M(mmp, mp, MINUS);
      const double rr = cg_detail::axpyNorm2(r, minus1, mmp, chi, s);
      res.resid = ZAM::Real(std::sqrt(rr));
      if (isArray)
        ZARIR::cout << "Actual residual r = " << std::sqrt(rr)
                    << " Actual relative residual=" << std::sqrt(rr / chi_sq) << std::endl;
      res.converged = rr <= kTrueResidualSlack * kTrueResidualSlack * rsd_sq;
      if (!res.converged)
        ZARIR::cerr << "InvCG2: true residual " << std::sqrt(rr) << " exceeds "
                    << kTrueResidualSlack << " x the tolerance " << std::sqrt(rsd_sq)
                    << std::endl;
      return res;
    }
    const ZAM::Real b(cp / c);
    cg_detail::cgUpdate(psi, p, a, b, r, s);
    flops.addSiteFlops(2 * vf, s);
  }

  res.n_count = MaxCG;
  res.resid = ZAM::Real(std::sqrt(cp));
  res.converged = false;
  swatch.stop();
  ZARIR::cerr << "Nonconvergence Warning" << std::endl;
  flops.report(name, swatch.getTimeInSeconds());
  if (!isArray) {
    ZARIR::cerr << "too many CG iterations: count =" << res.n_count << " rsd^2= " << cp
                << std::endl;
    ZARIR::cerr.flush();
  }
  return res;
}

typedef ZAM::LatticeFermion LF;
typedef ZAM::LatticeStaggeredFermion LSF;
typedef ZAM::multi1d<LF> LFArray;

}  // namespace

SystemSolverResults_t InvCG2(const LinearOperator<LF>& M, const LF& chi, LF& psi,
                             const ZAM::Real& RsdCG, int MaxCG) {
  return InvCG2_a(M, chi, psi, RsdCG, MaxCG);
}

SystemSolverResults_t InvCG2(const LinearOperator<LSF>& M, const LSF& chi, LSF& psi,
                             const ZAM::Real& RsdCG, int MaxCG) {
  return InvCG2_a(M, chi, psi, RsdCG, MaxCG);
}

SystemSolverResults_t InvCG2(const LinearOperatorArray<LF>& M, const LFArray& chi,
                             LFArray& psi, const ZAM::Real& RsdCG, int MaxCG) {
  return InvCG2_a(M, chi, psi, RsdCG, MaxCG);
}

}  // namespace Veltra
