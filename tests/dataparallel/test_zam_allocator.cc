// Lattice memory allocator: alignment, the block map, the memory map
// printout and the singleton. Failure paths are run tests (alloc_probe).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <regex>
#include <string>
#include <vector>

#include "zam_allocator.h"
#include "zam_layout.h"

using namespace ZAM;
using Allocator::theZAMAllocator;

namespace {
std::uintptr_t addr(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }
}  // namespace

TEST(Allocator, InstanceIsOneObject) {
  EXPECT_EQ(&theZAMAllocator::Instance(), &theZAMAllocator::Instance());
}

TEST(Allocator, BlocksAreAlignedUsableAndFreed) {
  Allocator::ZAMDefaultAllocator& a = theZAMAllocator::Instance();
  const std::size_t before = a.numBlocks();
  std::vector<void*> blocks;
  // Below and from the size that takes whole huge pages.
  for (std::size_t n : {std::size_t(0), std::size_t(1), std::size_t(15), std::size_t(16),
                        std::size_t(17), std::size_t(1000), std::size_t(4096 + 3),
                        (std::size_t(1) << 20) - 1, std::size_t(1) << 20,
                        (std::size_t(5) << 20) + 7}) {
    void* p = a.allocate(n, Allocator::MemoryPoolHint());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(addr(p) % 64, 0u) << n << " bytes";
    if (n >= (std::size_t(1) << 20)) {
      EXPECT_EQ(addr(p) % (std::size_t(2) << 20), 0u) << n << " bytes";
    }
    std::memset(p, 0xab, n);  // the asked-for length fits
    blocks.push_back(p);
  }
  EXPECT_EQ(a.numBlocks(), before + blocks.size());
  for (void* p : blocks) a.free(p);
  EXPECT_EQ(a.numBlocks(), before);
}

// A freed block is handed out again for a request of its size, and only
// then: kept blocks are not live, and a block of another size is new.
TEST(Allocator, FreedBlocksServeRequestsOfTheirSize) {
  Allocator::ZAMDefaultAllocator& a = theZAMAllocator::Instance();
  const std::size_t before = a.numBlocks();
  void* p = a.allocate(777, Allocator::MemoryPoolHint());
  a.free(p);
  EXPECT_EQ(a.numBlocks(), before);
  void* q = a.allocate(777, Allocator::MemoryPoolHint());
  EXPECT_EQ(q, p);
  void* r = a.allocate(778, Allocator::MemoryPoolHint());
  EXPECT_NE(r, p);
  EXPECT_EQ(a.numBlocks(), before + 2);
  a.free(q);
  a.free(r);
  EXPECT_EQ(a.numBlocks(), before);
}

// A standard container on the lattice allocator holds one of its blocks
// while it lives, with the allocator's alignment.
TEST(Allocator, LatticeArraysAreItsBlocks) {
  Allocator::ZAMDefaultAllocator& a = theZAMAllocator::Instance();
  const std::size_t before = a.numBlocks();
  {
    std::vector<double, Allocator::LatticeArrayAllocator<double>> v(3 << 17, 1.5);
    EXPECT_EQ(a.numBlocks(), before + 1);
    EXPECT_EQ(addr(v.data()) % (std::size_t(2) << 20), 0u);
    EXPECT_EQ(v.back(), 1.5);
  }
  EXPECT_EQ(a.numBlocks(), before);
}

TEST(Allocator, LatticeSitesAreOneBlock) {
  Allocator::ZAMDefaultAllocator& a = theZAMAllocator::Instance();
  const std::size_t before = a.numBlocks();
  void* p = Allocator::allocateLatticeSites(1000, 2304);
  EXPECT_EQ(addr(p) % 16, 0u);
  static_cast<unsigned char*>(p)[1000 * 2304 - 1] = 1;
  EXPECT_EQ(a.numBlocks(), before + 1);
  a.free(p);
  EXPECT_EQ(a.numBlocks(), before);
}

TEST(Allocator, DumpListsLiveBlocksInAddressOrder) {
  Allocator::ZAMDefaultAllocator& a = theZAMAllocator::Instance();
  ASSERT_EQ(a.numBlocks(), 0u);
  void* p[3];
  for (int i = 0; i < 3; ++i) p[i] = a.allocate(48 * (i + 1), Allocator::MemoryPoolHint(1));
  ::testing::internal::CaptureStdout();
  a.dump();
  std::fflush(stdout);
  std::cout.flush();
  const std::string out = ::testing::internal::GetCapturedStdout();
  for (void* q : p) a.free(q);

  if (!Layout::primaryNode()) {
    EXPECT_EQ(out, "");
    return;
  }
  const std::string head = "Dumping memory map\n";
  ASSERT_EQ(out.compare(0, head.size(), head), 0) << out;
  std::regex line("mem= 0x([0-9a-f]+)  unaligned= 0x([0-9a-f]+)\n");
  std::vector<std::uintptr_t> seen;
  for (auto it = std::sregex_iterator(out.begin() + head.size(), out.end(), line);
       it != std::sregex_iterator(); ++it) {
    std::uintptr_t mem = std::stoull((*it)[1].str(), nullptr, 16);
    std::uintptr_t raw = std::stoull((*it)[2].str(), nullptr, 16);
    EXPECT_EQ(mem % 64, 0u);
    EXPECT_LE(raw, mem);
    EXPECT_LT(mem - raw, 64u);
    seen.push_back(mem);
  }
  ASSERT_EQ(seen.size(), 3u) << out;
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  std::vector<std::uintptr_t> given = {addr(p[0]), addr(p[1]), addr(p[2])};
  std::sort(given.begin(), given.end());
  EXPECT_EQ(seen, given);
}
