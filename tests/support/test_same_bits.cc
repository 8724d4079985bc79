// The bit-level checks of same_bits.h: sameBits tells apart what == does
// not, and sameOnEveryNode finds a value that differs on one node only.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "kiv.h"
#include "same_bits.h"

namespace {

using veltra_test::bitsOf;
using veltra_test::sameBits;
using veltra_test::sameOnEveryNode;

int me() { return KIV_get_node_number(); }
int nodes() { return KIV_get_number_of_nodes(); }

TEST(SameBits, PatternsOfDoublesAndFloats) {
  EXPECT_EQ(bitsOf(1.0), 0x3ff0000000000000ull);
  EXPECT_EQ(bitsOf(-0.0), 0x8000000000000000ull);
  EXPECT_EQ(bitsOf(-1.5f), 0xbfc00000u);
  EXPECT_TRUE(sameBits(0.1, 0.1));
  EXPECT_FALSE(sameBits(0.0, -0.0));  // equal by ==
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(sameBits(nan, nan));  // different by ==
  const ::testing::AssertionResult r = sameBits(1.0f, 2.0f);
  EXPECT_FALSE(r);
  EXPECT_EQ(std::string(r.message()), "bits differ: 0000803f vs 00000040");
}

TEST(SameOnEveryNode, AValueThatDiffersOnTheLastNodeOnly) {
  const bool alone = nodes() == 1;
  const bool last = me() == nodes() - 1;
  EXPECT_TRUE(sameOnEveryNode(0.25));
  EXPECT_EQ(sameOnEveryNode(last ? -0.0 : 0.0), alone);
  EXPECT_EQ(sameOnEveryNode(last ? 0.25 + 1e-16 * 4 : 0.25), alone);
  // Values whose sum over the nodes is the same as if they all agreed.
  const double spread = nodes() == 1 ? 1.0 : (me() == 0 ? 1.5 : (last ? 0.5 : 1.0));
  EXPECT_EQ(sameOnEveryNode(spread), alone);
  const int word[2] = {7, last ? 9 : 8};
  EXPECT_EQ(sameOnEveryNode(word), alone);
}

TEST(SameOnEveryNode, StringsOfOtherLengthsOrBytes) {
  EXPECT_TRUE(sameOnEveryNode(std::string("abc")));
  EXPECT_TRUE(sameOnEveryNode(std::string()));
  const bool alone = nodes() == 1;
  const bool last = me() == nodes() - 1;
  EXPECT_EQ(sameOnEveryNode(std::string(last ? "abcd" : "abc")), alone);  // longer
  EXPECT_EQ(sameOnEveryNode(std::string(last ? "ab" : "abc")), alone);    // shorter
  EXPECT_EQ(sameOnEveryNode(std::string(last ? "abd" : "abc")), alone);
  EXPECT_EQ(sameOnEveryNode(last ? std::string("a\0c", 3) : std::string("a\0b", 3)), alone);
}

}  // namespace
