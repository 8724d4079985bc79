// Multi-shift conjugate gradient (see minvcg.h). The recurrences are those
// of the shifted-system CG: with b the (negative) step of the driving
// shift j0 and a the direction factor, every other shift i keeps a scaling
// factor zeta_i of the driving residual (two generations of them) and its
// own step b_i and direction p_i; its residual is zeta_i r.
#include "actions/ferm/invert/minvcg.h"

#include <cmath>
#include <type_traits>
#include <vector>

#include "actions/ferm/invert/cg_vectors.h"

namespace Veltra {

namespace {

using cg_detail::value;

template <class Op, class F>
void MInvCG_a(const Op& M, const F& chi, ZAM::multi1d<F>& psi,
              const ZAM::multi1d<ZAM::Real>& shifts, const ZAM::multi1d<ZAM::Real>& RsdCG,
              int MaxCG, int& n_count) {
  constexpr bool isArray = std::is_same<F, ZAM::multi1d<ZAM::LatticeFermion>>::value;
  const char* const name = isArray ? "MinvCGArray" : "minvcg";
  n_count = 0;
  const ZAM::OrderedSubset& s = M.subset();
  const int n = shifts.size();
  if (RsdCG.size() != n)
    ZAM::fatal(isArray ? "MinvCG: number of shifts and residuals must match"
                       : "MInvCG: number of shifts and residuals must match");
  if (n == 0) {
    if (isArray) ZAM::fatal("MinvCG: You must supply at least 1 shift. shift.size() = ", 0);
    ZAM::fatal("MInvCG: You must supply at least 1 mass: mass.size() = ", 0);
  }

  std::vector<double> sigma(n);
  for (int i = 0; i < n; ++i) sigma[i] = value(shifts[i]);
  int j0 = 0;
  for (int i = 1; i < n; ++i)
    if (sigma[i] < sigma[j0]) j0 = i;

  // The array form always holds exactly n arrays of the operator's size.
  if constexpr (isArray) {
    psi.resize(n);
    for (int i = 0; i < n; ++i) psi[i].resize(M.size());
  } else {
    if (psi.size() < n) psi.resize(n);
  }
  for (int i = 0; i < n; ++i) cg_detail::zeroOn(psi[i], s);

  F r = cg_detail::like(chi), Ap = cg_detail::like(chi), chi_internal = cg_detail::like(chi);
  ZAM::multi1d<F> p(n);
  for (int i = 0; i < n; ++i) p[i] = cg_detail::like(chi);
  cg_detail::assign(chi_internal, chi, s);
  if (isArray) ZARIR::cout << "MinvCG starting" << std::endl;
  ZAM::FlopCounter flops;
  ZAM::StopWatch swatch;
  flops.reset();
  swatch.reset();
  swatch.start();
  const unsigned long vf = cg_detail::siteFlops<F>() * cg_detail::slices(chi);

  const double chi_sq = cg_detail::norm2(chi_internal, s);
  const double chi_norm = std::sqrt(chi_sq);
  flops.addSiteFlops(vf, s);
  const double fuzz = 1e-10;
  if (chi_norm < fuzz) {
    n_count = 0;
    swatch.stop();
    if (isArray)
      ZARIR::cout << "MinvCG: Finished. Iters taken = " << n_count << std::endl;
    else
      ZARIR::cout << "MInvCG: " << n_count << " iterations" << std::endl;
    flops.report(name, swatch.getTimeInSeconds());
    return;
  }

  double c = chi_sq;
  std::vector<double> rsd_sq(n), b_i(n);
  for (int i = 0; i < n; ++i) rsd_sq[i] = c * (value(RsdCG[i]) * value(RsdCG[i]));
  cg_detail::assign(r, chi_internal, s);
  for (int i = 0; i < n; ++i) cg_detail::assign(p[i], chi_internal, s);

  // Ap = (M + sigma_j0) p_j0, d = Re <p_j0, Ap>.
  auto applyDriving = [&]() {
    M(Ap, p[j0], PLUS);
    flops += M.nFlops();
    cg_detail::axpyTo(Ap, ZAM::Real(sigma[j0]), p[j0], Ap, s);
    flops.addSiteFlops(vf, s);
    const double d = cg_detail::innerProductReal(p[j0], Ap, s);
    flops.addSiteFlops(vf, s);
    return d;
  };

  double d = applyDriving();
  double b = -c / d;
  // zeta[g][i], g the generation: cur and prev swap roles each iteration.
  std::vector<double> zeta[2] = {std::vector<double>(n, 1.0), std::vector<double>(n, 1.0)};
  int cur = 0, prev = 1;
  b_i[j0] = b;
  for (int i = 0; i < n; ++i) {
    if (i == j0) continue;
    zeta[prev][i] = 1;
    zeta[cur][i] = 1 / (1 - (sigma[i] - sigma[j0]) * b);
    b_i[i] = b * zeta[cur][i];
  }

  double cp = cg_detail::axpyNorm2(r, ZAM::Real(b), Ap, r, s);
  flops.addSiteFlops(2 * vf, s);
  for (int i = 0; i < n; ++i) {
    cg_detail::scaleTo(psi[i], ZAM::Real(-b_i[i]), chi_internal, s);
    flops.addSiteFlops(isArray ? vf : vf / 2, s);
  }

  std::vector<bool> conv(n, false);
  bool allConverged = cp < rsd_sq[j0];

  for (int k = 1; k <= MaxCG && !allConverged; ++k) {
    const double a = cp / c;
    for (int i = 0; i < n; ++i) {
      if (i == j0) {
        cg_detail::axpyTo(p[j0], ZAM::Real(a), p[j0], r, s);
        flops.addSiteFlops(vf, s);
      } else if (!conv[i]) {
        const double ai = ((a * zeta[cur][i]) * b_i[i]) / (zeta[prev][i] * b);
        cg_detail::axpbyTo(p[i], ZAM::Real(zeta[cur][i]), r, ZAM::Real(ai), p[i], s);
        flops.addSiteFlops(vf + vf / 2, s);
      }
    }
    c = cp;
    d = applyDriving();
    const double b_prev = b;
    b = -c / d;
    b_i[j0] = b;
    for (int i = 0; i < n; ++i) {
      if (i == j0 || conv[i]) continue;
      const double z0 = zeta[cur][i], z1 = zeta[prev][i];
      zeta[prev][i] = ((z0 * z1) * b_prev) /
                      ((b * a) * (z1 - z0) + (z1 * b_prev) * (1 - (sigma[i] - sigma[j0]) * b));
      b_i[i] = (b * zeta[prev][i]) / z0;
    }
    cp = cg_detail::axpyNorm2(r, ZAM::Real(b), Ap, r, s);
    flops.addSiteFlops(2 * vf, s);
    for (int i = 0; i < n; ++i) {
      if (conv[i]) continue;
      cg_detail::axpyTo(psi[i], ZAM::Real(-b_i[i]), p[i], psi[i], s);
      flops.addSiteFlops(isArray ? vf : vf / 2, s);
    }
    allConverged = true;
    for (int i = 0; i < n; ++i) {
      if (conv[i]) continue;
      // The new generation sits in zeta[prev] (the driving shift's is 1).
      const double z = i == j0 ? 1.0 : zeta[prev][i];
      conv[i] = ((cp * z) * z) < rsd_sq[i];
      allConverged = allConverged && conv[i];
    }
    n_count = k;
    std::swap(cur, prev);
  }

  swatch.stop();
  if constexpr (isArray) {
    ZARIR::cout << "MinvCGArray finished: " << n_count << " iterations " << std::endl;
    flops.report(name, swatch.getTimeInSeconds());
    ZARIR::cout << "MinvCG Explicit solution check: " << std::endl;
    for (int i = 0; i < n; ++i) {
      F t = cg_detail::like(chi);
      M(t, psi[i], PLUS);
      cg_detail::axpyTo(t, ZAM::Real(sigma[i]), psi[i], t, s);
      cg_detail::axpyTo(t, ZAM::Real(-1.0), chi_internal, t, s);
      ZARIR::cout << "MInvCG (conv): s = " << i << " shift = " << sigma[i]
                  << " r = " << std::sqrt(cg_detail::norm2(t, s)) / chi_norm << std::endl;
    }
  } else {
    ZARIR::cout << "MInvCG: " << n_count << " iterations" << std::endl;
    flops.report(name, swatch.getTimeInSeconds());
  }
  // Judged on the residuals, not on the count: the last shift may converge
  // on the MaxCG-th iteration.
  if (!allConverged) {
    if (isArray) ZAM::fatal("too many CG iterationns: ", n_count);
    ZAM::ZAM_error_exit("too many CG iterationns: %d\n", n_count);
  }
}

}  // namespace

void MInvCG(const LinearOperator<ZAM::LatticeFermion>& M, const ZAM::LatticeFermion& chi,
            ZAM::multi1d<ZAM::LatticeFermion>& psi, const ZAM::multi1d<ZAM::Real>& shifts,
            const ZAM::multi1d<ZAM::Real>& RsdCG, int MaxCG, int& n_count) {
  MInvCG_a(M, chi, psi, shifts, RsdCG, MaxCG, n_count);
}

void MInvCG(const LinearOperatorArray<ZAM::LatticeFermion>& M,
            const ZAM::multi1d<ZAM::LatticeFermion>& chi,
            ZAM::multi1d<ZAM::multi1d<ZAM::LatticeFermion>>& psi,
            const ZAM::multi1d<ZAM::Real>& shifts, const ZAM::multi1d<ZAM::Real>& RsdCG,
            int MaxCG, int& n_count) {
  MInvCG_a(M, chi, psi, shifts, RsdCG, MaxCG, n_count);
}

}  // namespace Veltra
