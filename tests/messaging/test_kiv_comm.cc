// KIV memory, persistent messages and collectives. Runs on 1, 2 and 4
// processes; every result is checked to be the same on every node.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "kiv.h"
#include "kiv_internal.h"
#include "same_bits.h"

namespace {

using veltra_test::sameOnEveryNode;

int nodes() { return KIV_get_number_of_nodes(); }
int me() { return KIV_get_node_number(); }
int next() { return (me() + 1) % nodes(); }
// Adding nodes() before subtracting keeps the left side of % from going negative: node 0 of 4 gets
// (0 + 4 - 1) % 4 = 3. With one node, next and previous are both the node itself.
int prev() { return (me() + nodes() - 1) % nodes(); }

TEST(KivMemory, AlignedMemory) {
  // 24 is not a power of two, so rounding an address up with a bit mask would fail this case. For
  // 0 the remainder check is skipped, since p % 0 is undefined.
  for (size_t align : {size_t(0), size_t(16), size_t(64), size_t(24)}) {
    KIV_mem_t* m = KIV_allocate_aligned_memory(100, align, 0);
    ASSERT_NE(m, nullptr);
    uintptr_t p = reinterpret_cast<uintptr_t>(KIV_get_memory_pointer(m));
    if (align) {
      EXPECT_EQ(p % align, 0u) << align;
    }
    std::memset(KIV_get_memory_pointer(m), 1, 100);  // the whole block is usable
    KIV_free_memory(m);
  }
  KIV_mem_t* m = KIV_allocate_memory(8);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(KIV_get_memory_pointer(m)) % 16, 0u);
  KIV_free_memory(m);
  KIV_free_memory(nullptr);
  // Any padding for a 16-byte alignment added to this size would wrap round to a tiny number. The
  // call has to report failure, not hand back a block far smaller than requested.
  EXPECT_EQ(KIV_allocate_aligned_memory(SIZE_MAX - 4, 16, 0), nullptr);  // size overflow
}

TEST(KivMemory, StridedWithBlockEqualToStrideIsContiguous) {
  char buf[64];
  KIV_msgmem_t* m = KIV_declare_strided_msgmem(buf, 8, 5, 8);
  ASSERT_NE(m, nullptr);
  // Blocks of 8 bytes placed every 8 bytes leave no gaps, so the description reduces to a single
  // run of 5 * 8 = 40 bytes.
  EXPECT_EQ(m->kind, KIV_MEM_CONTIGUOUS);
  EXPECT_EQ(m->nbytes, 40);
  KIV_free_msgmem(m);
  EXPECT_EQ(KIV_declare_strided_msgmem(buf, -1, 5, 8), nullptr);
  // The failed declaration returned no object to query, so its status is read by passing null.
  EXPECT_EQ(KIV_get_error_number(nullptr), 4111);
  KIV_free_msgmem(nullptr);
}

// One ring step: send `out` to the next node, receive `in` from the previous.
TEST(KivMessages, PersistentRing) {
  int out = 0, in = -1;
  KIV_msgmem_t* mo = KIV_declare_msgmem(&out, sizeof out);
  KIV_msgmem_t* mi = KIV_declare_msgmem(&in, sizeof in);
  // The receive comes first in the array and is started first in each round, so it is already
  // posted when this node sends.
  KIV_msghandle_t* h[2] = {KIV_declare_receive_from(mi, prev(), 0),
                           KIV_declare_send_to(mo, next(), 0)};
  ASSERT_NE(h[0], nullptr);
  ASSERT_NE(h[1], nullptr);
  // Never started: wait returns at once, the completion test is false.
  EXPECT_EQ(KIV_wait(h[0]), 0);
  EXPECT_EQ(KIV_is_complete(h[0]), 0);
  for (int round = 0; round < 3; ++round) {
    // The buffer may be rewritten here because the wait at the end of the previous round completed
    // the send. The round number exposes stale data: on node 0 of 4 the expected values are 3, 103
    // and 203.
    out = 100 * round + me();
    ASSERT_EQ(KIV_start(h[0]), 0);
    ASSERT_EQ(KIV_start(h[1]), 0);
    // A started handle stays active until a wait or a successful completion test, even if its data
    // has already gone out, so a second start is refused.
    EXPECT_EQ(KIV_start(h[1]), 4120);  // still active
    EXPECT_EQ(KIV_wait_all(h, 2), 0);
    EXPECT_EQ(in, 100 * round + prev());
  }
  KIV_free_msghandle(h[0]);
  KIV_free_msghandle(h[1]);
  KIV_free_msgmem(mo);
  KIV_free_msgmem(mi);
  EXPECT_EQ(KIV_start(nullptr), 4111);
}

// Multiples, one of them grouped into another, completed by polling.
TEST(KivMessages, NestedMultipleRing) {
  double out[2] = {0, 0}, in[2] = {-1, -1};
  KIV_msgmem_t* mo0 = KIV_declare_msgmem(&out[0], sizeof(double));
  KIV_msgmem_t* mo1 = KIV_declare_msgmem(&out[1], sizeof(double));
  KIV_msgmem_t* mi0 = KIV_declare_msgmem(&in[0], sizeof(double));
  KIV_msgmem_t* mi1 = KIV_declare_msgmem(&in[1], sizeof(double));
  // Messages forward round the ring, and backward. All carry tag 11, so
  // between one pair of nodes (1 or 2 nodes) they match in the order
  // started: both receives are started in the order of the sends.
  KIV_msghandle_t* inner[2] = {KIV_declare_receive_from(mi0, prev(), 0),
                               KIV_declare_receive_from(mi1, next(), 0)};
  // Grouping hands the two receives over to the multiple; from here on they are started, completed
  // and freed only through it.
  KIV_msghandle_t* first = KIV_declare_multiple(inner, 2);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->count, 2);
  KIV_msghandle_t* outer[3] = {KIV_declare_send_to(mo0, next(), 0), first,
                               KIV_declare_send_to(mo1, prev(), 0)};
  KIV_msghandle_t* all = KIV_declare_multiple(outer, 3);
  ASSERT_NE(all, nullptr);
  // The inner multiple is expanded in place: chain order = request order.
  EXPECT_EQ(all->count, 4);
  std::vector<KIV_msghandle_t*> chain;
  // The walk begins at all->next because the head stands for the group and is not itself one of
  // the four messages.
  for (KIV_msghandle_t* m = all->next; m; m = m->next) chain.push_back(m);
  EXPECT_EQ(chain, (std::vector<KIV_msghandle_t*>{outer[0], inner[0], inner[1], outer[2]}));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(all->requests[i], chain[i]->request);
  EXPECT_EQ(KIV_start(inner[0]), 4120);  // owned by the multiple
  for (int round = 1; round <= 2; ++round) {
    // Opposite signs tell the two directions apart even when both neighbours are the same node.
    // With 2 nodes, node 0 expects 11 and -11 in round 1, so crossed messages would show up as
    // swapped signs.
    out[0] = round * 10 + me();
    out[1] = -(round * 10 + me());
    ASSERT_EQ(KIV_start(all), 0);
    // The test that reports completion also ends the active state, so no wait follows, and the
    // next round can start the group again.
    while (!KIV_is_complete(all)) {
    }
    EXPECT_EQ(KIV_is_complete(all), 0);  // no longer active
    EXPECT_EQ(in[0], round * 10 + prev());
    EXPECT_EQ(in[1], -(round * 10 + next()));
  }
  // Freeing the outer multiple is enough for all four messages, as they belong to it. The memory
  // descriptions stay with the caller and are freed separately, after the handles.
  KIV_free_msghandle(all);
  for (KIV_msgmem_t* m : {mo0, mo1, mi0, mi1}) KIV_free_msgmem(m);
}

// Receive with sign +1 takes data from the forward neighbour, which sends
// with sign -1; strided memory on the send side, contiguous on the other.
TEST(KivMessages, RelativeStridedExchange) {
  // A one-dimensional topology over all nodes makes direction 0 the ring of node numbers, so +1 is
  // next() and -1 is prev(). It has to be declared before the relative handles that depend on it.
  const int dims[1] = {nodes()};
  ASSERT_EQ(KIV_declare_logical_topology(dims, 1), 0);
  // Send bytes 0..3, 8..11, 16..19 of a 24-byte pattern.
  unsigned char src[24], dst[12];
  // Each node uses its own range of byte values, which with 4 nodes ends at 3 * 24 + 23 = 95 and
  // so fits in a byte without wrapping.
  for (int i = 0; i < 24; ++i) src[i] = static_cast<unsigned char>(me() * 24 + i);
  std::memset(dst, 0xff, sizeof dst);
  KIV_msgmem_t* ms = KIV_declare_strided_msgmem(src, 4, 3, 8);
  ASSERT_NE(ms, nullptr);
  EXPECT_EQ(ms->kind, KIV_MEM_STRIDED);
  KIV_msgmem_t* md = KIV_declare_msgmem(dst, sizeof dst);
  KIV_msghandle_t* h[2] = {KIV_declare_receive_relative(md, 0, +1, 0),
                           KIV_declare_send_relative(ms, 0, -1, 0)};
  ASSERT_NE(h[0], nullptr);
  ASSERT_NE(h[1], nullptr);
  EXPECT_EQ(h[0]->src, next());
  EXPECT_EQ(h[1]->dest, prev());
  KIV_msghandle_t* multi = KIV_declare_multiple(h, 2);
  ASSERT_EQ(KIV_start(multi), 0);
  ASSERT_EQ(KIV_wait(multi), 0);
  // The blocks arrive packed: byte 4 * b + i comes from offset 8 * b + i at the sender. dst[5] is
  // b = 1, i = 1, thus source byte 9, which on node 0 of 2 holds 24 + 9 = 33.
  for (int b = 0; b < 3; ++b)
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(dst[4 * b + i], static_cast<unsigned char>(next() * 24 + 8 * b + i));
  EXPECT_EQ(KIV_declare_send_relative(md, 1, +1, 0), nullptr);  // no direction 1
  EXPECT_EQ(KIV_get_error_number(nullptr), 4111);
  KIV_free_msghandle(multi);
  KIV_free_msgmem(ms);
  KIV_free_msgmem(md);
}

// Two strided runs at absolute addresses, received as one contiguous block.
TEST(KivMessages, StridedArrayMemory) {
  int a[6], b[9], dst[2 + 3];
  for (int i = 0; i < 6; ++i) a[i] = 1000 * me() + i;
  for (int i = 0; i < 9; ++i) b[i] = 1000 * me() + 100 + i;
  void* bases[2] = {&a[1], &b[0]};
  // Block sizes and strides are in bytes, counts in blocks. With 4-byte ints a block is one
  // element and a stride of 12 skips three elements.
  int blocks[2] = {4, 4};
  int counts[2] = {2, 3};
  int strides[2] = {12, 12};  // a[1], a[4]; b[0], b[3], b[6]
  KIV_msgmem_t* ms = KIV_declare_strided_array_msgmem(bases, blocks, counts, strides, 2);
  ASSERT_NE(ms, nullptr);
  KIV_msgmem_t* md = KIV_declare_msgmem(dst, sizeof dst);
  KIV_msghandle_t* h[2] = {KIV_declare_receive_from(md, prev(), 0),
                           KIV_declare_send_to(ms, next(), 0)};
  ASSERT_EQ(KIV_start(h[0]), 0);
  ASSERT_EQ(KIV_start(h[1]), 0);
  KIV_wait_all(h, 2);
  // Runs are sent in the order of the bases array, the first one completely before the second. If
  // the previous node is 1, the result is 1001, 1004, 1100, 1103, 1106.
  int p = 1000 * prev();
  EXPECT_EQ(std::vector<int>(dst, dst + 5),
            (std::vector<int>{p + 1, p + 4, p + 100, p + 103, p + 106}));
  KIV_free_msghandle(h[0]);
  KIV_free_msghandle(h[1]);
  KIV_free_msgmem(ms);
  KIV_free_msgmem(md);
}

TEST(KivCollectives, BroadcastSendsExactlyTheCount) {
  unsigned char buf[16];
  // Receivers start with a value that differs from the source data at every index, so both a
  // missing byte below 10 and an extra byte from 10 on are noticed.
  for (int i = 0; i < 16; ++i) buf[i] = static_cast<unsigned char>(me() == 0 ? i : 200 + me());
  ASSERT_EQ(KIV_broadcast(buf, 10), 0);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(buf[i], i);
  for (int i = 10; i < 16; ++i) EXPECT_EQ(buf[i], me() == 0 ? i : 200 + me());
  EXPECT_EQ(KIV_broadcast(buf, -1), 4111);
  EXPECT_EQ(KIV_barrier(), 0);
}

TEST(KivCollectives, SumsMaximaMinima) {
  const int n = nodes();
  int i = me() + 1;
  ASSERT_EQ(KIV_sum_int(&i), 0);
  EXPECT_EQ(i, n * (n + 1) / 2);
  float f = 0.5f * (me() + 1);
  ASSERT_EQ(KIV_sum_float(&f), 0);
  // Exact comparison is valid because every term is a small multiple of a power of two and no
  // partial sum is rounded.
  EXPECT_EQ(f, 0.25f * n * (n + 1));
  double d = 0.25 * (me() + 1), e = d;
  ASSERT_EQ(KIV_sum_double(&d), 0);
  ASSERT_EQ(KIV_sum_double_extended(&e), 0);
  EXPECT_EQ(d, 0.125 * n * (n + 1));
  EXPECT_EQ(e, d);
  float fmax = static_cast<float>(me()), fmin = fmax;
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
  // The product is taken in 32-bit unsigned arithmetic and wraps, so each node's word fits in 32
  // bits even where unsigned long is wider.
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
    EXPECT_EQ(d[i], 0.25 * n * (n - 1) + n * i);
    EXPECT_TRUE(sameOnEveryNode(d[i]));
  }
  for (int i = 0; i < 5; ++i) {
    // For n = 4 and i = 2 this is 0.125 * 12 - 8 = -6.5, again exact in float.
    EXPECT_EQ(f[i], 0.125f * n * (n - 1) - n * i);
    EXPECT_TRUE(sameOnEveryNode(f[i]));
  }
  EXPECT_EQ(KIV_sum_double_array(d.data(), 0), 0);
  EXPECT_EQ(KIV_sum_double_array(d.data(), -2), 4111);
}

// Copying through memcpy makes no assumption about the alignment of the two buffers. The result
// goes back into acc; in is only read.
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
  // The carry test needs the old a[0], which is why the low word is stored only afterwards.
  a[1] += b[1] + (lo < a[0] ? 1u : 0u);
  a[0] = lo;
  std::memcpy(acc, a, 8);
}

// Word-wise sums of a large block: the function must see whole blocks.
constexpr int kWords = 1500;
void addBlock(void* acc, void* in) {
  uint32_t* a = static_cast<uint32_t*>(acc);
  const uint32_t* b = static_cast<const uint32_t*>(in);
  for (int i = 0; i < kWords; ++i) a[i] += b[i];
}

TEST(KivCollectives, BinaryReduction) {
  const uint32_t n = static_cast<uint32_t>(nodes());
  // The start value lies 16 below the wrap, so adding nodes overflows on purpose. With 4 nodes the
  // result is 0xffffffc0 + 6 = 0xffffffc6.
  uint32_t u = 0xfffffff0u + static_cast<uint32_t>(me());
  ASSERT_EQ(KIV_binary_reduction(&u, 4, addUnsigned), 0);
  EXPECT_EQ(u, 0xfffffff0u * n + n * (n - 1) / 2);  // modulo 2^32

  uint32_t w[2] = {0xffffffffu, static_cast<uint32_t>(me())};
  ASSERT_EQ(KIV_binary_reduction(w, 8, addWithCarry), 0);
  uint64_t total = 0;
  // Low words of all ones force a carry at each step, so a reduction that lost one would leave
  // w[1] too small.
  for (uint32_t k = 0; k < n; ++k) total += (uint64_t(k) << 32) | 0xffffffffu;
  EXPECT_EQ(w[0], static_cast<uint32_t>(total));
  EXPECT_EQ(w[1], static_cast<uint32_t>(total >> 32));

  std::vector<uint32_t> block(kWords);
  for (int i = 0; i < kWords; ++i) block[i] = static_cast<uint32_t>(i * (me() + 1));
  // The length is in bytes, 1500 * 4 = 6000, and must match the kWords words that addBlock handles
  // per call.
  ASSERT_EQ(KIV_binary_reduction(block.data(), kWords * 4, addBlock), 0);
  for (int i = 0; i < kWords; ++i) ASSERT_EQ(block[i], static_cast<uint32_t>(i) * n * (n + 1) / 2);
  EXPECT_TRUE(sameOnEveryNode(u));
  EXPECT_EQ(KIV_binary_reduction(&u, -4, addUnsigned), 4111);
}

}  // namespace
