// The default lattice memory allocator and the site-array allocation of
// lattice fields.
//
// Every block is one heap allocation of n + 16 bytes and one entry
// (aligned -> raw) in alignmentMap(); freeing looks the entry up and
// erases it. No pooling. Failures: see zam_allocator.h.
#include "zam_allocator.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <limits>
#include <map>
#include <new>

#include "zam_init.h"
#include "zam_layout.h"
#include "zam_stdio.h"

namespace ZAM {
namespace Allocator {
namespace {

constexpr std::size_t kAlignment = 16;

// Aligned block address -> raw address of the underlying allocation. Made
// on first use and never destroyed, like the allocator itself, so a field
// that outlives main (a global, a singleton's member) can still be freed
// during static destruction.
std::map<unsigned char*, unsigned char*>& alignmentMap() {
  static auto* map = new std::map<unsigned char*, unsigned char*>;
  return *map;
}

}  // namespace

void* ZAMDefaultAllocator::allocate(std::size_t n, const MemoryPoolHint&) {
  unsigned char* raw = nullptr;
  try {
    if (n > std::numeric_limits<std::size_t>::max() - kAlignment) throw std::bad_alloc();
    // The no-throw form, its failure turned into bad_alloc here: the same
    // for this program, and it also fails this way under AddressSanitizer,
    // whose throwing form ends the process instead.
    raw = new (std::nothrow) unsigned char[n + kAlignment];
    if (raw == nullptr) throw std::bad_alloc();
  } catch (std::bad_alloc&) {
    ZARIR::cerr << "Unable to allocate memory in allocate()" << std::endl;
    throw;
  }
  std::uintptr_t a = (reinterpret_cast<std::uintptr_t>(raw) + (kAlignment - 1)) &
                     ~static_cast<std::uintptr_t>(kAlignment - 1);
  unsigned char* aligned = raw + (a - reinterpret_cast<std::uintptr_t>(raw));
  if (!alignmentMap().emplace(aligned, raw).second) {
    fatal("Failed to insert (unaligned,aligned) pair into map");
  }
  return aligned;
}

void ZAMDefaultAllocator::free(void* p) {
  auto it = alignmentMap().find(static_cast<unsigned char*>(p));
  if (it == alignmentMap().end()) {
    fatal("Pointer not found in map");
  }
  unsigned char* raw = it->second;
  alignmentMap().erase(it);
  delete[] raw;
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

void* allocateLatticeSites(std::size_t sites, std::size_t bytesPerSite,
                           const MemoryPoolHint& hint) {
  try {
    if (bytesPerSite != 0 && sites > std::numeric_limits<std::size_t>::max() / bytesPerSite)
      throw std::bad_alloc();
    return theZAMAllocator::Instance().allocate(sites * bytesPerSite, hint);
  } catch (std::bad_alloc&) {
    ZARIR::cerr << "Allocation failed in OLattice alloc_mem" << std::endl;
    theZAMAllocator::Instance().dump();
    ZAM_abort(1);
  }
}

}  // namespace Allocator
}  // namespace ZAM
