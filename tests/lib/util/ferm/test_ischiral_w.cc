// The chirality test on a 4^4 lattice, on 1, 2 and 4 processes: the two
// chiral projections of a field are chiral, the field and an even mix are
// not, zero counts as negative chirality, and a small admixture is
// tolerated only below its threshold.
#include <gtest/gtest.h>

#include <cmath>

#include "reference_dslash_test_util.h"
#include "util/ferm/ischiral_w.h"

using namespace linoptest;
using ZAM::LatticeFermion;

namespace {

class ChiralityTest : public ::testing::Test, public gaugetest::LayoutReady {};

TEST_F(ChiralityTest, Sectors) {
  const LatticeFermion psi = randomFermion(300);
  const LatticeFermion plus = ZAM::chiralProjectPlus(psi), minus = ZAM::chiralProjectMinus(psi);
  EXPECT_EQ(Veltra::isChiralVector(plus), 1);
  EXPECT_EQ(Veltra::isChiralVector(minus), -1);
  EXPECT_EQ(Veltra::isChiralVector(psi), 0);
  const LatticeFermion zero = ZAM::zero;
  EXPECT_EQ(Veltra::isChiralVector(zero), -1);
  // Equal weight in both halves: chi = 0 with tot > 0.
  LatticeFermion flipped = plus + ZAM::GammaConst<ZAM::Ns, 1>() * plus;
  EXPECT_EQ(Veltra::isChiralVector(flipped), 0);
  // An admixture of 1e-12 in squared norm is still chiral, 1e-9 is not.
  const double ratio = norm(plus) / norm(minus);
  for (double w : {1e-12, 1e-9}) {
    const ZAM::Real a(std::sqrt(w) * ratio);
    const LatticeFermion mixed = plus + a * minus;
    EXPECT_EQ(Veltra::isChiralVector(mixed), w < 1e-10 ? 1 : 0) << w;
  }
}

}  // namespace
