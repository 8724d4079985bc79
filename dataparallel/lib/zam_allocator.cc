// The default lattice memory allocator and the site-array allocation of
// lattice fields.
//
// Every block is one heap allocation and one entry (aligned -> raw) in
// alignmentMap(); freeing looks the entry up and erases it. A block starts
// on a cache line (n + 64 bytes from the heap), so a field's sites never
// straddle one line more than their size needs. A block of 1 MiB or more
// (the site arrays of the lattice fields and the packed links) is instead
// cut from 2 MiB-aligned memory in whole 2 MiB pages that the system is
// asked to back with huge pages: a sweep over such fields then walks a few
// page-table entries instead of one per 4 kB, which on a loaded memory
// system makes the hot kernels measurably faster. Freed blocks are kept,
// up to kCacheBytes in all, and handed out again to the next request of
// the same size: expressions make and drop temporaries of a few sizes
// over and over, and fetching them fresh from the system each time costs
// a page fault per page. When memory runs
// out, the kept blocks are given back and the request is tried once more.
// Failures: see zam_allocator.h.
#include "zam_allocator.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <map>
#include <new>
#include <string>
#include <vector>

#include <sys/mman.h>

#include "zam_init.h"
#include "zam_layout.h"
#include "zam_stdio.h"

namespace ZAM {
namespace Allocator {
namespace {

constexpr std::size_t kAlignment = 64;
constexpr std::size_t kHugePage = std::size_t(2) << 20;
constexpr std::size_t kHugeFrom = std::size_t(1) << 20;

bool huge(std::size_t n) { return n >= kHugeFrom; }
std::size_t hugeBytes(std::size_t n) { return (n + kHugePage - 1) / kHugePage * kHugePage; }

// A raw block of a request of n bytes back to the system.
void giveBack(unsigned char* raw, std::size_t n) {
  if (huge(n))
    std::free(raw);
  else
    delete[] raw;
}

// Aligned block address -> raw address of the underlying allocation. Made
// on first use and never destroyed, like the allocator itself, so a field
// that outlives main (a global, a singleton's member) can still be freed
// during static destruction.
std::map<unsigned char*, unsigned char*>& alignmentMap() {
  static auto* map = new std::map<unsigned char*, unsigned char*>;
  return *map;
}

// Freed raw blocks by their request size, most recently freed last.
constexpr std::size_t kCacheBytes = std::size_t(256) << 20;
struct FreeBlocks {
  std::map<std::size_t, std::vector<unsigned char*>> bySize;
  std::size_t bytes = 0;
};
FreeBlocks& freeBlocks() {
  static auto* blocks = new FreeBlocks;
  return *blocks;
}
// The raw size of each block handed out, by its raw address.
std::map<unsigned char*, std::size_t>& rawSizes() {
  static auto* sizes = new std::map<unsigned char*, std::size_t>;
  return *sizes;
}

unsigned char* takeCached(std::size_t n) {
  FreeBlocks& f = freeBlocks();
  auto it = f.bySize.find(n);
  if (it == f.bySize.end() || it->second.empty()) return nullptr;
  unsigned char* raw = it->second.back();
  it->second.pop_back();
  f.bytes -= n;
  return raw;
}

void releaseCache() {
  FreeBlocks& f = freeBlocks();
  for (auto& entry : f.bySize)
    for (unsigned char* raw : entry.second) giveBack(raw, entry.first);
  f.bySize.clear();
  f.bytes = 0;
}

// The no-throw form, its failure turned into bad_alloc by the caller: the
// same for this program, and it also fails this way under
// AddressSanitizer, whose throwing form ends the process instead.
unsigned char* fromSystem(std::size_t n) {
  if (!huge(n)) return new (std::nothrow) unsigned char[n + kAlignment];
  void* raw = std::aligned_alloc(kHugePage, hugeBytes(n));
  // Only advice: without huge pages the block is as good, just slower.
  if (raw != nullptr) madvise(raw, hugeBytes(n), MADV_HUGEPAGE);
  return static_cast<unsigned char*>(raw);
}

unsigned char* fresh(std::size_t n) {
  unsigned char* raw = fromSystem(n);
  if (raw == nullptr && freeBlocks().bytes > 0) {
    releaseCache();
    raw = fromSystem(n);
  }
  return raw;
}

}  // namespace

void* ZAMDefaultAllocator::allocate(std::size_t n, const MemoryPoolHint&) {
  unsigned char* raw = nullptr;
  try {
    if (n > std::numeric_limits<std::size_t>::max() - kHugePage) throw std::bad_alloc();
    raw = takeCached(n);
    if (raw == nullptr) raw = fresh(n);
    if (raw == nullptr) throw std::bad_alloc();
    rawSizes()[raw] = n;
  } catch (std::bad_alloc&) {
    ZARIR::cerr << "Unable to allocate memory in allocate()" << std::endl;
    throw;
  }
  std::uintptr_t a = (reinterpret_cast<std::uintptr_t>(raw) + (kAlignment - 1)) &
                     ~static_cast<std::uintptr_t>(kAlignment - 1);
  unsigned char* aligned = raw + (a - reinterpret_cast<std::uintptr_t>(raw));
  // The map is this node's own: only this node can meet these.
  if (!alignmentMap().emplace(aligned, raw).second) {
    fatalLocal("Failed to insert (unaligned,aligned) pair into map");
  }
  return aligned;
}

void ZAMDefaultAllocator::free(void* p) {
  auto it = alignmentMap().find(static_cast<unsigned char*>(p));
  if (it == alignmentMap().end()) {
    fatalLocal("Pointer not found in map");
  }
  unsigned char* raw = it->second;
  alignmentMap().erase(it);
  auto size = rawSizes().find(raw);
  const std::size_t n = size->second;
  rawSizes().erase(size);
  FreeBlocks& f = freeBlocks();
  if (n <= kCacheBytes - f.bytes) {
    f.bySize[n].push_back(raw);
    f.bytes += n;
  } else {
    giveBack(raw, n);
  }
}

void ZAMDefaultAllocator::dump() {
  if (!Layout::primaryNode()) return;
  ZARIR::cout << "Dumping memory map" << std::endl;
  for (const auto& entry : alignmentMap())
    std::printf("mem= 0x%" PRIxPTR "  unaligned= 0x%" PRIxPTR "\n",
                reinterpret_cast<std::uintptr_t>(entry.first),
                reinterpret_cast<std::uintptr_t>(entry.second));
  std::fflush(stdout);
}

void ZAMDefaultAllocator::pushFunc(const char*, int) {}
void ZAMDefaultAllocator::popFunc() {}

std::size_t ZAMDefaultAllocator::numBlocks() const { return alignmentMap().size(); }

namespace {
// " for a field of the lattice X Y Z T", for the message of a failed
// allocation; empty before a lattice is laid out.
std::string latticeText() {
  const multi1d<int>& n = Layout::lattSize();
  if (n.size() == 0) return std::string();
  return " for a field of the lattice " + Layout::extentsText(n);
}
}  // namespace

void* allocateLatticeSites(std::size_t sites, std::size_t bytesPerSite,
                           const MemoryPoolHint& hint) {
  void* p = nullptr;
  if (bytesPerSite == 0 || sites <= std::numeric_limits<std::size_t>::max() / bytesPerSite) {
    try {
      p = theZAMAllocator::Instance().allocate(sites * bytesPerSite, hint);
    } catch (std::bad_alloc&) {
      // allocate() has said so; the failure ends the job below.
    }
  }
  if (p == nullptr) {
    theZAMAllocator::Instance().dump();
    fatalLocal("Allocation failed in OLattice alloc_mem: ", sites, " sites of ", bytesPerSite,
               " bytes asked", latticeText());
  }
  return p;
}

}  // namespace Allocator
}  // namespace ZAM
