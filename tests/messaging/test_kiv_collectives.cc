// KIV broadcasts, sums, extrema, exclusive or and binary reductions. Runs
// on 1, 2 and 4 processes; every result is checked to be the same on every
// node.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "kiv.h"
#include "kiv_test_util.h"
#include "same_bits.h"

namespace {

using kivtest::me;
using kivtest::nodes;
using veltra_test::sameOnEveryNode;

// Node 0 is the source. The other nodes fill all 16 bytes with 200 plus their number, so on node 1
// bytes 0 to 9 must become 0..9 while bytes 10 to 15 still read 201. A transfer that ran past the
// count would change those.
TEST(KivCollectives, BroadcastSendsExactlyTheCount) {
  unsigned char buf[16];
  for (int i = 0; i < 16; ++i) buf[i] = static_cast<unsigned char>(me() == 0 ? i : 200 + me());
  ASSERT_EQ(KIV_broadcast(buf, 10), 0);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(buf[i], i);
  for (int i = 10; i < 16; ++i) EXPECT_EQ(buf[i], me() == 0 ? i : 200 + me());
  // A negative count is refused with a status and does not end the job; the barrier then shows
  // that the nodes can still communicate.
  EXPECT_EQ(KIV_broadcast(buf, -1), 4111);
  EXPECT_EQ(KIV_barrier(), 0);
}

TEST(KivCollectives, SumsMaximaMinima) {
  const int n = nodes();
  int i = me() + 1;
  ASSERT_EQ(KIV_sum_int(&i), 0);
  EXPECT_EQ(i, n * (n + 1) / 2);
  // Halves and quarters of small integers are exact in binary, so EXPECT_EQ holds whatever the
  // order of addition. With 4 nodes the sum is 0.5 * 10 = 5, which equals 0.25 * 4 * 5.
  float f = 0.5f * (me() + 1);
  ASSERT_EQ(KIV_sum_float(&f), 0);
  EXPECT_EQ(f, 0.25f * n * (n + 1));
  double d = 0.25 * (me() + 1), e = d;
  ASSERT_EQ(KIV_sum_double(&d), 0);
  ASSERT_EQ(KIV_sum_double_extended(&e), 0);
  EXPECT_EQ(d, 0.125 * n * (n + 1));
  EXPECT_EQ(e, d);
  float fmax = static_cast<float>(me()), fmin = fmax;
  // Negative values put the maximum on node 0 and the minimum on the last node, the reverse of the
  // float case.
  double dmax = -1.5 * me(), dmin = dmax;
  ASSERT_EQ(KIV_max_float(&fmax), 0);
  ASSERT_EQ(KIV_min_float(&fmin), 0);
  ASSERT_EQ(KIV_max_double(&dmax), 0);
  ASSERT_EQ(KIV_min_double(&dmin), 0);
  EXPECT_EQ(fmax, n - 1);
  EXPECT_EQ(fmin, 0.0f);
  EXPECT_EQ(dmax, 0.0);
  EXPECT_EQ(dmin, -1.5 * (n - 1));
  for (const double r : {d, e, dmax, dmin}) EXPECT_TRUE(sameOnEveryNode(r));
  for (const float r : {f, fmax, fmin}) EXPECT_TRUE(sameOnEveryNode(r));
  EXPECT_TRUE(sameOnEveryNode(i));
}

TEST(KivCollectives, ExclusiveOrOfThirtyTwoBitValues) {
  auto word = [](int node) { return 0x9e3779b9u * static_cast<uint32_t>(node + 1); };
  unsigned long v = word(me());
  ASSERT_EQ(KIV_xor_ulong(&v), 0);
  uint32_t expect = 0;
  for (int k = 0; k < nodes(); ++k) expect ^= word(k);
  EXPECT_EQ(v, static_cast<unsigned long>(expect));  // upper bits stay zero
  EXPECT_TRUE(sameOnEveryNode(v));
}

TEST(KivCollectives, ArraySums) {
  std::vector<double> d(7);
  std::vector<float> f(5);
  for (int i = 0; i < 7; ++i) d[i] = 0.5 * me() + i;
  for (int i = 0; i < 5; ++i) f[i] = 0.25f * me() - i;
  ASSERT_EQ(KIV_sum_double_array(d.data(), 7), 0);
  ASSERT_EQ(KIV_sum_float_array(f.data(), 5), 0);
  const int n = nodes();
  for (int i = 0; i < 7; ++i) {
    // Element i collects 0.5 * (0 + ... + n-1) plus n times i: for n = 4 and i = 2 that is 3 + 8 =
    // 11.
    EXPECT_EQ(d[i], 0.25 * n * (n - 1) + n * i);
    EXPECT_TRUE(sameOnEveryNode(d[i]));
  }
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(f[i], 0.125f * n * (n - 1) - n * i);
    EXPECT_TRUE(sameOnEveryNode(f[i]));
  }
  EXPECT_EQ(KIV_sum_double_array(d.data(), 0), 0);
  EXPECT_EQ(KIV_sum_double_array(d.data(), -2), 4111);
}

void addUnsigned(void* acc, void* in) {
  uint32_t a, b;
  std::memcpy(&a, acc, 4);
  std::memcpy(&b, in, 4);
  a += b;
  std::memcpy(acc, &a, 4);
}

// Adds a 64-bit value held as two 32-bit words, carrying low to high.
void addWithCarry(void* acc, void* in) {
  uint32_t a[2], b[2];
  std::memcpy(a, acc, 8);
  std::memcpy(b, in, 8);
  uint32_t lo = a[0] + b[0];
  // An unsigned sum is smaller than its operand exactly when it wrapped, so a[0] must keep its old
  // value until this comparison is done. 0xffffffff + 0xffffffff gives 0xfffffffe, which is
  // smaller, so 1 is carried.
  a[1] += b[1] + (lo < a[0] ? 1u : 0u);
  a[0] = lo;
  std::memcpy(acc, a, 8);
}

// Word-wise sums of a large block: the function must see whole blocks.
constexpr int kWords = 1500;
// The callback receives no length and walks kWords words each time, so a reduction that passed it
// a partial block would make it run past the end.
void addBlock(void* acc, void* in) {
  uint32_t* a = static_cast<uint32_t*>(acc);
  const uint32_t* b = static_cast<const uint32_t*>(in);
  for (int i = 0; i < kWords; ++i) a[i] += b[i];
}

TEST(KivCollectives, BinaryReduction) {
  const uint32_t n = static_cast<uint32_t>(nodes());
  uint32_t u = 0xfffffff0u + static_cast<uint32_t>(me());
  ASSERT_EQ(KIV_binary_reduction(&u, 4, addUnsigned), 0);
  EXPECT_EQ(u, 0xfffffff0u * n + n * (n - 1) / 2);  // modulo 2^32

  uint32_t w[2] = {0xffffffffu, static_cast<uint32_t>(me())};
  ASSERT_EQ(KIV_binary_reduction(w, 8, addWithCarry), 0);
  uint64_t total = 0;
  // All low words are 0xffffffff, so each addition carries. For n = 2 the total is
  // 0x00000002fffffffe: the high word is 0 + 1 plus one carry.
  for (uint32_t k = 0; k < n; ++k) total += (uint64_t(k) << 32) | 0xffffffffu;
  EXPECT_EQ(w[0], static_cast<uint32_t>(total));
  EXPECT_EQ(w[1], static_cast<uint32_t>(total >> 32));

  std::vector<uint32_t> block(kWords);
  for (int i = 0; i < kWords; ++i) block[i] = static_cast<uint32_t>(i * (me() + 1));
  ASSERT_EQ(KIV_binary_reduction(block.data(), kWords * 4, addBlock), 0);
  for (int i = 0; i < kWords; ++i) ASSERT_EQ(block[i], static_cast<uint32_t>(i) * n * (n + 1) / 2);
  EXPECT_TRUE(sameOnEveryNode(u));
  EXPECT_EQ(KIV_binary_reduction(&u, -4, addUnsigned), 4111);
}

}  // namespace
