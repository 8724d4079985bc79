// Takes the lattice allocator's failure paths, so run tests can check the
// messages, the memory map and the exit status. The layer is started first.
// Usage: alloc_probe CASE
//   out-of-memory  three live blocks, then a site array too large to exist
//   overflow       three live blocks, then sites x bytes overflowing size_t
//   double-free    frees one block twice
//   foreign-free   frees a pointer the allocator never handed out
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "zam_allocator.h"
#include "zam_init.h"

using namespace ZAM;
using Allocator::theZAMAllocator;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: alloc_probe CASE\n");
    return 2;
  }
  const std::string c = argv[1];
  ZAM_initialize(&argc, &argv);
  Allocator::ZAMDefaultAllocator& a = theZAMAllocator::Instance();
  Allocator::MemoryPoolHint hint;
  if (c == "out-of-memory" || c == "overflow") {
    for (int i = 0; i < 3; ++i) a.allocate(64 * (i + 1), hint);
    if (c == "out-of-memory")
      Allocator::allocateLatticeSites(std::size_t(1) << 40, 2304);
    else
      Allocator::allocateLatticeSites(SIZE_MAX / 2, 2304);
  } else if (c == "double-free") {
    void* p = a.allocate(16, hint);
    a.free(p);
    a.free(p);
  } else if (c == "foreign-free") {
    static int x;
    a.free(&x);
  }
  std::printf("survived\n");
  ZAM_finalize();
  return 0;
}
