// The quark-smearing factory on a 4^3 x 8 lattice, on 1 and 4 processes: its
// kinds, GAUGE_INV_GAUSSIAN applying gausSmear and NONE nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "meas/smear/no_quark_smearing.h"
#include "meas/smear/quark_smearing_aggregate.h"
#include "quark_smearing_test_util.h"
#include "quark_test_util.h"

using namespace quarksmeartest;

namespace {

TEST_F(QuarkSmearingTest, SmearingKindsApplyGausSmearOrNothing) {
  const Gauge u = gaugeFrom(71, randomSU3);
  const LatticeColorVector v = randomField<LatticeColorVector>(72);
  // The smearing overwrites its first argument, so it gets a copy and v stays as input for the
  // direct call below.
  LatticeColorVector out(v);
  (*smearingOf<LatticeColorVector>(gaussianGroup(1.5, 4, 2)))(out, u);
  // Width 1.5, 4 iterations and left-out direction 2 appear both in the group and in the direct
  // call; a value lost or changed on its way through the XML breaks the bitwise match.
  EXPECT_TRUE(sameBitsField(out, smeared(u, v, 1.5, 4, 2)));
  LatticePropagator prop = randomField<LatticePropagator>(73);
  const LatticePropagator keep(prop);
  (*smearingOf<LatticePropagator>("<SmearingParam><wvf_kind>NONE</wvf_kind></SmearingParam>"))(prop,
                                                                                               u);
  EXPECT_TRUE(sameBitsField(prop, keep));
  EXPECT_TRUE(Veltra::QuarkSmearingEnv::registerAll());
  // The whole list is compared in order, so a kind added to this factory needs its key here too.
  EXPECT_EQ(Veltra::TheFermSmearingFactory::Instance().keys(),
            (std::vector<std::string>{"GAUGE_INV_GAUSSIAN", "NONE"}));
}

}  // namespace
