// The disordered start on a 4^4 lattice, on 1 and 4 processes: every link
// is the reunitarised exponential of the noise, rebuilt here from the same
// random numbers (drawn again after resetting the seed) with independent
// long-double arithmetic; the same seed gives the same field, for this
// start and for the weak-field one.
#include <gtest/gtest.h>

#include "random_start_test_util.h"
#include "util/gauge/hotst.h"
#include "util/gauge/weak_field.h"

namespace {

using namespace randomstarttest;

TEST_F(RandomStarts, DisorderedLinksAreTheReunitarisedExponentialOfNoise) {
  multi1d<LatticeColorMatrix> u(2);  // resized to Nd
  seed(1234);
  Veltra::HotSt(u);
  ASSERT_EQ(u.size(), ZAM::Nd);

  seed(1234);
  for (int mu = 0; mu < ZAM::Nd; ++mu) {
    LatticeColorMatrix g;
    gaussian(g);
    EXPECT_LE(maxOverSites([&](int i) { return double(su3Deviation(at(u[mu], i))); }), 1e-14);
    EXPECT_LE(maxOverSites([&](int i) {
                const M3 x = at(g, i);
                const M3 a = Cx(0.5L) * (x - dag(x)) - Cx(0, tr(x).imag() / 3) * unitM();
                return double(dist(at(u[mu], i), reunitRef(refSeries12(a))));
              }),
              1e-13)
        << mu;
  }
}

TEST_F(RandomStarts, SameSeedSameField) {
  for (int kind = 0; kind < 2; ++kind) {
    multi1d<LatticeColorMatrix> a, b;
    seed(99);
    kind == 0 ? Veltra::HotSt(a) : Veltra::weakField(a);
    seed(99);
    kind == 0 ? Veltra::HotSt(b) : Veltra::weakField(b);
    for (int mu = 0; mu < ZAM::Nd; ++mu)
      for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i)
        EXPECT_EQ(std::memcmp(&a[mu].elem(i), &b[mu].elem(i), sizeof(a[mu].elem(i))), 0);
  }
}

}  // namespace
