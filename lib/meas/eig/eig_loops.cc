// The choice among the eigensolvers' word-loop sets (see eig_loops.h). A
// set the build left out (VeltraSimd.cmake defines EIGLOOPS_NO_<SET>) is
// null here.
#include "meas/eig/eig_loops.h"

#include "simd_paths.h"

namespace Veltra {
namespace eig_detail {

#ifdef EIGLOOPS_NO_AVX2
const Loops* avx2Loops() { return nullptr; }
#endif
#ifdef EIGLOOPS_NO_AVX512
const Loops* avx512Loops() { return nullptr; }
#endif

namespace {
simd_paths::LoopSet<Loops> loopSet() { return {&portableLoops, avx2Loops(), avx512Loops()}; }
const Loops*& selected() {
  static const Loops* in_use = loopSet().of(loopSet().best());
  return in_use;
}
}  // namespace

const Loops& loops() { return *selected(); }

bool pathAvailable(int path) { return loopSet().available(path); }

bool usePath(int path) {
  if (!pathAvailable(path)) return false;
  selected() = loopSet().of(path);
  return true;
}

}  // namespace eig_detail
}  // namespace Veltra
