// The site-loop paths of the kernels (the Wilson hopping term, the clover
// term) and the one choice among them: a portable loop, and loops for the
// processor's vector units, each compiled for its instruction set in a file
// of its own (cmake/VeltraSimd.cmake).
//
//  Path            kPortable, kAvx2 (AVX2 with FMA), kAvx512 (AVX-512 F, DQ,
//                  VL with FMA); the numbers are the kit's WFM_PATH_* values.
//  cpuRuns(path)   whether this processor and its operating system run the
//                  instructions of path (the portable path always).
//  name(path)      "portable", "avx2", "avx512", or "unknown".
//  LoopSet<Loops>  the loops of one kernel by path: the portable loops and
//                  the SIMD ones, null where this build holds none.
//    of(path)        the loops of path, or null;
//    available(path) the build holds them and the processor runs them;
//    best()          the widest available path.
//  Selection<Loops>  the loops in use of one kernel, made from its LoopSet:
//    loops()         the loops in use, first the widest available;
//    available(path) as LoopSet;
//    use(path)       makes path's loops the ones in use; false (and no
//                    change) when they are not available.
// Every node must choose the same path, so that results do not depend on
// the process grid.
#ifndef VELTRA_SIMD_PATHS_H
#define VELTRA_SIMD_PATHS_H

namespace simd_paths {

enum Path { kPortable = 0, kAvx2 = 1, kAvx512 = 2 };

bool cpuRuns(int path);
const char* name(int path);

template <class Loops>
struct LoopSet {
  const Loops* portable;
  const Loops* avx2;
  const Loops* avx512;

  const Loops* of(int path) const {
    switch (path) {
      case kPortable:
        return portable;
      case kAvx2:
        return avx2;
      case kAvx512:
        return avx512;
      default:
        return nullptr;
    }
  }
  bool available(int path) const { return of(path) != nullptr && cpuRuns(path); }
  int best() const {
    if (available(kAvx512)) return kAvx512;
    if (available(kAvx2)) return kAvx2;
    return kPortable;
  }
};

template <class Loops>
class Selection {
 public:
  explicit Selection(const LoopSet<Loops>& set) : set_(set), in_use_(set.of(set.best())) {}
  const Loops& loops() const { return *in_use_; }
  bool available(int path) const { return set_.available(path); }
  bool use(int path) {
    if (!set_.available(path)) return false;
    in_use_ = set_.of(path);
    return true;
  }

 private:
  LoopSet<Loops> set_;
  const Loops* in_use_;
};

}  // namespace simd_paths

#endif
