// The fused and blocked passes of the eigensolvers (meas/eig/eig_fused.h)
// on a 4^3 x 6 lattice (the odd sites span several site blocks on one
// process and a part of one on four), on 1, 2 and 4 processes, for every
// word-loop set the build and the processor have (portable, AVX2,
// AVX-512), each against the same steps written with the data-parallel
// layer's own expressions and reductions:
//  - projectSet of several targets against an orthonormal set is the
//    sequential Gram-Schmidt of each target, leaves them orthogonal to the
//    set and the other checkerboard untouched; the five-dimensional form
//    projects the slices together;
//  - innerProducts are the inner products, one by one;
//  - transformBasis is the linear combination of the vectors it names;
//  - ritzRotation and directionUpdate are their formulas, with the sums of
//    the new fields;
//  - every set gives the portable set's numbers to rounding.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "meas/eig/eig_fused.h"
#include "meas/eig/eig_loops.h"
#include "reference_dslash_test_util.h"
#include "simd_paths.h"
#include "util/ferm/gramschm.h"

using linoptest::Cd;
using linoptest::randomFermion;
using ZAM::LatticeFermion;
using ZAM::multi1d;
using ZAM::multi2d;
using ZAM::Real;
namespace ed = Veltra::eig_detail;

namespace {

const ZAM::OrderedSubset& odd() { return ZAM::rb[1]; }
const ZAM::OrderedSubset& even() { return ZAM::rb[0]; }

ZAM::Complex zc(Cd c) { return ZAM::cmplx(Real(c.real()), Real(c.imag())); }

// n fields orthonormal on the odd sites (sequential Gram-Schmidt twice).
multi1d<LatticeFermion> orthonormal(int n, unsigned seed) {
  multi1d<LatticeFermion> v(n);
  for (int j = 0; j < n; ++j) {
    v[j] = randomFermion(seed + j);
    for (int pass = 0; pass < 2; ++pass) Veltra::GramSchm(v[j], v, j, odd());
    v[j][odd()] *= Real(1.0 / linoptest::norm(v[j], odd()));
  }
  return v;
}

// |a - b| on the odd sites relative to |b| there.
double relDiff(const LatticeFermion& a, const LatticeFermion& b) {
  LatticeFermion d;
  d[odd()] = a - b;
  return linoptest::norm(d, odd()) / linoptest::norm(b, odd());
}

struct FusedPasses : public ::testing::TestWithParam<int> {
  FusedPasses() { gaugetest::ensureLayout(4, 4, 4, 6); }
  void SetUp() override {
    if (!ed::pathAvailable(GetParam())) GTEST_SKIP() << simd_paths::name(GetParam());
    ed::usePath(GetParam());
  }
  void TearDown() override { ed::usePath(simd_paths::kPortable); }
};

TEST_P(FusedPasses, ProjectionIsTheSequentialGramSchmidt) {
  const multi1d<LatticeFermion> set = orthonormal(7, 40);
  LatticeFermion x = randomFermion(1), y = randomFermion(2);
  const LatticeFermion x0 = x, y0 = y;
  ed::projectSet<LatticeFermion>({&x, &y}, set, 6, odd());
  for (const auto& c : {std::make_pair(&x, x0), std::make_pair(&y, y0)}) {
    LatticeFermion ref = c.second;
    Veltra::GramSchm(ref, set, 6, odd());
    EXPECT_LE(relDiff(*c.first, ref), 1e-14);
    for (int j = 0; j < 6; ++j) EXPECT_LE(std::abs(linoptest::inner(set[j], *c.first, odd())), 1e-13);
    // Vector 6 was not in the count: its component stays.
    EXPECT_NEAR(std::abs(linoptest::inner(set[6], *c.first, odd())),
                std::abs(linoptest::inner(set[6], c.second, odd())), 1e-12);
    EXPECT_TRUE(linoptest::sameSites(*c.first, c.second, even()));
  }
  // A count of 0 changes nothing.
  LatticeFermion z = x0;
  ed::projectSet<LatticeFermion>({&z}, set, 0, odd());
  EXPECT_TRUE(linoptest::sameSites(z, x0, ZAM::all));
}

TEST_P(FusedPasses, FiveDimensionalProjectionSumsOverTheSlices) {
  // Rows of two slices, orthonormal as five-dimensional vectors.
  const int n = 3;
  multi2d<LatticeFermion> set(n, 2);
  for (int j = 0; j < n; ++j) {
    multi1d<LatticeFermion> row(2);
    row[0] = randomFermion(60 + j);
    row[1] = randomFermion(70 + j);
    for (int pass = 0; pass < 2; ++pass) Veltra::GramSchmArray(row, set, j, odd());
    const double nn = std::sqrt(gaugetest::toDouble(ZAM::norm2(row, odd())));
    for (int k = 0; k < 2; ++k) {
      row[k][odd()] *= Real(1.0 / nn);
      set(j, k) = row[k];
    }
  }
  multi1d<LatticeFermion> x(2);
  x[0] = randomFermion(80);
  x[1] = randomFermion(81);
  multi1d<LatticeFermion> ref = x;
  Veltra::GramSchmArray(ref, set, n, odd());
  ed::projectSet<multi1d<LatticeFermion>>({&x}, set, n, odd());
  for (int k = 0; k < 2; ++k) EXPECT_LE(relDiff(x[k], ref[k]), 1e-14) << k;
}

TEST_P(FusedPasses, InnerProductsAndBasisChange) {
  const int n = 6;
  multi1d<LatticeFermion> set(n);
  for (int j = 0; j < n; ++j) set[j] = randomFermion(90 + j);
  const LatticeFermion x = randomFermion(99);
  std::vector<Cd> c(n);
  ed::innerProducts(c.data(), x, set, n, odd());
  for (int j = 0; j < n; ++j) {
    const Cd ref = linoptest::inner(set[j], x, odd());
    EXPECT_LE(std::abs(c[j] - ref), 1e-13 * std::abs(ref) + 1e-12) << j;
  }

  // An arbitrary complex matrix (no unitarity assumed) on the first 5.
  const int N = 5;
  std::vector<Cd> U(N * N);
  for (int j = 0; j < N; ++j)
    for (int k = 0; k < N; ++k) U[j + N * k] = Cd(0.3 * j - 0.7 * k + 0.1, std::sin(1.0 + j * k));
  multi1d<LatticeFermion> moved = set;
  ed::transformBasis(moved, N, U, odd());
  for (int k = 0; k < N; ++k) {
    LatticeFermion ref = ZAM::zero;
    for (int j = 0; j < N; ++j) ref[odd()] += zc(U[j + N * k]) * set[j];
    EXPECT_LE(relDiff(moved[k], ref), 1e-14) << k;
    EXPECT_TRUE(linoptest::sameSites(moved[k], set[k], even()));
  }
  EXPECT_TRUE(linoptest::sameSites(moved[N], set[N], ZAM::all));
}

TEST_P(FusedPasses, RitzStepsAreTheirFormulas) {
  LatticeFermion psi = randomFermion(1), Apsi = randomFermion(2), p = randomFermion(3),
                 Ap = randomFermion(4);
  const double c = 0.8, t = -0.35, mu = 1.7;
  LatticeFermion psiRef, ApsiRef, gRef;
  psiRef[odd()] = Real(t) * p + Real(c) * psi;
  ApsiRef[odd()] = Real(t) * Ap + Real(c) * Apsi;
  gRef[odd()] = ApsiRef - Real(mu) * psiRef;
  const LatticeFermion p0 = p, Ap0 = Ap;

  const std::vector<double> pq = ed::innerAndNorm(p, Ap, odd());
  EXPECT_NEAR(pq[0], gaugetest::toDouble(ZAM::innerProductReal(p, Ap, odd())),
              1e-13 * std::fabs(pq[0]));
  EXPECT_NEAR(pq[1], gaugetest::toDouble(ZAM::norm2(p, odd())), 1e-13 * pq[1]);

  const ed::RitzSums sums = ed::ritzRotation(psi, Apsi, p, Ap, c, t, mu, odd());
  EXPECT_LE(relDiff(psi, psiRef), 1e-14);
  EXPECT_LE(relDiff(Apsi, ApsiRef), 1e-14);
  EXPECT_LE(relDiff(Ap, gRef), 1e-14);
  EXPECT_TRUE(linoptest::sameSites(Ap, Ap0, even()));
  const double g2 = gaugetest::toDouble(ZAM::norm2(gRef, odd()));
  EXPECT_NEAR(sums.g2, g2, 1e-13 * g2);
  const Cd psi_p = linoptest::inner(psiRef, p0, odd());
  EXPECT_LE(std::abs(sums.psi_p - psi_p), 1e-13 * std::abs(psi_p));

  const Cd k(0.4, -1.1);
  const double beta = 0.6;
  LatticeFermion pRef;
  pRef[odd()] = Ap + Real(beta) * (p - zc(k) * psi);
  ed::directionUpdate(p, Ap, psi, beta, k, odd());
  EXPECT_LE(relDiff(p, pRef), 1e-14);
  EXPECT_TRUE(linoptest::sameSites(p, p0, even()));
}

TEST_P(FusedPasses, EverySetGivesThePortableNumbers) {
  const multi1d<LatticeFermion> set = orthonormal(5, 120);
  auto run = [&](int path) {
    ed::usePath(path);
    LatticeFermion x = randomFermion(7);
    ed::projectSet<LatticeFermion>({&x}, set, 5, odd());
    std::vector<Cd> c(5);
    ed::innerProducts(c.data(), randomFermion(8), set, 5, odd());
    return std::make_pair(x, c);
  };
  const auto portable = run(simd_paths::kPortable);
  const auto mine = run(GetParam());
  LatticeFermion d;
  d[odd()] = mine.first - portable.first;
  EXPECT_LE(linoptest::maxAbs(d, odd()), 1e-14);
  for (int j = 0; j < 5; ++j)
    EXPECT_LE(std::abs(mine.second[j] - portable.second[j]), 1e-14 * std::abs(portable.second[j]))
        << j;
}

INSTANTIATE_TEST_SUITE_P(Paths, FusedPasses,
                         ::testing::Values(simd_paths::kPortable, simd_paths::kAvx2,
                                           simd_paths::kAvx512),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return std::string(simd_paths::name(i.param));
                         });

}  // namespace
