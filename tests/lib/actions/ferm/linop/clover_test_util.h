// Helpers of the clover tests, over those of the operator tests
// (reference_dslash_test_util.h): clover parameters, gauge fields near the
// unit field, random gauge transformations, the clover term written as the
// formula diagMass - sum_{mu<nu} c_{mu nu} Gamma(2^mu + 2^nu) F_{mu nu}
// over whole-field expressions, the 12 x 12 site matrices read off the
// stored blocks and their determinants by Gaussian elimination in long
// double, and the SIMD paths of the clover site loop.
#ifndef VELTRA_TESTS_CLOVER_TEST_UTIL_H
#define VELTRA_TESTS_CLOVER_TEST_UTIL_H

#include <array>
#include <cmath>
#include <complex>
#include <vector>

#include "actions/ferm/linop/clover_term_zam_w.h"
#include "reference_dslash_test_util.h"
#include "util/gauge/mesfield.h"
#include "wilson_kernel.h"
#include "zam_map.h"

namespace clovertest {

using gaugetest::Cx;
using gaugetest::M3;
using linoptest::Cd;
using statestest::Gauge;

inline Veltra::CloverFermActParams params(double mass, double coeff) {
  Veltra::CloverFermActParams p;
  p.Mass = mass;
  p.clovCoeffR = coeff;
  p.clovCoeffT = coeff;
  return p;
}
inline Veltra::CloverFermActParams anisoParams(double mass, double coeffR, double coeffT,
                                               const Veltra::AnisoParam_t& a) {
  Veltra::CloverFermActParams p = params(mass, coeffR);
  p.clovCoeffT = coeffT;
  p.anisoParam = a;
  return p;
}

// exp(eps H) with H a random traceless antihermitian matrix: a link near
// the unit matrix, the same on every node layout.
inline Gauge nearUnitGauge(unsigned seed, double eps) {
  return gaugetest::gaugeFrom(seed, [eps](std::mt19937_64& g) {
    M3 a = gaugetest::randomMatrix(g);
    M3 h = a - gaugetest::dag(a);
    const Cx t = gaugetest::tr(h) / Cx(3.0L);
    for (int i = 0; i < 3; ++i) h(i, i) -= t;
    return gaugetest::refExp(Cx(0.5L * eps) * h);
  });
}

// A random SU(3) gauge transformation g and its action on links,
// U_mu(x) -> g(x) U_mu(x) g(x + mu)^dag, and on fermions, psi -> g psi.
inline ZAM::LatticeColorMatrix randomTransformation(unsigned seed) {
  return gaugetest::fieldFrom(seed, gaugetest::randomSU3);
}
inline Gauge transformed(const Gauge& u, const ZAM::LatticeColorMatrix& g) {
  Gauge v(ZAM::Nd);
  for (int mu = 0; mu < ZAM::Nd; ++mu)
    v[mu] = g * u[mu] * adj(ZAM::shift(g, ZAM::FORWARD, mu));
  return v;
}
inline ZAM::LatticeFermion transformed(const ZAM::LatticeColorMatrix& g,
                                       const ZAM::LatticeFermion& psi) {
  ZAM::LatticeFermion r = g * psi;
  return r;
}

// The clover term as the formula: diagMass psi - sum_p c_p Gamma(n_p)
// (F_p psi), with c_p the stored (rescaled) coefficients of the term.
inline ZAM::LatticeFermion formulaApply(const Veltra::ZAMCloverTerm& A, double diagMass,
                                        const ZAM::LatticeFermion& psi) {
  ZAM::multi1d<ZAM::LatticeColorMatrix> f;
  Veltra::mesField(f, A.getU());
  ZAM::LatticeFermion r = ZAM::Real(diagMass) * psi;
  int p = 0;
  for (int mu = 0; mu < 3; ++mu)
    for (int nu = mu + 1; nu < 4; ++nu, ++p) {
      const ZAM::LatticeFermion fpsi = f[p] * psi;
      const ZAM::LatticeFermion g = ZAM::Gamma((1 << mu) + (1 << nu)) * fpsi;
      r = r - A.getCloverCoeff(mu, nu) * g;
    }
  return r;
}

// ---- Site matrices -----------------------------------------------------------------
typedef std::array<std::array<Cd, 12>, 12> M12;  // row (spin, colour), column

// Element (3 s + a, 3 t + b) of the stored matrix at site i.
inline M12 siteMatrix(const Veltra::PrimitiveClovTriang& t) {
  M12 m;
  for (auto& row : m) row.fill(Cd(0, 0));
  auto lower = [](int i, int j) { return i * (i - 1) / 2 + j; };
  for (int b = 0; b < 2; ++b)
    for (int k = 0; k < 6; ++k)
      for (int l = 0; l < 6; ++l) {
        Cd z;
        if (k == l)
          z = Cd(t.diag[b][k], 0);
        else if (k > l)
          z = Cd(t.offd[b][lower(k, l)][0], t.offd[b][lower(k, l)][1]);
        else
          z = Cd(t.offd[b][lower(l, k)][0], -t.offd[b][lower(l, k)][1]);
        m[6 * b + k][6 * b + l] = z;
      }
  return m;
}

// ln |det m| by Gaussian elimination with partial pivoting in long double
// (for a hermitian positive matrix this is ln det m).
inline long double logDet(const M12& m) {
  std::complex<long double> a[12][12];
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < 12; ++j) a[i][j] = std::complex<long double>(m[i][j].real(), m[i][j].imag());
  long double s = 0;
  for (int c = 0; c < 12; ++c) {
    int p = c;
    for (int r = c + 1; r < 12; ++r)
      if (std::abs(a[r][c]) > std::abs(a[p][c])) p = r;
    for (int j = 0; j < 12; ++j) std::swap(a[c][j], a[p][j]);
    s += std::log(std::abs(a[c][c]));
    for (int r = c + 1; r < 12; ++r) {
      const std::complex<long double> f = a[r][c] / a[c][c];
      for (int j = c; j < 12; ++j) a[r][j] -= f * a[c][j];
    }
  }
  return s;
}

// The site loops this build and processor run.
inline std::vector<int> availablePaths() {
  std::vector<int> p;
  for (int path : {WFM_PATH_PORTABLE, WFM_PATH_AVX2, WFM_PATH_AVX512})
    if (Veltra::cloverPathAvailable(path)) p.push_back(path);
  return p;
}
// Runs f with the site loop path selected, then selects the best again.
template <class F>
void withPath(int path, F f) {
  EXPECT_EQ(Veltra::cloverSetPath(path), 0);
  f();
  Veltra::cloverSetPath(Veltra::cloverBestPath());
}

}  // namespace clovertest

#endif
