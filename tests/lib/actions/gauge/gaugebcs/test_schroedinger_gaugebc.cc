// The Schroedinger-functional gauge boundary-condition base: the masks of
// each loop extent and decay direction, the phase field between the two
// boundaries, and modify and zero; on 8^4 and on 1 and 4 processes.
#include <gtest/gtest.h>

#include "gaugebc_test_util.h"

namespace {

using namespace gaugebctest;

// loop_extent 2: fixed slices t = 0, 6, 7 (time links) and 0, 1, 6, 7
// (spatial), T = 6, phases running linearly from t = 0 to t = 6 and one
// step beyond at t = 7.
TEST_F(GaugeBCs, LoopExtentTwo) {
  const Veltra::SchrNonPertGaugeBC bc{schrParams(1.0, 3, 2)};
  const long double d = pi / 6;
  const long double lower[3] = {-d, 0, d}, upper[3] = {-5 * d, 2 * d, 3 * d};
  auto expected = [&](int t) {
    long double a[3];
    for (int c = 0; c < 3; ++c) a[c] = ((6 - t) * lower[c] + t * upper[c]) / (6 * 8);
    return diagPhases(a[0], a[1], a[2]);
  };
  for (int mu = 0; mu < 4; ++mu) {
    EXPECT_EQ(countTrue(bc.lSFmask()[mu]), (mu == 3 ? 3 : 4) * 512L) << mu;
    EXPECT_TRUE(everySite([&](int i) {
      const int t = coords(i)[3];
      if (bc.lSFmask()[mu].elem(i).elem().elem().elem() != fixedSlice(mu, 3, 2, t, 8)) return false;
      return mu == 3 ? matrixIs(bc.SFBndFld()[3], i, unitM())
                     : matrixIs(bc.SFBndFld()[mu], i, expected(t), 1e-14L);
    })) << mu;
  }
}

TEST_F(GaugeBCs, ModifyFixesMaskedLinksAndZeroClearsThem) {
  const Veltra::SchrCouplingGaugeBC bc{schrParams(1.0, 3, 1)};
  Gauge v = u;
  bc.modify(v);
  Gauge twice = v;
  bc.modify(twice);
  EXPECT_TRUE(sameBits(twice, v));
  Gauge z = v;
  bc.zero(z);
  for (int mu = 0; mu < 4; ++mu) {
    EXPECT_TRUE(everySite([&](int i) {
      const bool fixed = bc.lSFmask()[mu].elem(i).elem().elem().elem();
      const auto& site = v[mu].elem(i);
      const auto& ref = fixed ? bc.SFBndFld()[mu].elem(i) : u[mu].elem(i);
      return std::memcmp(&site, &ref, sizeof(site)) == 0 &&
             (fixed ? matrixIs(z[mu], i, zeroM(), 0) : matrixIs(z[mu], i, at(u[mu], i), 0));
    })) << mu;
  }
}

// decay_dir 0: the boundaries are the first and last x_0 slices; the links
// of directions 1, 2 and 3 carry the phases.
TEST_F(GaugeBCs, DecayDirectionZero) {
  const Veltra::SchrNonPertGaugeBC bc{schrParams(1.0, 0, 1)};
  const M3 at0 = diagPhases(-pi / 48, 0, pi / 48);
  for (int mu = 0; mu < 4; ++mu)
    EXPECT_TRUE(everySite([&](int i) {
      const int t = coords(i)[0];
      if (bc.lSFmask()[mu].elem(i).elem().elem().elem() != fixedSlice(mu, 0, 1, t, 8)) return false;
      if (mu == 0) return matrixIs(bc.SFBndFld()[0], i, unitM());
      return t != 0 || matrixIs(bc.SFBndFld()[mu], i, at0);
    })) << mu;
}

}  // namespace
