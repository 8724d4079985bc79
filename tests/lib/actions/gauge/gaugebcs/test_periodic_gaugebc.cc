// The periodic gauge boundary condition, on 8^4 and on 1 and 4 processes.
#include <gtest/gtest.h>

#include "gaugebc_test_util.h"

namespace {

using namespace gaugebctest;

TEST_F(GaugeBCs, PeriodicChangesNothing) {
  const BC bc = fromXML("<Name>PERIODIC_GAUGEBC</Name><boundary>ignored</boundary>");
  Gauge v = u;
  bc->modify(v);
  EXPECT_TRUE(sameBits(v, u));
  bc->zero(v);
  EXPECT_TRUE(sameBits(v, u));
  EXPECT_FALSE(bc->nontrivialP());
}

}  // namespace
