// Conjugate gradient on the normal equations (see invcg2.h).
//
// One iteration of the normal-equation form: mp = M p, d = |mp|^2,
// a = cp / d, mmp = M^dag mp, r = r - a mmp with cp = |r|^2 in one pass,
// then psi = psi + a p and p = (cp / c) p + r in one pass (psi is not an
// input of M, so its update waits for the direction's). The system form
// keeps s = chi - M psi instead: s = s - a mp and r = M^dag s, the norms
// of both in one global sum. Both apply M twice an iteration. The array
// form runs the same steps slice by slice, each reduction summed over the
// slices before its global sum.
#include "actions/ferm/invert/invcg2.h"

#include <cmath>

#include "actions/ferm/invert/cg_vectors.h"

namespace Veltra {

namespace {

using cg_detail::value;

// The system form's residual step: sres = y + a mp with |sres|^2, then
// r = M^dag sres and |r|^2, the two norms in one global sum.
template <class Op, class F>
void systemStep(const Op& M, F& sres, const ZAM::Real& a, const F& mp, const F& y, F& r,
                const ZAM::OrderedSubset& s, double& tested, double& cp) {
  double v[2];
  v[0] = cg_detail::nodeAxpyNorm2(sres, a, mp, y, s);
  M(r, sres, MINUS);
  v[1] = cg_detail::nodeNorm2(r, s);
  ZAM::Internal::globalSumArray(v, 2);
  tested = v[0];
  cp = v[1];
}

template <class Op, class F, bool System>
SystemSolverResults_t InvCG2_a(const Op& M, const F& chi, F& psi, const ZAM::Real& RsdCG,
                               int MaxCG) {
  constexpr bool isArray = std::is_same<F, ZAM::multi1d<ZAM::LatticeFermion>>::value;
  const char* const name = isArray ? "invcg2_array" : "invcg2";
  const ZAM::OrderedSubset& s = M.subset();
  const unsigned long vf = cg_detail::siteFlops<F>() * cg_detail::slices(psi);
  SystemSolverResults_t res;
  F mp = cg_detail::like(psi), p = cg_detail::like(psi), r = cg_detail::like(psi);
  F chi_internal = cg_detail::like(psi);
  cg_detail::assign(chi_internal, chi, s);
  // M^dag M p for the normal-equation form, the residual chi - M psi for
  // the system form.
  F mmp = cg_detail::like(psi);
  F& sres = mmp;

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

  // cp is |r|^2 of the normal equations (the recurrence); tested is the
  // squared residual the stopping test reads.
  double cp, tested;
  M(mp, psi, PLUS);
  flops += M.nFlops();
  if constexpr (System) {
    systemStep(M, sres, minus1, mp, chi_internal, r, s, tested, cp);
    flops += M.nFlops();
    flops.addSiteFlops(3 * vf, s);
  } else {
    M(mmp, mp, MINUS);
    flops += M.nFlops();
    cp = cg_detail::axpyNorm2(r, minus1, mmp, chi_internal, s);
    flops.addSiteFlops(vf / 2 + vf, s);
    tested = cp;
  }
  cg_detail::assign(p, r, s);

  if (tested <= rsd_sq) {
    res.n_count = 0;
    res.resid = ZAM::Real(std::sqrt(tested));
    res.converged = true;
    swatch.stop();
    if (isArray)
      ZARIR::cout << "InvCG: k = 0  cp = " << tested << "  rsd_sq = " << rsd_sq << std::endl;
    flops.report(name, swatch.getTimeInSeconds());
    return res;
  }

  for (int k = 1;; ++k) {
    if (k > MaxCG) break;
    const double c = cp;
    M(mp, p, PLUS);
    flops += M.nFlops();
    const double d = cg_detail::norm2(mp, s);
    const ZAM::Real a(c / d), ma(-(c / d));
    if constexpr (System) {
      systemStep(M, sres, ma, mp, sres, r, s, tested, cp);
      flops += M.nFlops();
      flops.addSiteFlops(4 * vf, s);
    } else {
      M(mmp, mp, MINUS);
      flops += M.nFlops();
      cp = cg_detail::axpyNorm2(r, ma, mmp, r, s);
      flops.addSiteFlops(3 * vf, s);
      tested = cp;
    }
    if (tested <= rsd_sq) {
      cg_detail::axpyTo(psi, a, p, psi, s);
      flops.addSiteFlops(vf, s);
      res.n_count = k;
      res.converged = true;
      swatch.stop();
      ZARIR::cout << "InvCG: k = " << k << "  cp = " << tested << std::endl;
      flops.report(name, swatch.getTimeInSeconds());
      // The true residual of the system solved, recomputed from psi.
      M(mp, psi, PLUS);
      if constexpr (System) {
        cg_detail::axpyTo(r, minus1, mp, chi, s);
      } else {
        M(mmp, mp, MINUS);
        cg_detail::axpyTo(r, minus1, mmp, chi, s);
      }
      const double rr = cg_detail::norm2(r, s);
      res.resid = ZAM::Real(std::sqrt(rr));
      if (isArray)
        ZARIR::cout << "Actual residual r = " << std::sqrt(rr)
                    << " Actual relative residual=" << std::sqrt(rr / chi_sq) << std::endl;
      return res;
    }
    const ZAM::Real b(cp / c);
    cg_detail::cgUpdate(psi, p, a, b, r, s);
    flops.addSiteFlops(2 * vf, s);
  }

  res.n_count = MaxCG;
  res.resid = ZAM::Real(std::sqrt(tested));
  res.converged = false;
  swatch.stop();
  ZARIR::cerr << "Nonconvergence Warning" << std::endl;
  flops.report(name, swatch.getTimeInSeconds());
  if (!isArray) {
    ZARIR::cerr << "too many CG iterations: count =" << res.n_count << " rsd^2= " << tested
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
  return InvCG2_a<LinearOperator<LF>, LF, false>(M, chi, psi, RsdCG, MaxCG);
}

SystemSolverResults_t InvCG2(const LinearOperator<LSF>& M, const LSF& chi, LSF& psi,
                             const ZAM::Real& RsdCG, int MaxCG) {
  return InvCG2_a<LinearOperator<LSF>, LSF, false>(M, chi, psi, RsdCG, MaxCG);
}

SystemSolverResults_t InvCG2(const LinearOperatorArray<LF>& M, const LFArray& chi,
                             LFArray& psi, const ZAM::Real& RsdCG, int MaxCG) {
  return InvCG2_a<LinearOperatorArray<LF>, LFArray, false>(M, chi, psi, RsdCG, MaxCG);
}

SystemSolverResults_t InvCG2System(const LinearOperator<LF>& M, const LF& chi, LF& psi,
                                   const ZAM::Real& RsdCG, int MaxCG) {
  return InvCG2_a<LinearOperator<LF>, LF, true>(M, chi, psi, RsdCG, MaxCG);
}

SystemSolverResults_t InvCG2System(const LinearOperatorArray<LF>& M, const LFArray& chi,
                                   LFArray& psi, const ZAM::Real& RsdCG, int MaxCG) {
  return InvCG2_a<LinearOperatorArray<LF>, LFArray, true>(M, chi, psi, RsdCG, MaxCG);
}

}  // namespace Veltra
