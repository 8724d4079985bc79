// The displacement operation on a 4^3 x 8 lattice, on 1 and 4 processes:
// plain shifts on unit links, undone by the opposite displacement, for all
// five field types; the product of the links of the path; gauge covariance.
#include <gtest/gtest.h>

#include <cmath>

#include "meas/smear/displacement.h"
#include "quark_smearing_test_util.h"
#include "quark_test_util.h"

using namespace quarksmeartest;

namespace {

// On unit links a displacement by k is the plain periodic shift by k, also
// beyond the extent; on SU(3) links +k then -k gives the field back.
template <class F>
void expectShiftsAndInverse(unsigned seed) {
  const F chi = randomField<F>(seed);
  const Gauge one = unitGauge();
  const Gauge u = gaugeFrom(seed + 100, randomSU3);
  for (int dir = 0; dir < ZAM::Nd; ++dir) {
    for (int k : {1, 3, -2, 9}) {
      F plain(chi);
      for (int n = 0; n < std::abs(k); ++n)
        plain = ZAM::shift(plain, k > 0 ? ZAM::FORWARD : ZAM::BACKWARD, dir);
      EXPECT_TRUE(sameBitsField(displaced(one, chi, k, dir), plain)) << dir << " " << k;
      EXPECT_LE(maxDiff(displaced(u, displaced(u, chi, k, dir), -k, dir), chi), 1e-13)
          << dir << " " << k;
    }
    EXPECT_TRUE(sameBitsField(displaced(u, chi, 0, dir), chi));
  }
}

TEST_F(QuarkSmearingTest, DisplacementIsAShiftOnUnitLinksAndUndoneByItsOpposite) {
  expectShiftsAndInverse<LatticeFermion>(1);
  expectShiftsAndInverse<LatticeColorVector>(2);
  expectShiftsAndInverse<LatticePropagator>(3);
  expectShiftsAndInverse<LatticeStaggeredFermion>(4);
  expectShiftsAndInverse<LatticeStaggeredPropagator>(5);
}

// Two steps forward: chi(n) = u(n) u(n + e) chi_old(n + 2e), written out
// with the links and the field moved separately.
TEST_F(QuarkSmearingTest, DisplacementMultipliesTheLinksOfThePath) {
  const Gauge u = gaugeFrom(11, randomSU3);
  const LatticeFermion chi = randomField<LatticeFermion>(12);
  for (int dir = 0; dir < ZAM::Nd; ++dir) {
    const ZAM::LatticeColorMatrix next = ZAM::shift(u[dir], ZAM::FORWARD, dir);
    const LatticeFermion far = ZAM::shift(ZAM::shift(chi, ZAM::FORWARD, dir), ZAM::FORWARD, dir);
    const LatticeFermion want = u[dir] * (next * far);
    EXPECT_LE(maxDiff(displaced(u, chi, 2, dir), want), 1e-14) << dir;
    const ZAM::LatticeColorMatrix back = ZAM::shift(u[dir], ZAM::BACKWARD, dir);
    const LatticeFermion behind = ZAM::shift(chi, ZAM::BACKWARD, dir);
    const LatticeFermion want_back = adj(back) * behind;
    EXPECT_LE(maxDiff(displaced(u, chi, -1, dir), want_back), 1e-14) << dir;
  }
}

// D[u^g](g chi) = g D[u](chi), for both signs.
TEST_F(QuarkSmearingTest, DisplacementIsGaugeCovariant) {
  const Gauge u = gaugeFrom(21, randomSU3);
  const ZAM::LatticeColorMatrix g = randomGaugeTransformation(22);
  const Gauge ug = gaugeTransformed(u, g);
  const LatticePropagator chi = randomField<LatticePropagator>(23);
  for (int k : {2, -3})
    EXPECT_LE(relDiff(displaced(ug, gaugeTransformed(chi, g), k, 1),
                      gaugeTransformed(displaced(u, chi, k, 1), g)),
              1e-13)
        << k;
}

}  // namespace
