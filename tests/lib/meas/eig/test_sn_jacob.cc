// Jacobi diagonalisation of a projected matrix with its vectors, on the
// 2^4 lattice on 1, 2 and 4 processes:
//  - the 2 x 2 case (1, 1) with coupling 1 gives (0, 2) in two sweeps and
//    the rotated vectors (psi_0 -+ psi_1)/sqrt(2); a diagonal input needs
//    one sweep and is only sorted by magnitude;
//  - a random Hermitian 6 x 6 matrix, taken as the operator in the span of
//    6 orthonormal fields: the eigenvalues of an independent dense solve,
//    and rotated vectors that are its eigenvectors and orthonormal;
//  - the five-dimensional form rotates every slice alike.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "eig_test_util.h"
#include "meas/eig/sn_jacob.h"
#include "util/ferm/gramschm.h"

using namespace eigtest;
using ZAM::multi1d;
using ZAM::Real;

namespace {

struct Jacobi : public ::testing::Test {
  Jacobi() { gaugetest::ensureLayout(2, 2, 2, 2); }
};

ZAM::Complex zc(Cd c) { return ZAM::cmplx(Real(c.real()), Real(c.imag())); }

multi1d<LatticeFermion> orthonormal(int n, unsigned seed) {
  multi1d<LatticeFermion> v = noise(n, seed);
  for (int j = 0; j < n; ++j) {
    for (int pass = 0; pass < 2; ++pass) Veltra::GramSchm(v[j], v, j, ZAM::all);
    v[j] *= Real(1.0 / linoptest::norm(v[j]));
  }
  return v;
}

std::string sweepLine(int n) { return "Jacobi converged after " + std::to_string(n) + " iters\n"; }

TEST_F(Jacobi, TwoByTwoRotatesOnceAndConvergesInTwoSweeps) {
  multi1d<LatticeFermion> psi = noise(2, 10);
  const multi1d<LatticeFermion> in = psi;
  multi1d<Real> lambda(2);
  lambda[0] = lambda[1] = Real(1.0);
  multi1d<ZAM::Complex> off(1);
  off[0] = zc(Cd(1, 0));
  ::testing::internal::CaptureStdout();
  const int sweeps = Veltra::SN_Jacob(psi, 2, lambda, off, Real(1e-8), 50, ZAM::all);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(sweeps, 2);
  if (ZAM::Layout::primaryNode()) {
    EXPECT_EQ(out, sweepLine(2));
  }
  EXPECT_NEAR(value(lambda[0]), 0.0, 1e-15);
  EXPECT_NEAR(value(lambda[1]), 2.0, 1e-15);
  EXPECT_EQ(std::abs(linoptest::cd(off[0])), 0.0);
  LatticeFermion minus = in[0], plus = in[0];
  minus -= in[1];
  plus += in[1];
  minus *= Real(1 / std::sqrt(2.0));
  plus *= Real(1 / std::sqrt(2.0));
  EXPECT_LE(linoptest::maxDiff(psi[0], minus), 1e-14);
  EXPECT_LE(linoptest::maxDiff(psi[1], plus), 1e-14);
}

TEST_F(Jacobi, DiagonalInputIsOnlySortedByMagnitude) {
  multi1d<LatticeFermion> psi = noise(3, 20);
  const multi1d<LatticeFermion> in = psi;
  multi1d<Real> lambda(3);
  lambda[0] = Real(-2.0);
  lambda[1] = Real(0.5);
  lambda[2] = Real(1.0);
  multi1d<ZAM::Complex> off(3);
  for (int k = 0; k < 3; ++k) off[k] = zc(Cd(0, 0));
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(Veltra::SN_Jacob(psi, 3, lambda, off, Real(1e-8), 50, ZAM::all), 1);
  const std::string out = ::testing::internal::GetCapturedStdout();
  if (ZAM::Layout::primaryNode()) {
    EXPECT_EQ(out, sweepLine(1));
  }
  const double want[3] = {0.5, 1.0, -2.0};
  const int from[3] = {1, 2, 0};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(value(lambda[k]), want[k]);
    EXPECT_TRUE(linoptest::sameSites(psi[k], in[from[k]], ZAM::all)) << k;
  }
}

// A random Hermitian matrix m as the operator sum_ij v_i m_ij v_j^dag.
TEST_F(Jacobi, RandomHermitianMatrixGivesItsEigenpairs) {
  const int n = 6;
  std::mt19937_64 g(5);
  std::normal_distribution<double> r(0.0, 1.0);
  Dense m(n, std::vector<Cd>(n));
  for (int p = 0; p < n; ++p) {
    m[p][p] = Cd(r(g), 0);
    for (int q = 0; q < p; ++q) {
      m[q][p] = Cd(r(g), r(g));
      m[p][q] = std::conj(m[q][p]);
    }
  }
  std::vector<double> dense = denseEigenvalues(m);
  std::sort(dense.begin(), dense.end(),
            [](double a, double b) { return std::fabs(a) < std::fabs(b); });
  const multi1d<LatticeFermion> v = orthonormal(n, 30);
  for (int n5 : {1, 2}) {
    multi1d<Real> lambda(n);
    multi1d<ZAM::Complex> off(n * (n - 1) / 2);
    for (int p = 0; p < n; ++p) {
      lambda[p] = Real(m[p][p].real());
      for (int q = 0; q < p; ++q) off[p * (p - 1) / 2 + q] = zc(m[q][p]);
    }
    // Five dimensions: slice 1 is slice 0 times 2i, so every slice rotates
    // alike and the vectors' coefficients are read from slice 0.
    multi1d<LatticeFermion> psi = v;
    ZAM::multi2d<LatticeFermion> rows(n, 2);
    if (n5 == 1) {
      Veltra::SN_Jacob(psi, n, lambda, off, Real(1e-14), 50, ZAM::all);
    } else {
      for (int k = 0; k < n; ++k) {
        rows(k, 0) = v[k];
        rows(k, 1) = zc(Cd(0, 2)) * v[k];
      }
      Veltra::SN_Jacob_Array(rows, n, lambda, off, Real(1e-14), 50, ZAM::all);
      for (int k = 0; k < n; ++k) {
        psi[k] = rows(k, 0);
        LatticeFermion back = zc(Cd(0, -0.5)) * rows(k, 1);
        EXPECT_LE(linoptest::maxDiff(back, psi[k]), 1e-13);
      }
    }
    for (int k = 0; k < n; ++k) {
      EXPECT_NEAR(value(lambda[k]), dense[k], 1e-12) << n5 << " " << k;
      std::vector<Cd> c(n);
      for (int i = 0; i < n; ++i) c[i] = linoptest::inner(v[i], psi[k]);
      for (int i = 0; i < n; ++i) {
        Cd mc = 0;
        for (int j = 0; j < n; ++j) mc += m[i][j] * c[j];
        EXPECT_NEAR(std::abs(mc - value(lambda[k]) * c[i]), 0, 1e-12) << n5 << " " << k;
      }
      for (int l = 0; l <= k; ++l)
        EXPECT_NEAR(std::abs(linoptest::inner(psi[k], psi[l]) - Cd(k == l)), 0, 1e-12);
    }
  }
}

}  // namespace
