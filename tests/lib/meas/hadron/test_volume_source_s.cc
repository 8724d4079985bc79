// The volume noise sources: the counter sequences and weights of every
// kind, the source each sample gives against its diluted filler drawn from
// the same generator state, the undiluted kinds leaving the counters
// alone, and the element that names the kind (4^3 x 8 lattice).
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <vector>

#include "meas/hadron/volume_source_s.h"
#include "meas/sources/dilute_gauss_src_s.h"
#include "quark_test_util.h"
#include "stag_corr_test_util.h"

namespace {

using namespace Veltra;
typedef ZAM::LatticeStaggeredFermion SF;
typedef std::array<int, 4> Counters;  // t, color, parity, corner

struct VolumeSources : stagcorrtest::Lattice, ::testing::Test {};

double weightOf(VolSrc kind, int T, Counters& c, int mod = 2) {
  SF src;
  return gaugetest::toDouble(
      fill_volume_source(src, kind, T, &c[0], &c[1], &c[2], &c[3], mod, 3));
}

TEST_F(VolumeSources, CountersStepAndWeights) {
  struct Case {
    VolSrc kind;
    int T, mod;
    std::vector<Counters> after;  // the counters after each call
    double weight;
  };
  const std::vector<Case> cases = {
      {VOL_SRC_T_DILUTE_GAUSS, 4, 1, {{1, 0, 0, 0}, {2, 0, 0, 0}, {3, 0, 0, 0}, {0, 0, 0, 0}}, 0.25},
      {VOL_SRC_CT_DILUTE_GAUSS, 2, 1,
       {{1, 0, 0, 0}, {0, 1, 0, 0}, {1, 1, 0, 0}, {0, 2, 0, 0}, {1, 2, 0, 0}, {0, 0, 0, 0}},
       1.0 / 6},
      {VOL_SRC_PT_DILUTE_GAUSS, 8, 1, {{0, 0, 1, 0}, {1, 0, 0, 0}, {1, 0, 1, 0}}, 1.0 / 16},
      {VOL_SRC_CP_DILUTE_GAUSS, 8, 1, {{0, 0, 1, 0}, {0, 1, 0, 0}}, 0.16666666666666666},
      {VOL_SRC_C_DILUTE_GAUSS, 8, 1, {{0, 1, 0, 0}, {0, 2, 0, 0}, {0, 0, 0, 0}}, 0.3333333333333333},
      {VOL_SRC_P_DILUTE_GAUSS, 8, 1, {{0, 0, 1, 0}, {0, 0, 0, 0}}, 0.5},
      {VOL_SRC_CORNER_DILUTE_GAUSS, 8, 1, {{0, 0, 0, 1}, {0, 0, 0, 2}}, 0.0625},
      {VOL_SRC_MOD_T_DILUTE_GAUSS, 8, 3, {{1, 0, 0, 0}}, 9999999.0},
      {VOL_SRC_MOD_T_DILUTE_GAUSS, 8, 4, {{1, 0, 0, 0}}, 0.25},
      {VOL_SRC_COR_MOD_DBL_T_DILUTE_GAUSS, 8, 4, {{0, 0, 0, 1}}, 0.16666666666666666},
      {VOL_SRC_COR_MOD_DBL_T_DILUTE_GAUSS, 8, 3, {{0, 0, 0, 1}}, 9999999.0},
      {VOL_SRC_C_MOD_T_DILUTE_GAUSS, 8, 2, {{1, 0, 0, 0}}, 1.0 / 24},
      {VOL_SRC_Z2NOISE, 8, 1, {{0, 0, 0, 0}}, 1.0},
      {VOL_SRC_GAUSSIAN, 8, 1, {{0, 0, 0, 0}}, 1.0},
  };
  for (const Case& c : cases) {
    Counters k = {0, 0, 0, 0};
    for (size_t n = 0; n < c.after.size(); ++n) {
      EXPECT_EQ(weightOf(c.kind, c.T, k, c.mod), c.weight) << c.kind;
      EXPECT_EQ(k, c.after[n]) << "kind " << c.kind << " call " << n;
    }
  }
  // The corner runs through all sixteen before the slice moves; a counter
  // handed in beyond its range wraps and carries.
  Counters k = {0, 0, 0, 0};
  for (int n = 0; n < 16; ++n) weightOf(VOL_SRC_COR_DBL_T_DILUTE_GAUSS, 8, k);
  EXPECT_EQ(k, (Counters{1, 0, 0, 0}));
  Counters beyond = {9, 0, 0, 0};
  weightOf(VOL_SRC_CT_DILUTE_GAUSS, 8, beyond);
  EXPECT_EQ(beyond, (Counters{0, 1, 0, 0}));
}

// Each sample is its filler's draw with the counters before the advance.
TEST_F(VolumeSources, SamplesAreTheirFillersDraws) {
  ZAM::Seed seed;
  seed = 77;
  Counters k = {3, 2, 1, 5};
  ZAM::RNG::setrn(seed);
  SF src;
  fill_volume_source(src, VOL_SRC_COR_DBL_T_DILUTE_GAUSS, 8, &k[0], &k[1], &k[2], &k[3], 1, 3);
  ZAM::RNG::setrn(seed);
  SF expected;
  gaussian_corner_on_dbl_slice(expected, 5, 3, 3);
  EXPECT_EQ(quarktest::norm2Of(SF(src - expected)), 0.0);
  EXPECT_GT(quarktest::norm2Of(src), 0.0);
  ZAM::RNG::setrn(seed);
  fill_volume_source(src, VOL_SRC_C_MOD_T_DILUTE_GAUSS, 8, &k[0], &k[1], &k[2], &k[3], 3, 3);
  ZAM::RNG::setrn(seed);
  gaussian_color_src_on_mod_slice(expected, 2, 3, 3, 3);
  EXPECT_EQ(quarktest::norm2Of(SF(src - expected)), 0.0);
}

TEST_F(VolumeSources, TheKindIsWrittenByName) {
  ZAM::XMLBufferWriter xml;
  ZAM::push(xml, "root");
  write_out_source_type(xml, VOL_SRC_CT_DILUTE_GAUSS);
  write_out_source_type(xml, static_cast<VolSrc>(13));
  ZAM::pop(xml);
  if (!ZAM::Layout::primaryNode()) return;  // the text lives on the primary node
  EXPECT_NE(xml.str().find("<Random_volume_source>CT_DILUTE_GAUSS</Random_volume_source>"),
            std::string::npos);
  EXPECT_EQ(xml.str().find("Random_volume_source", xml.str().find("</Random_volume_source>") + 5),
            std::string::npos);
}

}  // namespace
