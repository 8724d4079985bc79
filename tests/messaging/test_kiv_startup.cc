// KIV start-up state and the flags and clock of the machine. Runs on 1, 2,
// 4 and 16 processes.
#include <gtest/gtest.h>

#include "kiv.h"
#include "kiv_test_util.h"

namespace {

using kivtest::me;
using kivtest::nodes;

TEST(KivStartup, MachineStateAfterStart) {
  EXPECT_EQ(KIV_is_initialized(), 1);
  ASSERT_GE(nodes(), 1);
  ASSERT_GE(me(), 0);
  ASSERT_LT(me(), nodes());
  EXPECT_EQ(KIV_is_primary_node(), me() == 0 ? 1 : 0);
  // Node numbers are distinct: they add up to 0 + 1 + ... + (N-1).
  int sum = me();
  ASSERT_EQ(KIV_sum_int(&sum), 0);
  EXPECT_EQ(sum, nodes() * (nodes() - 1) / 2);
  EXPECT_EQ(KIV_get_msg_passing_type(), 0);
  EXPECT_EQ(KIV_get_allocated_number_of_dimensions(), 0);
  EXPECT_EQ(KIV_get_allocated_dimensions(), nullptr);
  EXPECT_EQ(KIV_io_node(3), 3);
  EXPECT_EQ(KIV_master_io_node(), 0);
}

TEST(KivStartup, FlagsReturnPreviousValue) {
  int v0 = KIV_verbose(5);
  EXPECT_EQ(KIV_verbose(v0), 5);
  int p0 = KIV_profcontrol(7);
  EXPECT_EQ(KIV_profcontrol(p0), 7);
  KIV_reset_total_kiv_time();
  EXPECT_EQ(KIV_get_total_kiv_time(), 0.0);
  double t0 = KIV_time();
  EXPECT_GE(KIV_time(), t0);
}

}  // namespace
