// The staggered correlator base on a 4^3 x 8 lattice, on 1, 2 and 4
// processes: its output counts time from the source slice for every source
// slice, writes real parts only and n_rows rows whatever the table holds;
// the shift dispatch follows the option; the options and their names.
#include <sstream>

#include "meas/hadron/stag_prop_shifts_s.h"
#include "meas/hadron/staggered_hadron_corr_s.h"
#include "stag_corr_test_util.h"

namespace {

using namespace stagcorrtest;
using Veltra::Stag_shift_option;

// A correlator whose compute writes 100 r + t (+ i im (r + 1)) at row r,
// time slice t, into a table of `rows` rows.
struct FixedTable : Veltra::staggered_hadron_corr {
  FixedTable(int n_rows, int rows_, double im_, Stag_shift_option opt = Veltra::NON_GAUGE_INVAR)
      : staggered_hadron_corr(8, n_rows, statestest::unitGauge(), opt), rows(rows_), im(im_) {
    group_name = "Group";
    element_name = "Elem";
    for (int r = 0; r < n_rows; ++r) row_names[r] = "row" + std::to_string(r);
  }
  void compute(ZAM::multi1d<SP>&, int) override {
    corr_table.resize(rows, time_extent);
    for (int r = 0; r < rows; ++r)
      for (int t = 0; t < time_extent; ++t)
        corr_table(r, t) = ZAM::cmplx(ZAM::Real(100 * r + t), ZAM::Real(im * (r + 1)));
  }
  std::string dumped(int t_source) {
    ZAM::multi1d<SP> none;
    compute(none, 3);
    ZAM::XMLBufferWriter w;
    dump(t_source, w);
    return w.str();
  }
  int rows;
  double im;
};

ZAM::multi1d<double> rowOf(const std::string& xml, int r) {
  std::istringstream is(xml);
  ZAM::XMLReader reader(is);
  ZAM::multi1d<double> v;
  ZAM::read(reader, "/Group/row" + std::to_string(r) + "/Elem", v);
  return v;
}

TEST(StaggeredCorrDump, CountsTimeFromTheSourceSliceForEverySource) {
  Lattice lattice;
  FixedTable c(2, 2, 0.0);
  for (int t0 : {0, 3, 7}) {
    const std::string xml = c.dumped(t0);
    for (int r = 0; r < 2; ++r) {
      const ZAM::multi1d<double> v = rowOf(xml, r);
      ASSERT_EQ(v.size(), 8);
      for (int k = 0; k < 8; ++k) EXPECT_EQ(v[k], 100 * r + (t0 + k) % 8) << t0 << " " << k;
    }
  }
  // The table itself keeps absolute time.
  EXPECT_EQ(gaugetest::toDouble(ZAM::real(c.table()(1, 2))), 102);
}

TEST(StaggeredCorrDump, WritesRealPartsOnlyAndTheFirstRowsOnly) {
  Lattice lattice;
  FixedTable real(4, 4, 0.0), complex(4, 16, 2.5);
  const std::string a = real.dumped(5), b = complex.dumped(5);
  EXPECT_EQ(a, b);
  std::istringstream is(b);
  ZAM::XMLReader reader(is);
  EXPECT_EQ(reader.count("/Group/*"), 4);
  EXPECT_EQ(reader.count("/Group/row3/Elem"), 1);
}

TEST(StaggeredCorrShift, DispatchFollowsTheOption) {
  Lattice lattice;
  const Gauge u = statestest::randomGauge(81);
  const SP f = gaugetest::randomField<SP>(82);
  ZAM::multi1d<int> d = offset(1, 0, 1, 1);
  struct Shifter : Veltra::staggered_hadron_corr {
    Shifter(const Gauge& u, Stag_shift_option o) : staggered_hadron_corr(8, 1, u, o) {}
    void compute(ZAM::multi1d<SP>&, int) override {}
  };
  const SP expect[4] = {Veltra::shiftDeltaProp(d, f), Veltra::shiftDeltaPropCov(d, f, u, false),
                        Veltra::shiftDeltaProp(d, f, true),
                        Veltra::shiftDeltaPropCov(d, f, u, true)};
  for (int o = 0; o < 4; ++o) {
    Shifter s(u, static_cast<Stag_shift_option>(o));
    EXPECT_TRUE(gaugetest::sameBitsField(s.shift_deltaProp(d, f), expect[o])) << o;
  }
}

TEST(StaggeredCorrShift, OptionsFromTheFlagsAndTheirNames) {
  EXPECT_EQ(Veltra::stagShiftOption(false, false), Veltra::NON_GAUGE_INVAR);
  EXPECT_EQ(Veltra::stagShiftOption(true, false), Veltra::GAUGE_INVAR);
  EXPECT_EQ(Veltra::stagShiftOption(false, true), Veltra::SYM_NON_GAUGE_INVAR);
  EXPECT_EQ(Veltra::stagShiftOption(true, true), Veltra::SYM_GAUGE_INVAR);
  EXPECT_EQ(Veltra::stagShiftOptionName(Veltra::SYM_NON_GAUGE_INVAR), "SYM_NON_GAUGE_INVAR");
  EXPECT_EQ(Veltra::stagShiftOptionName(Veltra::GAUGE_INVAR), "GAUGE_INVAR");
}

}  // namespace
