// The sixteen staggered pion tastes on a 4^3 x 8 lattice, on 1, 2 and 4
// processes: every row against its time-slice sums done site by site in
// long double on the gathered fields, gauge invariance under a random SU(3)
// transformation with the covariant shifts, unit links make the covariant
// shifts plain, the row names, and the local row on the free field against
// the asqtad propagator computed in momentum space.
#include <cmath>
#include <sstream>

#include "meas/hadron/stag_prop_shifts_s.h"
#include "meas/hadron/staggered_pions_s.h"
#include "meas/sources/source_fillers.h"
#include "stag_corr_test_util.h"
#include "stag_free_field_test_util.h"
#include "util/ferm/transf.h"

namespace {

using namespace stagcorrtest;
using Veltra::Stag_shift_option;

const RefRow kPions[16] = {
    {"gamma5_CROSS_gamma5", {0, 0, 0, 0}, "+", 'L'},
    {"gamma5_CROSS_gamma0_gamma5", {1, 0, 0, 0}, "+b0", 'A'},
    {"gamma5_CROSS_gamma1_gamma5", {0, 1, 0, 0}, "+b1", 'A'},
    {"gamma5_CROSS_gamma2_gamma5", {0, 0, 1, 0}, "+b2", 'A'},
    {"gamma3_gamma5_CROSS_gamma3_gamma5", {0, 0, 0, 0}, "-a3", 'L'},
    {"gamma5_CROSS_gamma2_gamma3", {1, 1, 0, 0}, "-b0b1", 'B'},
    {"gamma5_CROSS_gamma1_gamma3", {1, 0, 1, 0}, "-b0b2", 'B'},
    {"gamma5_CROSS_gamma0_gamma3", {0, 1, 1, 0}, "-b1b2", 'B'},
    {"gamma3_gamma5_CROSS_gamma1_gamma2", {1, 0, 0, 0}, "-b0a3", 'B'},
    {"gamma3_gamma5_CROSS_gamma0_gamma2", {0, 1, 0, 0}, "-b1a3", 'B'},
    {"gamma3_gamma5_CROSS_gamma0_gamma1", {0, 0, 1, 0}, "-b2a3", 'B'},
    {"gamma5_CROSS_gamma3", {1, 1, 1, 0}, "-b0b1b2", 'B'},
    {"gamma3_gamma5_CROSS_gamma2", {1, 1, 0, 0}, "+b0b1a3", 'B'},
    {"gamma3_gamma5_CROSS_gamma1", {1, 0, 1, 0}, "+b0b2a3", 'B'},
    {"gamma3_gamma5_CROSS_gamma0", {0, 1, 1, 0}, "+b1b2a3", 'B'},
    {"gamma3_gamma5_CROSS_one", {1, 1, 1, 0}, "-a3b0b1b2", 'B'},
};

using StaggeredPions = CornerProps;

TEST_F(StaggeredPions, EveryRowIsItsTimeSliceSumsOfSignsAndTraces) {
  for (Stag_shift_option o : {Veltra::NON_GAUGE_INVAR, Veltra::SYM_GAUGE_INVAR})
    expectRowsAsStated<Veltra::staggered_pions>(kPions, 16, u, q, o, true);
}

TEST_F(StaggeredPions, CovariantShiftsMakeTheRowsGaugeInvariant) {
  for (Stag_shift_option o : {Veltra::GAUGE_INVAR, Veltra::SYM_GAUGE_INVAR})
    EXPECT_LE(gaugeVariation<Veltra::staggered_pions>(u, q, o, 93), 1e-12) << o;
  // The plain shifts are not invariant: the check can fail.
  EXPECT_GT(gaugeVariation<Veltra::staggered_pions>(u, q, Veltra::NON_GAUGE_INVAR, 93), 1e-3);
}

TEST_F(StaggeredPions, UnitLinksMakeTheCovariantRowsThePlainOnes) {
  const Gauge one = statestest::unitGauge();
  Veltra::staggered_pions plain(8, one, Veltra::NON_GAUGE_INVAR), cov(8, one, Veltra::GAUGE_INVAR);
  plain.compute(q, 3);
  cov.compute(q, 3);
  EXPECT_LE(relDistance(rowsOf(plain.table()), rowsOf(cov.table())), 1e-14);
}

TEST_F(StaggeredPions, LocalRowOnTheFreeFieldIsTheMomentumSpaceCorrelator) {
  const FreeStaggered free(0.3);
  ZAM::multi1d<SP> corners(8);
  for (int i = 0; i < 8; ++i) corners[i] = free.solvedPropagator();  // the local row reads G0 only
  Veltra::staggered_pions pions(8, statestest::unitGauge(), Veltra::NON_GAUGE_INVAR);
  pions.compute(corners, 3);
  const Rows got = rowsOf(pions.table());
  EXPECT_LE(relDistance(Rows{free.localPion()}, Rows{got[0]}), 1e-10);
}

}  // namespace
