// The sixteen staggered scalars on a 4^3 x 8 lattice, on 1, 2 and 4
// processes: every row against its time-slice sums done site by site on the
// gathered fields, gauge invariance with the covariant shifts, and the names
// and layout of the written block.
#include <sstream>

#include "meas/hadron/staggered_scalars_s.h"
#include "stag_corr_test_util.h"

namespace {

using namespace stagcorrtest;
using Veltra::Stag_shift_option;

// As the rows are stated, b2 b2 included (every sign field squares to 1).
const RefRow kScalars[16] = {
    {"re_sc0", {0, 0, 0, 0}, "-a1b0", 'L'},    {"re_sc1", {1, 0, 0, 0}, "+a1", 'A'},
    {"re_sc2", {0, 1, 0, 0}, "+a2", 'A'},      {"re_sc3", {0, 0, 1, 0}, "+a3", 'A'},
    {"re_sc4", {0, 0, 0, 0}, "-b0a1a3", 'L'},  {"re_sc5", {1, 1, 0, 0}, "+b0a2", 'B'},
    {"re_sc6", {1, 0, 1, 0}, "+b0a3", 'B'},    {"re_sc7", {0, 1, 1, 0}, "+b1a3", 'B'},
    {"re_sc8", {1, 0, 0, 0}, "-b0b2", 'B'},    {"re_sc9", {0, 1, 0, 0}, "-b1b2", 'B'},
    {"re_sc10", {0, 0, 1, 0}, "-", 'B'},       {"re_sc11", {1, 1, 1, 0}, "-a1a2a3", 'B'},
    {"re_sc12", {1, 1, 0, 0}, "+b0b1b2", 'B'}, {"re_sc13", {1, 0, 1, 0}, "+b0", 'B'},
    {"re_sc14", {0, 1, 1, 0}, "+b1", 'B'},     {"re_sc15", {1, 1, 1, 0}, "+b0b1", 'B'},
};

using StaggeredScalars = CornerProps;

TEST_F(StaggeredScalars, EveryRowIsItsTimeSliceSumsOfSignsAndTraces) {
  for (Stag_shift_option o : {Veltra::NON_GAUGE_INVAR, Veltra::GAUGE_INVAR})
    expectRowsAsStated<Veltra::staggered_scalars>(kScalars, 16, u, q, o, true);
}

TEST_F(StaggeredScalars, CovariantShiftsMakeTheRowsGaugeInvariant) {
  EXPECT_LE(gaugeVariation<Veltra::staggered_scalars>(u, q, Veltra::SYM_GAUGE_INVAR, 103), 1e-12);
}

TEST_F(StaggeredScalars, WrittenBlockHoldsSixteenNamedRows) {
  Veltra::staggered_scalars sc(8, u, Veltra::NON_GAUGE_INVAR);
  sc.compute(q, 3);
  auto reader = dumped(sc, 2);
  ZAM::XMLReader& r = *reader;
  EXPECT_EQ(r.count("/Here_are_all_16_scalars/*"), 16);
  for (int k = 0; k < 16; ++k)
    EXPECT_EQ(r.count("/Here_are_all_16_scalars/*[" + std::to_string(k + 1) + "][self::re_sc" +
                      std::to_string(k) + "]/Sc"),
              1)
        << k;
}

}  // namespace
