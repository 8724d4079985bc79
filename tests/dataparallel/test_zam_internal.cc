// Broadcasts, global sums and blocking messages agree on every node.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kiv.h"
#include "same_bits.h"
#include "zam_internal.h"
#include "zam_layout.h"

using namespace ZAM;

namespace {

// Every node has to make this call, because the broadcast involves them all. The other nodes begin
// with a different value, so a broadcast that did nothing would fail on them; on a single node
// other_value is never used.
template <typename T>
void expectBroadcast(T primary_value, T other_value) {
  T v = Layout::primaryNode() ? primary_value : other_value;
  Internal::broadcast(v);
  EXPECT_TRUE(veltra_test::sameBits(v, primary_value));
}

TEST(Broadcast, EveryPlainTypeTakesThePrimaryValue) {
  expectBroadcast<bool>(true, false);
  expectBroadcast<char>('x', 'y');
  expectBroadcast<short>(-1234, 7);
  expectBroadcast<unsigned short>(65000, 1);
  expectBroadcast<int>(-2000000000, 5);
  // Above the largest signed 32-bit value, 2147483647, so a detour through int would show.
  expectBroadcast<unsigned int>(4000000000u, 5);
  // The low 32 bits of this value are all zero, so a broadcast that moved only four bytes would
  // lose it.
  expectBroadcast<long>(-(1L << 40), 3);
  expectBroadcast<unsigned long>(~0UL, 3);
  expectBroadcast<float>(1.5e-7f, 2.0f);
  expectBroadcast<double>(-3.14159265358979, 2.0);
  // Values that == cannot tell apart from the other nodes' values.
  expectBroadcast<double>(-0.0, 0.0);
  expectBroadcast<float>(-0.0f, 0.0f);
}

TEST(Broadcast, StringsIncludingEmptyAndEmbeddedNul) {
  const std::vector<std::string> cases = {"", "a", std::string(10000, 'q'),
                                          "with space & <tags>"};
  for (const auto& c : cases) {
    // The starting text has 22 characters, longer than the first two cases and shorter than the
    // 10000 letters, so the receiving string must both shrink and grow.
    std::string s = Layout::primaryNode() ? c : "garbage on other nodes";
    Internal::broadcast_str(s);
    EXPECT_EQ(s, c);
  }
  // The explicit length 5 keeps the NUL and the letters after it in the string; without it the
  // constructor would stop at "ab" itself. The check below holds on the primary node too, whose
  // own string is cut as well.
  std::string cut = Layout::primaryNode() ? std::string("ab\0cd", 5) : "zz";
  Internal::broadcast_str(cut);
  EXPECT_EQ(cut, "ab");
}

TEST(Broadcast, RawBlockOfBytes) {
  std::vector<uint8_t> buf(1000);
  // The cast keeps i * 7 modulo 256, so the pattern runs through all byte values; i = 37 gives
  // 259, stored as 3.
  for (size_t i = 0; i < buf.size(); ++i)
    buf[i] = static_cast<uint8_t>(Layout::primaryNode() ? i * 7 : 0);
  Internal::broadcast(buf.data(), buf.size());
  for (size_t i = 0; i < buf.size(); ++i) ASSERT_EQ(buf[i], static_cast<uint8_t>(i * 7));
}

TEST(GlobalSum, DoublesAndIntsAreTheSameOnEveryNode) {
  const int n = Layout::numNodes();
  const int me = Layout::nodeNumber();
  // The terms are halves and whole numbers, so the sums are exact in any order of addition. On
  // four nodes they are 4, 3 and -20.
  double v[3] = {1.0, 0.5 * me, -2.0 * (me + 1)};
  Internal::globalSumArray(v, 3);
  EXPECT_TRUE(veltra_test::sameOnEveryNode(v));
  EXPECT_EQ(v[0], static_cast<double>(n));
  EXPECT_EQ(v[1], 0.5 * n * (n - 1) / 2);
  EXPECT_EQ(v[2], -1.0 * n * (n + 1));
  int i = me + 1;
  Internal::globalSum(i);
  EXPECT_EQ(i, n * (n + 1) / 2);
  EXPECT_TRUE(veltra_test::sameOnEveryNode(i));
}

TEST(GlobalSum, UnsignedReductionWrapsModulo32Bits) {
  // The full sum is 0x100000010, of which 32 bits keep 0x10. The result lands in the first
  // argument.
  uint32_t a = 0xFFFFFFF0u, b = 0x20u;
  Internal::sumAnUnsigned(&a, &b);
  EXPECT_EQ(a, 0x10u);
}

TEST(PointToPoint, RingOfBlockingMessages) {
  const int n = Layout::numNodes();
  const int me = Layout::nodeNumber();
  // With one node, next and prev would both be the node itself, and a blocking send to itself
  // might never return.
  if (n == 1) GTEST_SKIP() << "needs two nodes";
  // Even nodes send first so the ring of blocking calls cannot deadlock.
  int out = 100 + me, in = -1;
  // n is added before the remainder because -1 % n is -1 in C++, which would give node 0 an
  // invalid neighbour.
  const int next = (me + 1) % n, prev = (me + n - 1) % n;
  // With an odd count the last node and node 0 both send first. Node 1 is receiving, so node 0
  // gets through its send and then takes the message of the last node.
  if (me % 2 == 0) {
    Internal::sendToWait(&out, next, sizeof(out));
    Internal::recvFromWait(&in, prev, sizeof(in));
  } else {
    Internal::recvFromWait(&in, prev, sizeof(in));
    Internal::sendToWait(&out, next, sizeof(out));
  }
  EXPECT_EQ(in, 100 + prev);
}

TEST(PointToPoint, ClearToSendHandsThePrimaryBytesToOneNode) {
  const int n = Layout::numNodes();
  EXPECT_FALSE(Internal::gridArch());
  for (int node = 0; node < n; ++node) {
    // The token is reset in each round, so a 77 received in an earlier round cannot hide a missing
    // or misdirected delivery.
    int token = Layout::primaryNode() ? 77 : -1;
    Internal::clearToSend(&token, sizeof(token), node);
    if (Layout::primaryNode())
      EXPECT_EQ(token, 77);
    else if (Layout::nodeNumber() == node)
      EXPECT_EQ(token, 77);
    else
      EXPECT_EQ(token, -1);
  }
}

// The hops of a route on a grid machine: axis by axis, each the shorter way
// round its ring, a tie the way that does not cross the seam.
TEST(Route, GridRouteGoesAxisByAxisTheShorterWay) {
  struct Case {
    std::vector<int> extents;
    int from, to;
    // The path includes both ends, so a route from a node to itself has one entry.
    std::vector<int> path;
  };
  // Nodes are numbered with axis 0 fastest: on 2 x 3, node 5 is 1 + 2 * 2, that is (1, 2). From
  // (1, 0) one step back over the seam reaches it, against two steps forward.
  const Case cases[] = {
      {{8}, 5, 2, {5, 4, 3, 2}},
      {{8}, 6, 1, {6, 7, 0, 1}},
      {{8}, 0, 4, {0, 1, 2, 3, 4}},
      {{8}, 4, 0, {4, 3, 2, 1, 0}},
      {{8}, 3, 3, {3}},
      {{2}, 1, 0, {1, 0}},
      // (0,0) to (1,2) on 2 x 3: axis 0 first, then axis 1 backwards.
      {{2, 3}, 0, 5, {0, 1, 5}},
      // (1,0,0,0) to (0,0,1,1) on 2 x 1 x 2 x 2: axes 0, 2 and 3.
      {{2, 1, 2, 2}, 1, 6, {1, 0, 2, 6}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Internal::gridRoute(c.from, c.to, c.extents.data(), int(c.extents.size())), c.path)
        << c.from << " -> " << c.to;
}

TEST(LayoutStartUp, NodeNumberAndCountComeFromMessagePassing) {
  EXPECT_EQ(Layout::numNodes(), KIV_get_number_of_nodes());
  EXPECT_EQ(Layout::nodeNumber(), KIV_get_node_number());
  EXPECT_EQ(Layout::primaryNode(), Layout::nodeNumber() == 0);
}

}  // namespace
