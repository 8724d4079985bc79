// The APE smearing kernel on a 4^4 lattice, on 1 and 4 processes: a unit
// field, and no sweep allowed.
#include <gtest/gtest.h>

#include "link_smearing_test_util.h"
#include "meas/smear/ape_smear.h"

using namespace gaugetest;
using namespace smeartest;
using ZAM::LatticeColorMatrix;

namespace {

// The kernel: a unit field projects to 1; with no sweep allowed the result
// is the unsmeared link as it was, not even reunitarised.
TEST_F(LinkSmearingTest, ApeKernelUnitFieldAndNoSweep) {
  const Gauge one = unitGauge();
  LatticeColorMatrix s;
  Veltra::APE_Smear(one, s, 1, 0, ZAM::Real(2.5), ZAM::Real(1e-5), 100, 3);
  EXPECT_LE(maxDiff(s, one[1]), 1e-15);

  Gauge far = gaugeFrom(43, [](std::mt19937_64& g) { return randomMatrix(g); });
  for (const int blk_max : {0, -2}) {
    Veltra::APE_Smear(far, s, 2, 0, ZAM::Real(2.5), ZAM::Real(1e-5), blk_max, -1);
    EXPECT_TRUE(sameField(s, far[2]));
  }
  Veltra::APE_Smear(far, s, 2, 0, ZAM::Real(2.5), ZAM::Real(1.0), 100, -1);
  EXPECT_TRUE(sameField(s, far[2]));
}

}  // namespace
