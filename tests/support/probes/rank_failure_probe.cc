// A GoogleTest binary that fails on rank 1 only, run by a test that expects
// the failure: the rank's assertion and the failed test must be printed with
// the rank, while rank 0 prints its usual report.
#include <gtest/gtest.h>

#include "kiv.h"

namespace {

TEST(RankFailure, PassesOnEveryRank) { EXPECT_EQ(KIV_get_number_of_nodes() > 0, true); }

TEST(RankFailure, FailsOnRankOneOnly) {
  const int me = KIV_get_node_number();
  EXPECT_NE(me, 1) << "deliberate failure on rank " << me;
}

}  // namespace
