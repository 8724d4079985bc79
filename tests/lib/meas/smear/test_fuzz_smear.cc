// Fuzzing on a 4^3 x 8 lattice, on 1 and 4 processes: the count of its
// terms (length 0), the six spatial neighbours of a point source on unit
// links, the sum of displacements written out by hand, and gauge
// covariance, for the four field types.
#include <gtest/gtest.h>

#include "meas/smear/displacement.h"
#include "meas/smear/fuzz_smear.h"
#include "quark_smearing_test_util.h"
#include "quark_test_util.h"

using namespace quarksmeartest;

namespace {

template <class F>
F fuzzed(const Gauge& u, const F& psi, int length, int j_decay) {
  F out = gaugetest::randomField<F>(99);  // overwritten whole
  Veltra::fuzz_smear(u, psi, out, length, j_decay);
  return out;
}

// Length 0: every displacement is psi itself; six terms with a time
// direction left out, eight with none.
template <class F>
void expectTermCount(unsigned seed) {
  const F psi = gaugetest::randomField<F>(seed);
  const Gauge u = gaugetest::gaugeFrom(seed + 1, gaugetest::randomSU3);
  const F six = 6.0 * psi;
  const F eight = 8.0 * psi;
  for (int j_decay = 0; j_decay < ZAM::Nd; ++j_decay)
    EXPECT_LE(maxDiff(fuzzed(u, psi, 0, j_decay), six), 1e-13) << j_decay;
  EXPECT_LE(maxDiff(fuzzed(u, psi, 0, 4), eight), 1e-13);
  EXPECT_LE(maxDiff(fuzzed(u, psi, 0, -1), eight), 1e-13);
}

TEST_F(QuarkSmearingTest, FuzzingOfLengthZeroCountsItsTerms) {
  expectTermCount<LatticeStaggeredFermion>(1);
  expectTermCount<LatticeFermion>(2);
  expectTermCount<LatticeColorVector>(3);
  expectTermCount<LatticePropagator>(4);
}

// On unit links a point at x0 fuzzed with length 1 and time left out sits
// exactly on the six spatial neighbours of x0, each with the point's value.
TEST_F(QuarkSmearingTest, FuzzedPointOnUnitLinksSitsOnTheSixSpatialNeighbours) {
  const std::vector<int> x0 = {1, 2, 3, 5};
  LatticeStaggeredFermion point = ZAM::zero;
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i)
    if (quarktest::atSite(i, x0)) gaugetest::wordsAt(point, i)[2] = 1.0;  // colour 1, real
  const LatticeStaggeredFermion f = fuzzed(quarktest::unitGauge(), point, 1, 3);
  const auto neighbour = [&](const std::vector<int>& x) {
    int off = 0;
    for (int mu = 0; mu < 3; ++mu) {
      const int d = (x[mu] - x0[mu] + 4) % 4;
      if (d == 1 || d == 3) ++off;
      else if (d != 0) return false;
    }
    return off == 1 && x[3] == x0[3];
  };
  EXPECT_TRUE(quarktest::everyWord(f, [&](const std::vector<int>& x, int k, double w) {
    return w == ((neighbour(x) && k == 2) ? 1.0 : 0.0);
  }));
}

// The sum of the six displacements by +-2 along x, y and z, written out,
// for a time direction other than 3 too (then z, t and x, y are summed).
TEST_F(QuarkSmearingTest, FuzzingSumsTheDisplacementsOfTheOtherDirections) {
  const Gauge u = gaugetest::gaugeFrom(21, gaugetest::randomSU3);
  const LatticeFermion psi = gaugetest::randomField<LatticeFermion>(22);
  for (int j_decay : {3, 1}) {
    LatticeFermion want = ZAM::zero;
    for (int mu = 0; mu < ZAM::Nd; ++mu) {
      if (mu == j_decay) continue;
      want += displaced(u, psi, 2, mu);
      want += displaced(u, psi, -2, mu);
    }
    EXPECT_LE(maxDiff(fuzzed(u, psi, 2, j_decay), want), 1e-13) << j_decay;
  }
}

// Gauge covariance: fuzzing g psi with the transformed links gives g times
// the fuzzed psi.
template <class F>
void expectCovariant(unsigned seed) {
  const Gauge u = gaugetest::gaugeFrom(seed, gaugetest::randomSU3);
  const ZAM::LatticeColorMatrix g = gaugetest::randomGaugeTransformation(seed + 1);
  const Gauge v = gaugetest::gaugeTransformed(u, g);
  const F psi = gaugetest::randomField<F>(seed + 2);
  const F lhs = fuzzed(v, gaugetest::gaugeTransformed(psi, g), 2, 3);
  const F rhs = gaugetest::gaugeTransformed(fuzzed(u, psi, 2, 3), g);
  EXPECT_LE(maxDiff(lhs, rhs), 1e-12);
}

TEST_F(QuarkSmearingTest, FuzzingIsGaugeCovariant) {
  expectCovariant<LatticeStaggeredFermion>(31);
  expectCovariant<LatticeFermion>(41);
  expectCovariant<LatticeColorVector>(51);
  expectCovariant<LatticePropagator>(61);
}

}  // namespace
