// Gram-Schmidt projection on a 4^4 lattice, on 1, 2 and 4 processes:
// projecting an orthonormal set out leaves a field orthogonal to it and
// equal to psi minus its components; the coefficients of a set that is not
// orthonormal are sequential; only the subset's sites change; the counts;
// the five-dimensional forms against the four-dimensional one and against
// their own orthogonality.
#include <gtest/gtest.h>

#include <vector>

#include "reference_dslash_test_util.h"
#include "util/ferm/gramschm.h"

using namespace linoptest;
using Veltra::GramSchm;
using Veltra::GramSchmArray;
using ZAM::LatticeFermion;
using ZAM::multi1d;
using ZAM::multi2d;

namespace {

struct Lattice4 : public ::testing::Test {
  Lattice4() { gaugetest::ensureLayout(4, 4, 4, 4); }
};

// n orthonormal fields on s (each built from a random field by projecting
// the ones before it out and normalising on s).
multi1d<LatticeFermion> orthonormal(int n, unsigned seed, const ZAM::OrderedSubset& s = ZAM::all) {
  multi1d<LatticeFermion> v(n);
  for (int j = 0; j < n; ++j) {
    v[j] = randomFermion(seed + j);
    for (int pass = 0; pass < 2; ++pass) GramSchm(v[j], v, j, s);
    const ZAM::Real f(1.0 / norm(v[j], s));
    v[j][s] *= f;
  }
  return v;
}

typedef Lattice4 GramSchmTest;

TEST_F(GramSchmTest, OrthonormalSetIsProjectedOut) {
  const multi1d<LatticeFermion> v = orthonormal(4, 30);
  for (int j = 0; j < 4; ++j)
    for (int l = 0; l < 4; ++l) EXPECT_NEAR(std::abs(inner(v[j], v[l]) - Cd(j == l)), 0, 1e-14);
  const LatticeFermion psi = randomFermion(40);
  LatticeFermion x = psi;
  GramSchm(x, v, ZAM::all);
  // psi minus its components, formed here from the unprojected psi.
  LatticeFermion expected = psi;
  for (int j = 0; j < 4; ++j) {
    const ZAM::Complex c = ZAM::innerProduct(v[j], psi);
    expected -= c * v[j];
  }
  EXPECT_LE(maxDiff(x, expected), 1e-13);
  for (int j = 0; j < 4; ++j) EXPECT_LE(std::abs(inner(v[j], x)), 1e-12 * norm(psi));
  // Already orthogonal: unchanged up to rounding.
  LatticeFermion y = x;
  GramSchm(y, v, ZAM::all);
  EXPECT_LE(maxDiff(x, y), 1e-14);
}

// With a set that is not orthonormal each coefficient is taken with the
// target as reduced by the vectors before it.
TEST_F(GramSchmTest, CoefficientsAreSequential) {
  multi1d<LatticeFermion> v(2);
  v[0] = randomFermion(50);
  v[1] = randomFermion(51);
  const LatticeFermion psi = randomFermion(52);
  LatticeFermion x = psi;
  GramSchm(x, v, ZAM::all);
  LatticeFermion step = psi;
  const ZAM::Complex c0 = ZAM::innerProduct(v[0], step);
  step -= c0 * v[0];
  const ZAM::Complex c1 = ZAM::innerProduct(v[1], step);
  step -= c1 * v[1];
  EXPECT_LE(maxDiff(x, step), 1e-12);
  // The other order gives another field.
  multi1d<LatticeFermion> w(2);
  w[0] = v[1];
  w[1] = v[0];
  LatticeFermion z = psi;
  GramSchm(z, w, ZAM::all);
  EXPECT_GT(maxDiff(x, z), 1e-3);
}

// Only the sites of the subset change; a normalised vector projected out
// of itself is zero there.
TEST_F(GramSchmTest, WorksOnTheSubsetOnly) {
  const ZAM::OrderedSubset& odd = ZAM::rb[1];
  const multi1d<LatticeFermion> v = orthonormal(1, 60, odd);
  LatticeFermion x = v[0];
  GramSchm(x, v[0], odd);
  EXPECT_LE(maxAbs(x, odd), 1e-14);
  EXPECT_TRUE(sameSites(x, v[0], ZAM::rb[0]));
}

TEST_F(GramSchmTest, Counts) {
  const multi1d<LatticeFermion> v = orthonormal(3, 70);
  const LatticeFermion psi = randomFermion(71);
  for (int N : {0, -2}) {
    LatticeFermion x = psi;
    GramSchm(x, v, N, ZAM::all);
    EXPECT_TRUE(sameSites(x, psi, ZAM::all)) << N;
  }
  // N = 2 projects v[0], v[1] and leaves the component along v[2].
  LatticeFermion x = psi;
  GramSchm(x, v, 2, ZAM::all);
  EXPECT_LE(std::abs(inner(v[1], x)), 1e-12 * norm(psi));
  EXPECT_LE(std::abs(inner(v[2], x) - inner(v[2], psi)), 1e-12 * norm(psi));
  // Several targets: the first n_targets only.
  multi1d<LatticeFermion> t(3);
  for (int i = 0; i < 3; ++i) t[i] = randomFermion(80 + i);
  const multi1d<LatticeFermion> before = t;
  GramSchm(t, 2, v, 3, ZAM::all);
  for (int i = 0; i < 2; ++i) {
    LatticeFermion one = before[i];
    GramSchm(one, v, ZAM::all);
    EXPECT_TRUE(sameSites(t[i], one, ZAM::all)) << i;
  }
  EXPECT_TRUE(sameSites(t[2], before[2], ZAM::all));
  multi1d<LatticeFermion> all = before;
  GramSchm(all, v, ZAM::all);
  EXPECT_TRUE(sameSites(all[2], [&] {
    LatticeFermion one = before[2];
    GramSchm(one, v, ZAM::all);
    return one;
  }(), ZAM::all));
}

// A five-dimensional vector of one slice is the four-dimensional form; with
// three slices the result is orthogonal in the inner product summed over
// the slices.
TEST_F(GramSchmTest, FiveDimensionalForms) {
  const multi1d<LatticeFermion> v = orthonormal(2, 90);
  const LatticeFermion psi = randomFermion(91);
  multi2d<LatticeFermion> rows(2, 1);
  rows(0, 0) = v[0];
  rows(1, 0) = v[1];
  multi1d<LatticeFermion> five(1);
  five[0] = psi;
  GramSchmArray(five, rows, ZAM::all);
  LatticeFermion four = psi;
  GramSchm(four, v, ZAM::all);
  EXPECT_TRUE(sameSites(five[0], four, ZAM::all));

  const int n5 = 3;
  multi2d<LatticeFermion> vec(2, n5), tgt(2, n5);
  for (int j = 0; j < 2; ++j) {
    double nn = 0;
    for (int n = 0; n < n5; ++n) {
      vec(j, n) = randomFermion(100 + 10 * j + n);
      tgt(j, n) = randomFermion(200 + 10 * j + n);
    }
    // Orthonormalise row 1 against row 0 in the summed product.
    if (j == 1) {
      Cd c = 0;
      for (int n = 0; n < n5; ++n) c += inner(vec(0, n), vec(1, n));
      const ZAM::Complex zc = ZAM::cmplx(ZAM::Real(c.real()), ZAM::Real(c.imag()));
      for (int n = 0; n < n5; ++n) vec(1, n) -= zc * vec(0, n);
    }
    for (int n = 0; n < n5; ++n) nn += norm(vec(j, n)) * norm(vec(j, n));
    const ZAM::Real f(1.0 / std::sqrt(nn));
    for (int n = 0; n < n5; ++n) vec(j, n) *= f;
  }
  multi2d<LatticeFermion> both = tgt;
  GramSchmArray(both, vec, ZAM::all);
  for (int t = 0; t < 2; ++t)
    for (int j = 0; j < 2; ++j) {
      Cd c = 0;
      for (int n = 0; n < n5; ++n) c += inner(vec(j, n), both(t, n));
      EXPECT_LE(std::abs(c), 1e-12) << t << " " << j;
    }
  // The row form on one target is the same as the two-dimensional form.
  multi1d<LatticeFermion> row(n5);
  for (int n = 0; n < n5; ++n) row[n] = tgt(1, n);
  GramSchmArray(row, vec, ZAM::all);
  for (int n = 0; n < n5; ++n) EXPECT_TRUE(sameSites(row[n], both(1, n), ZAM::all)) << n;
  // N = 0 leaves the targets alone.
  multi2d<LatticeFermion> none = tgt;
  GramSchmArray(none, vec, 0, ZAM::all);
  for (int n = 0; n < n5; ++n) EXPECT_TRUE(sameSites(none(0, n), tgt(0, n), ZAM::all));
}

}  // namespace
