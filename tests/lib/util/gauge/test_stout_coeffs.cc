// The stout coefficients f_j of exp(iQ) = f0 + f1 Q + f2 Q^2 and their
// derivatives b1_j = df_j/dc1, b2_j = df_j/dc0, site by site on one
// process: against the reference exponential, against central differences
// of f in c0 and c1, across every regime boundary (c1 = 0.004,
// eps = 1e-3, |w| = 0.05, two equal eigenvalues) and under Q -> -Q.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "gauge_test_util.h"
#include "util/gauge/stout_utils.h"

using namespace gaugetest;
using ZAM::LatticeColorMatrix;
using ZAM::LatticeComplex;
using ZAM::multi1d;

namespace {

// A traceless hermitian Q with the invariants c1 and c0 = ratio * c0max,
// rotated by a random unitary (eigenvalues 2u, -u + w, -u - w, negated for
// a negative ratio).
M3 qFromInvariants(std::mt19937_64& g, long double c1, long double ratio) {
  const long double theta = std::acos(std::min(std::fabs(ratio), 1.0L));
  const long double u = std::sqrt(c1 / 3) * std::cos(theta / 3);
  const long double w = std::sqrt(c1) * std::sin(theta / 3);
  const long double s = ratio < 0 ? -1 : 1;
  return hermitianWithEigenvalues(randomUnitary(g), s * 2 * u, s * (-u + w));
}

struct Coeffs {
  Cx f[3], b1[3], b2[3];
};

Cx siteValue(const LatticeComplex& z, int i) {
  const auto& v = z.elem(i).elem().elem();
  return Cx(v.real(), v.imag());
}

// getFsAndBs on a field holding the given matrices (site k holds qs[k]).
std::vector<Coeffs> coefficients(const std::vector<M3>& qs, bool compute_b = true) {
  LatticeColorMatrix Q = ZAM::zero;
  for (size_t k = 0; k < qs.size(); ++k) put(Q, int(k), qs[k]);
  const LatticeColorMatrix QQ = Q * Q;
  multi1d<LatticeComplex> f, b1, b2;
  Veltra::Stouting::getFsAndBs(Q, QQ, f, b1, b2, compute_b);
  std::vector<Coeffs> r(qs.size());
  for (size_t k = 0; k < qs.size(); ++k)
    for (int j = 0; j < 3; ++j) {
      r[k].f[j] = siteValue(f[j], int(k));
      if (compute_b) {
        r[k].b1[j] = siteValue(b1[j], int(k));
        r[k].b2[j] = siteValue(b2[j], int(k));
      }
    }
  return r;
}

// The regimes: (c1, c0/c0max).
struct Point {
  const char* what;
  long double c1, ratio;
};
const Point kPoints[] = {
    {"series, c0 > 0", 0.002L, 0.3L},          {"series, c0 < 0", 0.003L, -0.7L},
    {"small w", 0.01L, 0.2L},                  {"closed, c0 > 0", 0.5L, 0.5L},
    {"closed, c0 < 0", 0.5L, -0.5L},           {"acos series, eps 5e-4", 2.0L, 0.9995L},
    {"acos, eps 1e-2", 2.0L, 0.99L},           {"large w", 3.0L, 0.1L},
    {"large c1, c0 < 0", 6.0L, -0.3L},         {"c0 = 0", 1.0L, 0.0L},
};

class StoutCoeffs : public ::testing::Test, public LayoutReady {};

TEST_F(StoutCoeffs, ZeroMatrixGivesTheSeriesValues) {
  const std::vector<Coeffs> r = coefficients({zeroM()});
  const Cx I(0, 1);
  const Cx f[3] = {1, I, -0.5L}, b1[3] = {0, -I / 6.0L, 1 / 24.0L},
           b2[3] = {-I / 6.0L, 1 / 24.0L, I / 120.0L};
  for (int j = 0; j < 3; ++j) {
    EXPECT_LE(double(std::abs(r[0].f[j] - f[j])), 1e-16) << j;
    EXPECT_LE(double(std::abs(r[0].b1[j] - b1[j])), 1e-16) << j;
    EXPECT_LE(double(std::abs(r[0].b2[j] - b2[j])), 1e-16) << j;
  }
}

// exp(iQ) rebuilt from f is the exponential, in every regime and for
// matrices with two equal eigenvalues (|c0| at or, by rounding, above its
// maximum).
TEST_F(StoutCoeffs, CoefficientsRebuildTheExponential) {
  std::vector<M3> qs;
  std::mt19937_64 g(5);
  for (const Point& p : kPoints) qs.push_back(qFromInvariants(g, p.c1, p.ratio));
  for (int k = 0; k < 40; ++k) {
    const long double u = std::uniform_real_distribution<double>(0.05, 1.5)(g);
    const long double s = (k % 2) ? -1 : 1;
    if (k < 20)
      qs.push_back(hermitianWithEigenvalues(randomUnitary(g), s * 2 * u, -s * u));
    else  // unrotated: exact doubles, |c0|/c0max often rounds above 1
      qs.push_back(hermitianWithEigenvalues(unitM(), double(s * 2 * u), double(-s * u)));
  }
  const std::vector<Coeffs> r = coefficients(qs);
  for (size_t k = 0; k < qs.size(); ++k) {
    const M3& Q = qs[k];
    const M3 e = Cx(r[k].f[0]) * unitM() + Cx(r[k].f[1]) * Q + Cx(r[k].f[2]) * (Q * Q);
    EXPECT_LE(double(dist(e, refExp(Cx(0, 1) * Q))), 1e-14) << k;
    for (int j = 0; j < 3; ++j) {
      EXPECT_TRUE(std::isfinite(double(std::abs(r[k].b1[j])))) << k;
      EXPECT_TRUE(std::isfinite(double(std::abs(r[k].b2[j])))) << k;
    }
  }
}

// b1 and b2 are the derivatives of f: central differences of f in c1 (c0
// fixed) and in c0 (c1 fixed).
TEST_F(StoutCoeffs, DerivativesMatchCentralDifferences) {
  for (const Point& p : kPoints) {
    const long double c0max = 2 * std::pow(p.c1 / 3, 1.5L);
    const long double c0 = p.ratio * c0max;
    // Steps small enough to stay inside the regime (|c0| below c0max).
    const long double rel = (1 - std::fabs(p.ratio) < 0.01L) ? 1e-4L : 1e-3L;
    const long double h1 = rel * p.c1, h0 = rel * c0max;
    auto ratioAt = [](long double c1, long double c0v) {
      return c0v / (2 * std::pow(c1 / 3, 1.5L));
    };
    std::vector<M3> qs;
    // The same rotation for all five, so that only the invariants move.
    for (int k = 0; k < 5; ++k) {
      std::mt19937_64 g(11);
      const long double c1 = p.c1 + (k == 1 ? h1 : k == 2 ? -h1 : 0);
      const long double c0v = c0 + (k == 3 ? h0 : k == 4 ? -h0 : 0);
      qs.push_back(qFromInvariants(g, c1, ratioAt(c1, c0v)));
    }
    const std::vector<Coeffs> r = coefficients(qs);
    for (int j = 0; j < 3; ++j) {
      const Cx d1 = (r[1].f[j] - r[2].f[j]) / Cx(2 * h1);
      const Cx d0 = (r[3].f[j] - r[4].f[j]) / Cx(2 * h0);
      EXPECT_LE(double(std::abs(d1 - r[0].b1[j])), 2e-7) << p.what << " b1_" << j;
      EXPECT_LE(double(std::abs(d0 - r[0].b2[j])), 2e-7) << p.what << " b2_" << j;
    }
  }
}

// f of a diagonal Q = diag(l0, l1, l2) in long double, by Lagrange
// interpolation of exp(i l) on the three (distinct) eigenvalues:
// f2 = sum_k e_k / P_k, f1 = -sum_k e_k (l_a + l_b) / P_k,
// f0 = sum_k e_k l_a l_b / P_k, with {a, b} the other two and
// P_k = (l_k - l_a)(l_k - l_b).
void lagrangeCoeffs(const long double l[3], Cx f[3]) {
  f[0] = f[1] = f[2] = 0;
  for (int k = 0; k < 3; ++k) {
    const long double la = l[(k + 1) % 3], lb = l[(k + 2) % 3];
    const Cx e = std::polar(1.0L, l[k]) / ((l[k] - la) * (l[k] - lb));
    f[2] += e;
    f[1] -= e * (la + lb);
    f[0] += e * (la * lb);
  }
}

// No jump in any coefficient where the numerics change: on either side of
// each boundary f is the exact value of its (diagonal, exactly
// representable) matrix, and b does not move beyond the series' own
// truncation (across c1 = 0.004) or rounding.
TEST_F(StoutCoeffs, ContinuousAcrossRegimeBoundaries) {
  struct Edge {
    const char* what;
    long double c1, ratio, dc1, dratio;  // the point and the step across
    double btol;
  };
  const long double rw = std::cos(3 * std::asin(0.05L));  // |w| = 0.05 at c1 = 1
  const Edge edges[] = {
      {"c1 = 0.004", 0.004L, 0.6L, 1e-10L, 0, 1e-8},
      {"c1 = 0.004, c0 < 0", 0.004L, -0.2L, 1e-10L, 0, 1e-8},
      {"eps = 1e-3", 1.0L, 1 - 1e-3L, 0, 1e-10L, 1e-10},
      {"|w| = 0.05", 1.0L, rw, 0, 1e-10L, 1e-10},
  };
  for (const Edge& e : edges) {
    std::vector<M3> qs;
    long double eig[2][3];
    for (int side = 0; side < 2; ++side) {
      const long double sgn = side ? 1 : -1;
      const long double c1 = e.c1 * (1 + sgn * e.dc1);
      const long double ratio = e.ratio * (1 - sgn * e.dratio);
      const long double theta = std::acos(std::fabs(ratio));
      const long double u = std::sqrt(c1 / 3) * std::cos(theta / 3);
      const long double w = std::sqrt(c1) * std::sin(theta / 3);
      const long double s = ratio < 0 ? -1 : 1;
      eig[side][0] = double(s * 2 * u);
      eig[side][1] = double(s * (-u + w));
      eig[side][2] = double(s * (-u - w));
      M3 q = zeroM();
      for (int k = 0; k < 3; ++k) q(k, k) = eig[side][k];
      qs.push_back(q);
    }
    const std::vector<Coeffs> r = coefficients(qs);
    for (int side = 0; side < 2; ++side) {
      Cx f[3];
      lagrangeCoeffs(eig[side], f);
      for (int j = 0; j < 3; ++j)
        EXPECT_LE(double(std::abs(r[side].f[j] - f[j])), 1e-14) << e.what << " side " << side
                                                                << " f" << j;
    }
    for (int j = 0; j < 3; ++j) {
      const double bscale = double(std::max(std::abs(r[0].b1[j]), std::abs(r[0].b2[j])));
      EXPECT_LE(double(std::abs(r[0].b1[j] - r[1].b1[j])), e.btol * bscale) << e.what << " b1_" << j;
      EXPECT_LE(double(std::abs(r[0].b2[j] - r[1].b2[j])), e.btol * bscale) << e.what << " b2_" << j;
    }
  }
}

// Q and -Q: f0, f2 and b1_0, b1_2, b2_1 conjugate, the others minus the
// conjugate, exactly (c0 changes sign exactly, c1 not at all).
TEST_F(StoutCoeffs, NegatedMatrixConjugatesTheCoefficients) {
  std::vector<M3> qs;
  std::mt19937_64 g(8);
  for (const Point& p : kPoints) {
    const M3 q = qFromInvariants(g, p.c1, p.ratio);
    M3 qd;  // rounded to doubles first, so that -q is exact
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) qd(i, j) = Cx(double(q(i, j).real()), double(q(i, j).imag()));
    qs.push_back(qd);
    qs.push_back(Cx(-1) * qd);
  }
  const std::vector<Coeffs> r = coefficients(qs);
  for (size_t k = 0; k < qs.size(); k += 2) {
    const Coeffs &a = r[k], &b = r[k + 1];
    EXPECT_EQ(b.f[0], std::conj(a.f[0])) << k;
    EXPECT_EQ(b.f[1], -std::conj(a.f[1])) << k;
    EXPECT_EQ(b.f[2], std::conj(a.f[2])) << k;
    EXPECT_EQ(b.b1[0], std::conj(a.b1[0])) << k;
    EXPECT_EQ(b.b1[1], -std::conj(a.b1[1])) << k;
    EXPECT_EQ(b.b1[2], std::conj(a.b1[2])) << k;
    EXPECT_EQ(b.b2[0], -std::conj(a.b2[0])) << k;
    EXPECT_EQ(b.b2[1], std::conj(a.b2[1])) << k;
    EXPECT_EQ(b.b2[2], -std::conj(a.b2[2])) << k;
  }
}

TEST_F(StoutCoeffs, WithoutDerivativesTheirArraysAreKept) {
  LatticeColorMatrix Q = ZAM::zero, QQ = ZAM::zero;
  multi1d<LatticeComplex> f, b1(2), b2;
  b1[0] = 3.0;
  b1[1] = 4.0;
  Veltra::Stouting::getFsAndBs(Q, QQ, f, b1, b2, false);
  EXPECT_EQ(f.size(), 3);
  ASSERT_EQ(b1.size(), 2);
  EXPECT_EQ(b2.size(), 0);
  EXPECT_EQ(siteValue(b1[0], 0), Cx(3));
  EXPECT_EQ(siteValue(b1[1], 0), Cx(4));
  EXPECT_GT(Veltra::StoutLinkTimings::getFunctionsTime(), 0.0);
  EXPECT_EQ(Veltra::StoutLinkTimings::getSmearingTime(), 0.0);
  EXPECT_EQ(Veltra::StoutLinkTimings::getForceTime(), 0.0);
}

}  // namespace
