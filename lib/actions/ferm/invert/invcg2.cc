// Conjugate gradient on the normal equations (see invcg2.h).
//
// One iteration of the normal-equation form: mp = M p, d = |mp|^2,
// a = cp / d, mmp = M^dag mp, r = r - a mmp with cp = |r|^2 in one pass,
// then psi = psi + a p and p = (cp / c) p + r in one pass (psi is not an
// input of M, so its update waits for the direction's). The system form
// keeps s = chi - M psi instead: s = s - a mp with |s|^2 in one pass, r =
// M^dag s and cp = |r|^2. Both apply M twice an iteration.
#include "actions/ferm/invert/invcg2.h"

#include <cmath>

#include "actions/ferm/invert/cg_vectors.h"

namespace Veltra {

namespace {

void reportFlops(const ZAM::FlopCounter& flops, ZAM::StopWatch& swatch) {
  swatch.stop();
  flops.report("invcg2", swatch.getTimeInSeconds());
}

template <class T, bool System>
SystemSolverResults_t InvCG2_a(const LinearOperator<T>& M, const T& chi, T& psi,
                               const ZAM::Real& RsdCG, int MaxCG) {
  using cg_detail::value;
  const ZAM::OrderedSubset& s = M.subset();
  const unsigned long vf = cg_detail::siteFlops<T>();
  SystemSolverResults_t res;
  T mp, p, r, chi_internal;
  chi_internal[s] = chi;
  // M^dag M p for the normal-equation form, the residual chi - M psi for
  // the system form.
  T mmp;
  T& sres = mmp;

  ZARIR::cout << "InvCG2: starting" << std::endl;
  ZAM::FlopCounter flops;
  ZAM::StopWatch swatch;
  flops.reset();
  swatch.reset();
  swatch.start();

  const double chi_sq = value(ZAM::norm2(chi_internal, s));
  flops.addSiteFlops(vf, s);
  const double rsd_sq = (value(RsdCG) * value(RsdCG)) * chi_sq;
  const ZAM::Real minus1(-1.0);

  // cp is |r|^2 of the normal equations (the recurrence); tested is the
  // squared residual the stopping test reads.
  double cp, tested;
  M(mp, psi, PLUS);
  flops += M.nFlops();
  if (System) {
    tested = value(cg_detail::axpyNorm2(sres, minus1, mp, chi_internal, s));
    M(r, sres, MINUS);
    flops += M.nFlops();
    cp = value(ZAM::norm2(r, s));
    flops.addSiteFlops(3 * vf, s);
  } else {
    M(mmp, mp, MINUS);
    flops += M.nFlops();
    cp = value(cg_detail::axpyNorm2(r, minus1, mmp, chi_internal, s));
    flops.addSiteFlops(vf / 2 + vf, s);
    tested = cp;
  }
  p[s] = r;

  if (tested <= rsd_sq) {
    res.n_count = 0;
    res.resid = ZAM::Real(std::sqrt(tested));
    res.converged = true;
    reportFlops(flops, swatch);
    return res;
  }

  for (int k = 1;; ++k) {
    if (k > MaxCG) break;
    const double c = cp;
    M(mp, p, PLUS);
    flops += M.nFlops();
    const double d = value(ZAM::norm2(mp, s));
    const ZAM::Real a(c / d), ma(-(c / d));
    if (System) {
      tested = value(cg_detail::axpyNorm2(sres, ma, mp, sres, s));
      M(r, sres, MINUS);
      flops += M.nFlops();
      cp = value(ZAM::norm2(r, s));
      flops.addSiteFlops(4 * vf, s);
    } else {
      M(mmp, mp, MINUS);
      flops += M.nFlops();
      cp = value(cg_detail::axpyNorm2(r, ma, mmp, r, s));
      flops.addSiteFlops(3 * vf, s);
      tested = cp;
    }
    if (tested <= rsd_sq) {
      psi[s] += a * p;
      flops.addSiteFlops(vf, s);
      res.n_count = k;
      res.converged = true;
      swatch.stop();
      ZARIR::cout << "InvCG: k = " << k << "  cp = " << tested << std::endl;
      flops.report("invcg2", swatch.getTimeInSeconds());
      // The true residual of the system solved, recomputed from psi.
      M(mp, psi, PLUS);
      if (System) {
        r[s] = chi - mp;
      } else {
        M(mmp, mp, MINUS);
        r[s] = chi - mmp;
      }
      res.resid = ZAM::Real(std::sqrt(value(ZAM::norm2(r, s))));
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
  flops.report("invcg2", swatch.getTimeInSeconds());
  ZARIR::cerr << "too many CG iterations: count =" << res.n_count << " rsd^2= " << tested
              << std::endl;
  ZARIR::cerr.flush();
  return res;
}

}  // namespace

SystemSolverResults_t InvCG2(const LinearOperator<ZAM::LatticeFermion>& M,
                             const ZAM::LatticeFermion& chi, ZAM::LatticeFermion& psi,
                             const ZAM::Real& RsdCG, int MaxCG) {
  return InvCG2_a<ZAM::LatticeFermion, false>(M, chi, psi, RsdCG, MaxCG);
}

SystemSolverResults_t InvCG2(const LinearOperator<ZAM::LatticeStaggeredFermion>& M,
                             const ZAM::LatticeStaggeredFermion& chi,
                             ZAM::LatticeStaggeredFermion& psi, const ZAM::Real& RsdCG,
                             int MaxCG) {
  return InvCG2_a<ZAM::LatticeStaggeredFermion, false>(M, chi, psi, RsdCG, MaxCG);
}

SystemSolverResults_t InvCG2System(const LinearOperator<ZAM::LatticeFermion>& M,
                                   const ZAM::LatticeFermion& chi, ZAM::LatticeFermion& psi,
                                   const ZAM::Real& RsdCG, int MaxCG) {
  return InvCG2_a<ZAM::LatticeFermion, true>(M, chi, psi, RsdCG, MaxCG);
}

}  // namespace Veltra
