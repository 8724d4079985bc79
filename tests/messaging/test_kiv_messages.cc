// KIV persistent messages, single, grouped, relative and strided. Runs on
// 1, 2 and 4 processes, round the ring of nodes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "kiv.h"
#include "kiv_internal.h"
#include "kiv_test_util.h"

namespace {

using kivtest::me;
using kivtest::next;
using kivtest::nodes;
using kivtest::prev;

// One ring step: send `out` to the next node, receive `in` from the previous.
TEST(KivMessages, PersistentRing) {
  int out = 0, in = -1;
  KIV_msgmem_t* mo = KIV_declare_msgmem(&out, sizeof out);
  KIV_msgmem_t* mi = KIV_declare_msgmem(&in, sizeof in);
  KIV_msghandle_t* h[2] = {KIV_declare_receive_from(mi, prev(), 0),
                           KIV_declare_send_to(mo, next(), 0)};
  ASSERT_NE(h[0], nullptr);
  ASSERT_NE(h[1], nullptr);
  // Never started: wait returns at once, the completion test is false.
  EXPECT_EQ(KIV_wait(h[0]), 0);
  EXPECT_EQ(KIV_is_complete(h[0]), 0);
  for (int round = 0; round < 3; ++round) {
    out = 100 * round + me();
    ASSERT_EQ(KIV_start(h[0]), 0);
    ASSERT_EQ(KIV_start(h[1]), 0);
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
  for (KIV_msghandle_t* m = all->next; m; m = m->next) chain.push_back(m);
  EXPECT_EQ(chain, (std::vector<KIV_msghandle_t*>{outer[0], inner[0], inner[1], outer[2]}));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(all->requests[i], chain[i]->request);
  EXPECT_EQ(KIV_start(inner[0]), 4120);  // owned by the multiple
  for (int round = 1; round <= 2; ++round) {
    out[0] = round * 10 + me();
    out[1] = -(round * 10 + me());
    ASSERT_EQ(KIV_start(all), 0);
    while (!KIV_is_complete(all)) {
    }
    EXPECT_EQ(KIV_is_complete(all), 0);  // no longer active
    EXPECT_EQ(in[0], round * 10 + prev());
    EXPECT_EQ(in[1], -(round * 10 + next()));
  }
  KIV_free_msghandle(all);
  for (KIV_msgmem_t* m : {mo0, mo1, mi0, mi1}) KIV_free_msgmem(m);
}

// Receive with sign +1 takes data from the forward neighbour, which sends
// with sign -1; strided memory on the send side, contiguous on the other.
TEST(KivMessages, RelativeStridedExchange) {
  const int dims[1] = {nodes()};
  ASSERT_EQ(KIV_declare_logical_topology(dims, 1), 0);
  // Send bytes 0..3, 8..11, 16..19 of a 24-byte pattern.
  unsigned char src[24], dst[12];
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
  int p = 1000 * prev();
  EXPECT_EQ(std::vector<int>(dst, dst + 5),
            (std::vector<int>{p + 1, p + 4, p + 100, p + 103, p + 106}));
  KIV_free_msghandle(h[0]);
  KIV_free_msghandle(h[1]);
  KIV_free_msgmem(ms);
  KIV_free_msgmem(md);
}

}  // namespace
