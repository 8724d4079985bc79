// The lattice memory allocator: cache-line aligned blocks for the site arrays
// of lattice fields, with a map from each aligned block to the raw block it
// was cut from so that it can be freed and listed.
//
// Obtain it with Allocator::theZAMAllocator::Instance(); it is made on first
// use and never destroyed.
//  allocate(n, hint): n bytes (size_t), 64-byte aligned, 0 to 63 bytes after
//    the start of a raw block of n + 64 bytes; from 1 MiB on, a block of
//    whole 2 MiB pages, 2 MiB-aligned and advised for huge pages. Out of
//    memory (or n + 2 MiB overflowing):
//    "Unable to allocate memory in allocate()" on ZARIR::cerr and
//    std::bad_alloc is thrown on. An aligned address already in the map
//    ends the job through fatalLocal. The hint is not read.
//  free(p): releases a block that allocate handed out; any other pointer, or
//    a second free, ends the job through fatalLocal with "Pointer not found
//    in map". Freed blocks are kept (256 MiB in all at most) for later
//    requests of the same size; when the system has no memory left they are
//    given back and the request is tried again before it fails.
//  dump(): on the primary node, "Dumping memory map" and one line per live
//    block in increasing order of the aligned address.
//
// allocateLatticeSites(sites, bytesPerSite) is the allocation of a lattice
// field's site array: the byte count is checked for overflow, and any
// failure prints the memory map (dump) and ends the job through fatalLocal
// with "Allocation failed in OLattice alloc_mem: N sites of B bytes asked
// for a field of the lattice X Y Z T" (the lattice once one is laid out),
// status 1. It never returns null.
#ifndef ZAM_ALLOCATOR_H
#define ZAM_ALLOCATOR_H

#include <cstddef>
#include <new>

#include "zam_singleton.h"

namespace ZAM {
namespace Allocator {

// Placement hint passed with each request; the default allocator ignores it.
struct MemoryPoolHint {
  MemoryPoolHint() = default;
  explicit MemoryPoolHint(int h) : hint(h) {}
  int hint = 0;
};

class ZAMDefaultAllocator {
 public:
  void* allocate(std::size_t n, const MemoryPoolHint& hint);
  void free(void* p);
  void dump();

  // Hooks for a tracking allocator; they do nothing here.
  void init() {}
  void pushFunc(const char* func, int line);
  void popFunc();

  // The number of live blocks.
  std::size_t numBlocks() const;

 private:
  friend struct CreateUsingNew<ZAMDefaultAllocator>;
  ZAMDefaultAllocator() = default;
  ~ZAMDefaultAllocator() = default;
  ZAMDefaultAllocator(const ZAMDefaultAllocator&) = delete;
  ZAMDefaultAllocator& operator=(const ZAMDefaultAllocator&) = delete;
};

typedef SingletonHolder<ZAMDefaultAllocator, CreateUsingNew, NoDestroy, SingleThreaded>
    theZAMAllocator;

// Site array of a lattice field: sites * bytesPerSite bytes from the default
// allocator; fatal on overflow or when memory runs out.
void* allocateLatticeSites(std::size_t sites, std::size_t bytesPerSite,
                           const MemoryPoolHint& hint = MemoryPoolHint());

// A standard-library allocator over the default allocator, for arrays of
// lattice size kept outside lattice fields (packed links of the kernels):
// they get the same alignment and huge pages.
template <class T>
struct LatticeArrayAllocator {
  typedef T value_type;
  LatticeArrayAllocator() = default;
  template <class U>
  LatticeArrayAllocator(const LatticeArrayAllocator<U>&) {}
  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
    return static_cast<T*>(theZAMAllocator::Instance().allocate(n * sizeof(T), MemoryPoolHint()));
  }
  void deallocate(T* p, std::size_t) { theZAMAllocator::Instance().free(p); }
  template <class U>
  bool operator==(const LatticeArrayAllocator<U>&) const { return true; }
  template <class U>
  bool operator!=(const LatticeArrayAllocator<U>&) const { return false; }
};

}  // namespace Allocator
}  // namespace ZAM

#endif
