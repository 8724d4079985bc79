// The weak-field start on a 4^4 lattice, on 1 and 4 processes: every link
// is the product of small SU(2) rotations rebuilt here from the same random
// numbers with independent long-double arithmetic.
#include <gtest/gtest.h>

#include "random_start_test_util.h"
#include "util/gauge/weak_field.h"

namespace {

using namespace randomstarttest;

TEST_F(RandomStarts, WeakFieldLinksAreProductsOfSmallSU2Rotations) {
  multi1d<LatticeColorMatrix> u;
  seed(77);
  Veltra::weakField(u);
  ASSERT_EQ(u.size(), ZAM::Nd);

  // Subgroups 0, 1, 2 are the colour pairs (0,1), (1,2), (0,2).
  const int pair[3][2] = {{0, 1}, {1, 2}, {0, 2}};
  const long double r = 1 / std::sqrt(2.0L), scale = 0.02L * 6.283185307179586L;
  seed(77);
  for (int mu = 0; mu < ZAM::Nd; ++mu) {
    ZAM::multi1d<ZAM::LatticeReal> t1(3), t2(3);
    for (int k = 0; k < 3; ++k) {
      random(t1[k]);
      random(t2[k]);
    }
    EXPECT_LE(maxOverSites([&](int i) { return double(su3Deviation(at(u[mu], i))); }), 1e-14);
    double worst = 0, spread = 0;
    for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
      M3 want = unitM(), at_zero = unitM();
      for (int k = 0; k < 3; ++k) {
        const long double a1 = realAt(t1[k], i) * scale, a2 = realAt(t2[k], i) * scale;
        const long double a[4] = {r * std::cos(a1), r * std::sin(a1), r * std::cos(a2),
                                  r * std::sin(a2)};
        M3 v = unitM(), v0 = unitM();
        const int p = pair[k][0], q = pair[k][1];
        v(p, p) = Cx(a[0], a[3]);
        v(p, q) = Cx(a[2], a[1]);
        v(q, p) = Cx(-a[2], a[1]);
        v(q, q) = Cx(a[0], -a[3]);
        v0(p, p) = v0(p, q) = v0(q, q) = r;
        v0(q, p) = -r;
        want = want * v;
        at_zero = at_zero * v0;
      }
      worst = std::max(worst, double(dist(at(u[mu], i), want)));
      spread = std::max(spread, double(dist(at(u[mu], i), at_zero)));
    }
    EXPECT_LE(globalMax(worst), 1e-15) << mu;
    // Angles of at most 0.126 about the zero-angle product.
    EXPECT_LE(globalMax(spread), 0.3) << mu;
  }
}

}  // namespace
