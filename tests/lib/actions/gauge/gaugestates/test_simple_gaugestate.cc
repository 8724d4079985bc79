// The simple gauge state: the BC it reads, applies and shares, on 4^4 and on
// 1 and 4 processes.
#include <gtest/gtest.h>

#include "gaugestate_test_util.h"

namespace {

using namespace gaugestatetest;

// Without a GaugeState group the simple state reads the GaugeBC group of
// the caller's own element; with one, the group decides. States of one
// simple creator share its BC.
TEST_F(GaugeStates, SimpleStateAppliesItsBC) {
  const Handle<CreateGaugeStateLinks> bare = creatorOf(antiperiodic);
  const Handle<CreateGaugeStateLinks> grouped = creatorOf(
      std::string("<GaugeState><Name>SIMPLE_GAUGE_STATE</Name>") + antiperiodic + "</GaugeState>");
  const Handle<State> a = stateOf(bare, u), b = stateOf(grouped, u), c = stateOf(grouped, u);
  Gauge expected = u;
  expected[3] *=
      ZAM::where(ZAM::Layout::latticeCoordinate(3) == 3, ZAM::Integer(-1), ZAM::Integer(1));
  EXPECT_TRUE(sameBits(a->getLinks(), expected));
  EXPECT_TRUE(sameBits(b->getLinks(), expected));
  EXPECT_EQ(&b->getBC(), &grouped->getBC());
  EXPECT_EQ(&c->getBC(), &grouped->getBC());
}

}  // namespace
