// The taste-singlet staggered pseudoscalar on a 4^3 x 8 lattice, on 1, 2
// and 4 processes: against the sums of beta0 beta1 beta2 beta3 tr[G_a(x +
// (1,1,1,1))^+ G_b(x)] done site by site, gauge invariance with the
// symmetric covariant shift, its row sized by the lattice, and the
// eight-corner form that computes nothing.
#include <sstream>

#include "meas/hadron/staggered_pion_singlet_s.h"
#include "stag_corr_test_util.h"

namespace {

using namespace stagcorrtest;

struct PionSinglet : Lattice, ::testing::Test {
  Gauge u = statestest::randomGauge(121);
  SP Ga = gaugetest::randomField<SP>(122), Gb = gaugetest::randomField<SP>(123);
};

TEST_F(PionSinglet, PlainShiftGivesTheFourLinkTraceSums) {
  Veltra::staggered_pion_singlet s(8, u, Veltra::NON_GAUGE_INVAR);
  s.compute(Ga, Gb, 3);
  const Sites A = gatherProp(Ga), B = gatherProp(Gb);
  const Rows ref = {sliceSums([&](int x) {
    int y = x;
    for (int mu = 0; mu < 4; ++mu) y = neighbour(y, mu, 1);
    const int sign = betaOf(x, 0) * betaOf(x, 1) * betaOf(x, 2) * betaOf(x, 3);
    return Cx(sign) * gaugetest::tr(gaugetest::dag(A[y]) * B[x]);
  })};
  EXPECT_LE(relDistance(rowsOf(s.table()), ref), 1e-13);
  EXPECT_EQ(s.rowNames()[0], "gamma5_CROSS_one");
}

TEST_F(PionSinglet, SymmetricCovariantShiftIsGaugeInvariant) {
  const ZAM::LatticeColorMatrix g = gaugetest::randomGaugeTransformation(124);
  const Gauge ug = gaugetest::gaugeTransformed(u, g);
  Veltra::staggered_pion_singlet a(8, u, Veltra::SYM_GAUGE_INVAR),
      b(8, ug, Veltra::SYM_GAUGE_INVAR);
  a.compute(Ga, Gb, 3);
  b.compute(transformedAtOrigin(Ga, g), transformedAtOrigin(Gb, g), 3);
  EXPECT_LE(relDistance(rowsOf(a.table()), rowsOf(b.table())), 1e-12);
}

TEST_F(PionSinglet, RowHasTheLatticeTimeExtentAndTheCornerFormComputesNothing) {
  Veltra::staggered_pion_singlet s(3, u, Veltra::SYM_NON_GAUGE_INVAR);
  s.compute(Ga, Gb, 3);
  EXPECT_EQ(s.table().size1(), 8);
  EXPECT_EQ(s.table().size2(), 1);
  const Rows before = rowsOf(s.table());
  ZAM::multi1d<SP> corners = randomCorners(125);
  Veltra::staggered_hadron_corr& base = s;
  base.compute(corners, 3);
  EXPECT_EQ(rowsOf(s.table()), before);
}

}  // namespace
