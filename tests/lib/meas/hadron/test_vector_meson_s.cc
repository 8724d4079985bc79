// The staggered vector mesons on a 4^3 x 8 lattice, on 1, 2 and 4
// processes: the three computed rows against site-by-site sums and the
// scalar row of the same offset, gauge invariance, and the written block,
// whose fourth row "M_VT" is computed by nothing and written as zeros.
#include <sstream>

#include "meas/hadron/staggered_scalars_s.h"
#include "meas/hadron/vector_meson_s.h"
#include "stag_corr_test_util.h"

namespace {

using namespace stagcorrtest;

// alpha(1) in every row, whatever its direction.
const RefRow kVectors[3] = {
    {"gamma_x_CROSS_gamma_x", {1, 0, 0, 0}, "+a1", 'A'},
    {"gamma_y_CROSS_gamma_y", {0, 1, 0, 0}, "+a1", 'A'},
    {"gamma_z_CROSS_gamma_z", {0, 0, 1, 0}, "+a1", 'A'},
};

using VectorMeson = CornerProps;

TEST_F(VectorMeson, ComputedRowsAreTheirTimeSliceSums) {
  expectRowsAsStated<Veltra::vector_meson>(kVectors, 3, u, q, Veltra::SYM_NON_GAUGE_INVAR, true);
  Veltra::vector_meson v(8, u, Veltra::SYM_NON_GAUGE_INVAR);
  v.compute(q, 3);
  EXPECT_EQ(v.rowNames()[3], "M_VT");
  // Row 0 is row 1 of the scalars: same offset, sign field and form.
  Veltra::staggered_scalars sc(8, u, Veltra::SYM_NON_GAUGE_INVAR);
  sc.compute(q, 3);
  EXPECT_EQ(rowsOf(sc.table())[1], rowsOf(v.table())[0]);
}

TEST_F(VectorMeson, CovariantShiftsMakeTheRowsGaugeInvariant) {
  EXPECT_LE(gaugeVariation<Veltra::vector_meson>(u, q, Veltra::GAUGE_INVAR, 113), 1e-12);
}

TEST_F(VectorMeson, WrittenBlockEndsWithAZeroRow) {
  Veltra::vector_meson v(8, u, Veltra::NON_GAUGE_INVAR);
  v.compute(q, 3);
  auto reader = dumped(v, 5);
  ZAM::XMLReader& r = *reader;
  EXPECT_EQ(r.count("/Vector_meson/*"), 4);
  EXPECT_EQ(r.count("/Vector_meson/*[4][self::M_VT]/Vec"), 1);
  ZAM::multi1d<double> mvt, x;
  ZAM::read(r, "/Vector_meson/M_VT/Vec", mvt);
  ZAM::read(r, "/Vector_meson/gamma_x_CROSS_gamma_x/Vec", x);
  ASSERT_EQ(mvt.size(), 8);
  for (int t = 0; t < 8; ++t) EXPECT_EQ(mvt[t], 0.0) << t;
  EXPECT_NE(x[0], 0.0);
}

}  // namespace
