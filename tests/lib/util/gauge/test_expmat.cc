// The exponentials of colour matrices against a long-double reference
// (scaling and squaring of a 30-term series), site by site on one process:
// each site holds one case of a table that visits every branch and switch
// point of the closed form (c1 around 1e-4, |w| around 0.05, c0 of either
// sign, two equal eigenvalues) and sizes up to c1 = 20.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gauge_test_util.h"
#include "util/gauge/expmat.h"

using namespace gaugetest;
using ZAM::LatticeColorMatrix;

namespace {

// Q traceless hermitian with eigenvalues 2u, -u + w, -u - w (times sign),
// rotated by a random unitary; A = iQ. Then c1 = 3u^2 + w^2 and c0 has the
// sign of `sign` (for 0 <= w <= 3u).
M3 antihermitian(std::mt19937_64& g, long double u, long double w, int sign) {
  const M3 V = randomUnitary(g);
  const M3 Q = hermitianWithEigenvalues(V, sign * 2 * u, sign * (-u + w));
  return Cx(0, 1) * Q;
}
// A traceless antihermitian matrix scaled so that c1 = tr(Q^2)/2 = c1.
M3 withC1(std::mt19937_64& g, long double c1) {
  const M3 x = randomMatrix(g);
  M3 q = Cx(0.5L) * (x + dag(x));
  q = q - Cx(tr(q).real() / 3) * unitM();
  const long double c = 0.5L * tr(q * q).real();
  return Cx(0, std::sqrt(c1 / c)) * q;
}

struct Case {
  const char* what;
  std::function<M3(std::mt19937_64&)> make;
  long double c1;  // roughly, to choose the series comparisons
};

std::vector<Case> cases() {
  const long double s1 = std::sqrt(1e-4L / 3);
  std::vector<Case> c = {
      {"zero", [](std::mt19937_64&) { return zeroM(); }, 0},
      {"c1 just below 1e-4", [=](std::mt19937_64& g) { return antihermitian(g, s1 * 0.9999L, 0, 1); }, 1e-4L},
      {"c1 just above 1e-4", [=](std::mt19937_64& g) { return antihermitian(g, s1 * 1.0001L, 0, 1); }, 1e-4L},
      {"c1 1e-4, w > 0", [=](std::mt19937_64& g) { return antihermitian(g, s1 * 0.9L, s1, -1); }, 1e-4L},
      {"|w| just below 0.05", [](std::mt19937_64& g) { return antihermitian(g, 0.3L, 0.0499999L, 1); }, 0.3L},
      {"|w| just above 0.05", [](std::mt19937_64& g) { return antihermitian(g, 0.3L, 0.0500001L, 1); }, 0.3L},
      {"c0 < 0, |w| below 0.05", [](std::mt19937_64& g) { return antihermitian(g, 0.3L, 0.0499999L, -1); }, 0.3L},
      {"c0 < 0, large w", [](std::mt19937_64& g) { return antihermitian(g, 0.4L, 0.9L, -1); }, 0.3L},
      {"two equal eigenvalues", [](std::mt19937_64& g) {
         return antihermitian(g, std::uniform_real_distribution<double>(0.01, 1.2)(g), 0, 1); }, 4.4L},
      {"two equal eigenvalues, c0 < 0", [](std::mt19937_64& g) {
         return antihermitian(g, std::uniform_real_distribution<double>(0.01, 1.2)(g), 0, -1); }, 4.4L},
      // Unrotated, |c0|/c0max rounds above 1 for about one u in five.
      {"two equal eigenvalues, diagonal", [](std::mt19937_64& g) {
         const long double u = std::uniform_real_distribution<double>(0.01, 1.0)(g);
         M3 a = zeroM();
         a(0, 0) = Cx(0, double(2 * u));
         a(1, 1) = Cx(0, double(-u));
         a(2, 2) = Cx(0, double(-u));
         return a; }, 3.0L},
      {"c1 = 0.1", [](std::mt19937_64& g) { return withC1(g, 0.1L); }, 0.1L},
      {"c1 = 1", [](std::mt19937_64& g) { return withC1(g, 1); }, 1},
      {"c1 = 5", [](std::mt19937_64& g) { return withC1(g, 5); }, 5},
      {"c1 = 20", [](std::mt19937_64& g) { return withC1(g, 20); }, 20},
  };
  return c;
}

class Exponentials : public ::testing::Test, public LayoutReady {
 protected:
  void SetUp() override {
    table = cases();
    nsites = ZAM::Layout::sitesOnNode();
    for (int i = 0; i < nsites; ++i) {
      std::mt19937_64 g(31 + i);
      put(A, i, table[size_t(i) % table.size()].make(g));
    }
  }
  const Case& caseOf(int i) const { return table[size_t(i) % table.size()]; }

  std::vector<Case> table;
  int nsites = 0;
  LatticeColorMatrix A;
};

TEST_F(Exponentials, ExactFormEqualsTheExponentialEverywhere) {
  LatticeColorMatrix e = A;
  Veltra::eesu3(e);
  for (int i = 0; i < nsites; ++i) {
    const M3 r = at(e, i);
    EXPECT_LE(double(dist(r, refExp(at(A, i)))), 1e-13) << caseOf(i).what;
    EXPECT_LE(double(su3Deviation(r)), 1e-13) << caseOf(i).what;
  }
}

TEST_F(Exponentials, ExactFormOfTheZeroMatrixIsExactlyOne) {
  LatticeColorMatrix z = ZAM::zero;
  Veltra::eesu3(z);
  for (int i = 0; i < nsites; ++i) EXPECT_EQ(double(dist(at(z, i), unitM())), 0.0);
}

// The branches meet without a visible step: on either side of each switch
// the result is the exponential to rounding.
TEST_F(Exponentials, ExactFormIsContinuousAcrossItsSwitches) {
  struct Pair {
    const char* what;
    long double u_lo, w_lo, u_hi, w_hi;
  };
  const long double s1 = std::sqrt(1e-4L / 3);
  const Pair pairs[] = {{"c1 = 1e-4", s1 * (1 - 1e-12L), 0, s1 * (1 + 1e-12L), 0},
                        {"c1 = 1e-4 with w", s1 * (1 - 1e-12L) * 0.9L, s1 * 0.3L,
                         s1 * (1 + 1e-12L) * 0.9L, s1 * 0.3L},
                        {"|w| = 0.05", 0.3L, 0.05L * (1 - 1e-12L), 0.3L, 0.05L * (1 + 1e-12L)}};
  for (const Pair& p : pairs) {
    LatticeColorMatrix lo, hi;
    for (int i = 0; i < nsites; ++i) {
      std::mt19937_64 g1(7 + i), g2(7 + i);
      put(lo, i, antihermitian(g1, p.u_lo, p.w_lo, 1));
      put(hi, i, antihermitian(g2, p.u_hi, p.w_hi, 1));
    }
    LatticeColorMatrix elo = lo, ehi = hi;
    Veltra::eesu3(elo);
    Veltra::eesu3(ehi);
    for (int i = 0; i < nsites; i += 7) {
      EXPECT_LE(double(dist(at(elo, i), refExp(at(lo, i)))), 2e-15) << p.what;
      EXPECT_LE(double(dist(at(ehi, i), refExp(at(hi, i)))), 2e-15) << p.what;
    }
  }
}

// expsu3 and expm12 are the series through A^12/12!: equal to it at every
// size, and to exp(A) where the truncation is below rounding (c1 <= 0.1).
TEST_F(Exponentials, SeriesFormsEqualTheTwelfthOrderSeries) {
  LatticeColorMatrix s = A, m = A;
  Veltra::expsu3(s, Veltra::REUNIT_PLAIN);
  Veltra::expm12(m);
  for (int i = 0; i < nsites; ++i) {
    const Case& c = caseOf(i);
    if (c.c1 > 5) continue;  // terms of size e^4: the comparison would test rounding
    const M3 ref = refSeries12(at(A, i));
    EXPECT_LE(double(dist(at(s, i), ref)), 1e-13) << c.what;
    EXPECT_LE(double(dist(at(m, i), ref)), 1e-13) << c.what;
    if (c.c1 <= 0.1L) {
      EXPECT_LE(double(dist(at(s, i), refExp(at(A, i)))), 1e-14) << c.what;
      EXPECT_LE(double(dist(at(m, i), refExp(at(A, i)))), 1e-14) << c.what;
    }
  }
  // expm12 holds for any matrix, not only antihermitian ones.
  LatticeColorMatrix g = fieldFrom(3, [](std::mt19937_64& r) { return randomMatrix(r, 0.5); });
  LatticeColorMatrix eg = g;
  Veltra::expm12(eg);
  for (int i = 0; i < nsites; i += 5)
    EXPECT_LE(double(dist(at(eg, i), refSeries12(at(g, i)))), 1e-13);
}

TEST_F(Exponentials, DispatcherUsesTheChosenMethod) {
  // Small matrices, where the series result lies within 1e-5 of SU(3):
  // EXPMAT_SERIES reunitarises it and never stops.
  LatticeColorMatrix small = fieldFrom(4, [](std::mt19937_64& g) { return withC1(g, 0.5); });
  LatticeColorMatrix exact = small, series = small, plain = small;
  Veltra::expmat(exact, Veltra::EXPMAT_EXACT);
  Veltra::expmat(series, Veltra::EXPMAT_SERIES);
  Veltra::expsu3(plain, Veltra::REUNIT_ABORT);  // no reunitarisation, no test
  for (int i = 0; i < nsites; ++i) {
    const M3 ref = refExp(at(small, i));
    EXPECT_LE(double(dist(at(exact, i), ref)), 1e-14);
    EXPECT_LE(double(su3Deviation(at(series, i))), 1e-14);
    EXPECT_LE(double(dist(at(series, i), ref)), 1e-8);  // truncation, then projection
    EXPECT_LE(double(dist(at(plain, i), refSeries12(at(small, i)))), 1e-14);
  }
  EXPECT_GT(Veltra::ExpMatEnv::getTime(), 0.0);
}

}  // namespace
