// The processor's vector units (see simd_paths.h).
#include "simd_paths.h"

namespace simd_paths {

// On other processor families the SIMD cases are compiled out, so kAvx2 and kAvx512 reach the
// default and give false.
bool cpuRuns(int path) {
  switch (path) {
    case kPortable:
      return true;
#if defined(__x86_64__) || defined(__i386__)
    case kAvx2:
      // FMA has its own feature bit, so AVX2 alone does not prove fused multiply-adds will run.
      return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    case kAvx512:
      return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
             __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("fma");
#endif
    default:
      return false;
  }
}

// The results are string literals, never to be freed.
const char* name(int path) {
  switch (path) {
    case kPortable:
      return "portable";
    case kAvx2:
      return "avx2";
    case kAvx512:
      return "avx512";
    default:
      return "unknown";
  }
}

}  // namespace simd_paths
