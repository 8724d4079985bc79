// Eigenpairs of H = gamma5 M from those of M^dag M = H^2 on the 2^4 weak
// field, on 1, 2 and 4 processes: after the Kalkreuter-Simma solve of
// M^dag M, the conversion gives the 8 eigenvalues of H of smallest
// magnitude of a dense diagonalisation of H, all valid, with orthonormal
// vectors that meet the tolerance; for one vector the eigenvalue is
// <v, H v> and the vector is kept; the validity tests and the entries past
// n_eig.
#include <gtest/gtest.h>

#include "eig_test_util.h"
#include "meas/eig/eig_spec.h"
#include "meas/eig/mmev_to_mev.h"

using namespace eigtest;
using ZAM::multi1d;
using ZAM::Real;

namespace {

struct FixMMev : public ::testing::Test {
  FixMMev() { gaugetest::ensureLayout(2, 2, 2, 2); }
};

const double kRsd = 1e-8;

// The 8 lowest eigenpairs of M^dag M (and 2 dummy vectors, eigenvalue 1).
void lowestOfMdagM(const Wilson& w, multi1d<Real>& lambda, multi1d<ZAM::LatticeFermion>& psi) {
  lambda.resize(10);
  for (int i = 0; i < 10; ++i) lambda[i] = Real(1.0);
  psi = noise(10, 900);
  int n_cg = 0, n_KS = 0, n_jacob = 0;
  ZAM::XMLBufferWriter xml;
  Veltra::EigSpecRitzKS(*w.MdagM, lambda, psi, 8, 2, 10, 1, 50, 100, Real(0.1), 5000, Real(kRsd),
                        Real(kRsd), Real(1e-12), true, n_cg, n_KS, n_jacob, xml);
}

TEST_F(FixMMev, GivesTheEigenpairsOfHOfSmallestMagnitude) {
  const Wilson w(-0.3);
  std::vector<double> dense = spectrumOfH(w);
  std::sort(dense.begin(), dense.end(),
            [](double a, double b) { return std::fabs(a) < std::fabs(b); });
  multi1d<Real> lambda;
  multi1d<ZAM::LatticeFermion> psi;
  lowestOfMdagM(w, lambda, psi);
  multi1d<bool> valid;
  int n_valid = -1, n_jacob = -1;
  Veltra::fixMMev2Mev(*w.H, lambda, psi, 8, Real(kRsd), Real(kRsd), Real(1e-12), valid, n_valid,
                      n_jacob);
  ASSERT_EQ(valid.size(), 8);
  EXPECT_EQ(n_valid, 8);
  EXPECT_GE(n_jacob, 1);
  for (int i = 0; i < 8; ++i) {
    const double l = value(lambda[i]);
    EXPECT_TRUE(valid[i]) << i;
    EXPECT_NEAR(l, dense[i], kRsd * std::fabs(l)) << i;
    // The tolerance asked of the squared operator: its residual bounds that
    // of H, whose components outside the span are not enlarged by H here
    // (every other |eigenvalue| of H exceeds 1).
    EXPECT_LE(residual(*w.H, psi[i], l), kRsd * std::max(1.0, l * l)) << i;
    if (i > 0) {
      EXPECT_LE(std::fabs(value(lambda[i - 1])), std::fabs(l));
    }
    for (int j = 0; j <= i; ++j)
      EXPECT_NEAR(std::abs(linoptest::inner(psi[i], psi[j]) - Cd(i == j)), 0, 1e-10);
  }
  EXPECT_EQ(value(lambda[8]), 1.0);
  EXPECT_EQ(value(lambda[9]), 1.0);
}

// One vector: lambda becomes <v, H v>, the vector is kept, and validity
// compares the square with the given eigenvalue of H^2.
TEST_F(FixMMev, OneVectorIsCheckedAgainstTheGivenSquare) {
  const Wilson w(-0.3);
  multi1d<Real> lambda;
  multi1d<ZAM::LatticeFermion> psi;
  lowestOfMdagM(w, lambda, psi);
  multi1d<ZAM::LatticeFermion> one(1);
  one[0] = psi[0];
  const double square = value(lambda[0]);
  const LatticeFermion before = one[0];
  struct Case {
    double given;
    bool valid;
  } cases[] = {{square, true}, {square * (1 + 1e-6), false}, {square + 0.5e-8, true}};
  for (const Case& c : cases) {
    multi1d<Real> l(1);
    l[0] = Real(c.given);
    multi1d<bool> valid;
    int n_valid = -1, n_jacob = -5;
    Veltra::fixMMev2Mev(*w.H, l, one, 1, Real(kRsd), Real(kRsd), Real(1e-12), valid, n_valid,
                        n_jacob);
    EXPECT_EQ(valid[0], c.valid) << c.given;
    EXPECT_EQ(n_valid, c.valid ? 1 : 0);
    EXPECT_EQ(n_jacob, -5);
    EXPECT_NEAR(value(l[0]) * value(l[0]), square, 1e-7);
    EXPECT_TRUE(linoptest::sameSites(one[0], before, ZAM::all));
  }
}

}  // namespace
