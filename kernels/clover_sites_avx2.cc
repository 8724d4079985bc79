// The clover term's site loop for AVX2 (compiled with -mavx2 -mfma; see
// clover_sites_simd.h): one 256-bit vector holds a pair of complex numbers
// of one block, and the two blocks of a site go through the loop one after
// the other.
#include <immintrin.h>

#include "clover_sites_simd.h"

namespace clover_detail {

namespace {

struct V256 {
  static constexpr int kPasses = 2;
  __m256d v;

  static V256 make(__m256d x) { return V256{x}; }
  static V256 loadX(const double* p, int j) { return make(_mm256_loadu_pd(p + 2 * j)); }
  static V256 loadPair(const double* p) { return make(_mm256_loadu_pd(p)); }
  static V256 loadOne(const double* p) {
    return make(_mm256_insertf128_pd(_mm256_setzero_pd(), _mm_loadu_pd(p), 0));
  }
  // (d_j, d_j, d_j+1, d_j+1), read from d_j and d_j+1 alone.
  static V256 loadDiag(const double* d, int j) {
    const __m256d two = _mm256_castpd128_pd256(_mm_loadu_pd(d + j));
    return make(_mm256_permute4x64_pd(two, 0x50));
  }
  static void store(double* p, int j, V256 a) { _mm256_storeu_pd(p + 2 * j, a.v); }

  static V256 zero() { return make(_mm256_setzero_pd()); }
  static V256 set1(double x) { return make(_mm256_set1_pd(x)); }
  static V256 signs(double even, double odd) { return make(_mm256_setr_pd(even, odd, even, odd)); }
  static V256 add(V256 a, V256 b) { return make(_mm256_add_pd(a.v, b.v)); }
  static V256 mul(V256 a, V256 b) { return make(_mm256_mul_pd(a.v, b.v)); }
  static V256 fmadd(V256 a, V256 b, V256 c) { return make(_mm256_fmadd_pd(a.v, b.v, c.v)); }
  static V256 swap(V256 a) { return make(_mm256_permute_pd(a.v, 0x5)); }
  static V256 dupRe(V256 a) { return make(_mm256_movedup_pd(a.v)); }
  static V256 dupIm(V256 a) { return make(_mm256_permute_pd(a.v, 0xF)); }
  static V256 bcastRe(V256 a, int l) {
    return make(l == 0 ? _mm256_permute4x64_pd(a.v, 0x00) : _mm256_permute4x64_pd(a.v, 0xAA));
  }
  static V256 bcastIm(V256 a, int l) {
    return make(l == 0 ? _mm256_permute4x64_pd(a.v, 0x55) : _mm256_permute4x64_pd(a.v, 0xFF));
  }
  static V256 sumLanes(V256 a, V256 b) {
    return make(_mm256_add_pd(_mm256_permute2f128_pd(a.v, b.v, 0x20),
                              _mm256_permute2f128_pd(a.v, b.v, 0x31)));
  }
};

const SiteLoops kLoops = {simdApply<V256>};

}  // namespace

const SiteLoops* avx2Loops() { return &kLoops; }

}  // namespace clover_detail
