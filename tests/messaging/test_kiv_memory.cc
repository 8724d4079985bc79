// KIV aligned memory and message-memory descriptions. Runs on 1, 2 and 4
// processes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "kiv.h"
#include "kiv_internal.h"

namespace {

TEST(KivMemory, AlignedMemory) {
  // 0 asks for no particular alignment, so only usability is tested. 24 is not a power of two,
  // which rounding by bit masks would get wrong.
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
  // Adding the alignment to this size wraps round: SIZE_MAX - 4 + 16 is 11, so an unchecked sum
  // would ask for a tiny block.
  EXPECT_EQ(KIV_allocate_aligned_memory(SIZE_MAX - 4, 16, 0), nullptr);  // size overflow
}

TEST(KivMemory, StridedWithBlockEqualToStrideIsContiguous) {
  char buf[64];
  // Five blocks of 8 bytes at stride 8 leave no gaps, so the description collapses to one run of 5
  // * 8 = 40 bytes.
  KIV_msgmem_t* m = KIV_declare_strided_msgmem(buf, 8, 5, 8);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->kind, KIV_MEM_CONTIGUOUS);
  EXPECT_EQ(m->nbytes, 40);
  KIV_free_msgmem(m);
  EXPECT_EQ(KIV_declare_strided_msgmem(buf, -1, 5, 8), nullptr);
  EXPECT_EQ(KIV_get_error_number(nullptr), 4111);
  KIV_free_msgmem(nullptr);
}

}  // namespace
