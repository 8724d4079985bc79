// The staggered sign fields on a 4^3 x 8 lattice: their values at chosen
// sites, and at every site the product alpha(mu) beta(mu), which is -1 to
// the sum of all coordinates but x_mu.
#include <gtest/gtest.h>

#include "asqtad_test_util.h"
#include "util/gauge/stag_phases_s.h"

namespace {

using namespace asqtadtest;

struct StagPhasesTest : Lattice, ::testing::Test {};

int valueAt(const ZAM::LatticeInteger& f, const std::vector<int>& want) {
  // The one site with these coordinates contributes its value to a global
  // maximum of value + 2 (others contribute 0).
  return int(gaugetest::maxOverSites([&](int i) {
           return gaugetest::coordsOf(i) == want ? f.elem(i).elem().elem().elem() + 2.0 : 0.0;
         })) -
         2;
}

TEST_F(StagPhasesTest, ValuesAtChosenSites) {
  struct Row {
    std::vector<int> x;
    int alpha[4], beta[4];
  };
  // beta is asked first for the last row: the order of first use does not
  // matter.
  const Row rows[] = {
      {{0, 0, 0, 0}, {1, 1, 1, 1}, {1, 1, 1, 1}},
      {{1, 0, 0, 0}, {1, -1, -1, -1}, {1, 1, 1, 1}},
      {{0, 0, 0, 1}, {1, 1, 1, 1}, {-1, -1, -1, 1}},
      {{1, 1, 1, 1}, {1, -1, 1, -1}, {-1, 1, -1, 1}},
  };
  for (const Row& r : rows)
    for (int mu = 0; mu < 4; ++mu) {
      EXPECT_EQ(valueAt(Veltra::StagPhases::beta(mu), r.x), r.beta[mu]) << "beta " << mu;
      EXPECT_EQ(valueAt(Veltra::StagPhases::alpha(mu), r.x), r.alpha[mu]) << "alpha " << mu;
    }
}

TEST_F(StagPhasesTest, ProductIsTheSignOfTheOtherCoordinates) {
  for (int mu = 0; mu < 4; ++mu) {
    const ZAM::LatticeInteger& a = Veltra::StagPhases::alpha(mu);
    const ZAM::LatticeInteger& b = Veltra::StagPhases::beta(mu);
    EXPECT_EQ(&a, &Veltra::StagPhases::alpha(mu));  // kept, not rebuilt
    EXPECT_EQ(gaugetest::maxOverSites([&](int i) {
                const std::vector<int> x = gaugetest::coordsOf(i);
                const int others = x[0] + x[1] + x[2] + x[3] - x[mu];
                const int want = others % 2 == 0 ? 1 : -1;
                return a.elem(i).elem().elem().elem() * b.elem(i).elem().elem().elem() == want
                           ? 0.0
                           : 1.0;
              }),
              0.0)
        << mu;
  }
}

}  // namespace
