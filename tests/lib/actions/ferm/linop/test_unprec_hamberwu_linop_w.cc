// The Hamber-Wu operator over both hopping terms, on 1, 2 and 4 processes:
// a constant field on unit links and the reach of a point source.
#include <gtest/gtest.h>

#include "wilson_linops_test_util.h"

namespace {

using namespace wilsonlinoptest;

// On unit links with u0 = 1 and a periodic BC a constant field goes to
// Mass c: (4 + Mass) c - (2/3) 8 c + (1/6) 8 c, the gamma parts cancelling.
TYPED_TEST(Operators, HamberWuOnAConstantField) {
  typename TestFixture::HW M(periodicState(statestest::unitGauge()), real(0.45), real(1.0));
  LatticeFermion c, chi;
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i)
    for (int w = 0; w < 24; ++w) words(c, i)[w] = 0.3 * w - 2;
  for (Veltra::PlusMinus sign : {PLUS, MINUS}) {
    M(chi, c, sign);
    const LatticeFermion expect = ZAM::Real(0.45) * c;
    EXPECT_LE(maxDiff(chi, expect), 1e-13);
  }
}

// A field on one site x reaches x, its eight neighbours and the sites two
// steps away along each axis (on 4 sites, x + 2 mu and x - 2 mu coincide),
// and nothing else.
TYPED_TEST(Operators, HamberWuReach) {
  typename TestFixture::HW M(periodicState(this->u), real(0.1), real(0.9));
  const int x0[4] = {1, 2, 3, 5};
  LatticeFermion point = ZAM::zero, chi;
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
    const statestest::Coords x = statestest::coords(i);
    if (x[0] == x0[0] && x[1] == x0[1] && x[2] == x0[2] && x[3] == x0[3])
      for (int w = 0; w < 24; ++w) words(point, i)[w] = 1.0 + 0.1 * w;
  }
  for (Veltra::PlusMinus sign : {PLUS, MINUS}) {
    M(chi, point, sign);
    // Distance of each site from x0 along the axes: 0, 1 or 2 steps along a
    // single axis, or -1.
    EXPECT_TRUE(statestest::everySite([&](int i) {
      const statestest::Coords x = statestest::coords(i);
      int axes = 0, steps = 0;
      for (int mu = 0; mu < 4; ++mu) {
        const int L = statestest::extent(mu);
        const int d = ((x[mu] - x0[mu]) % L + L) % L;
        const int dist = std::min(d, L - d);
        if (dist != 0) {
          ++axes;
          steps = dist;
        }
      }
      double m = 0;
      for (int w = 0; w < 24; ++w) m = std::max(m, std::fabs(words(chi, i)[w]));
      const bool reached = axes == 0 || (axes == 1 && steps <= 2);
      return reached ? m > 1e-3 : m == 0;
    }));
  }
}

}  // namespace
