// The clover term's site loop for AVX-512 (compiled with -mavx512f
// -mavx512dq -mavx512vl -mfma; see clover_sites_simd.h): one 512-bit vector
// holds a pair of complex numbers of each block, so both blocks of a site
// go through the loop together.
#include <immintrin.h>

#include "clover_sites_simd.h"

namespace clover_detail {

namespace {

struct V512 {
  static constexpr int kPasses = 1;
  __m512d v;

  // The masked forms with every lane set stand for the plain ones: GCC
  // warns about the undefined source operand those carry.
  static V512 make(__m512d x) { return V512{x}; }
  static V512 join(__m256d lo, __m256d hi) {
    return make(_mm512_maskz_insertf64x4(0xFF, _mm512_castpd256_pd512(lo), hi, 1));
  }
  static V512 loadX(const double* p, int j) {
    return join(_mm256_loadu_pd(p + 2 * j), _mm256_loadu_pd(p + 12 + 2 * j));
  }
  static V512 loadPair(const double* p) {
    return join(_mm256_loadu_pd(p), _mm256_loadu_pd(p + kOffdDoubles));
  }
  static V512 loadOne(const double* p) {
    return join(_mm256_maskz_loadu_pd(0x3, p), _mm256_maskz_loadu_pd(0x3, p + kOffdDoubles));
  }
  // (d_j, d_j, d_j+1, d_j+1 | d_6+j, d_6+j, d_7+j, d_7+j).
  static V512 loadDiag(const double* d, int j) {
    const __m512d lo = _mm512_loadu_pd(d);      // d_0 .. d_7
    const __m512d hi = _mm512_loadu_pd(d + 4);  // d_4 .. d_11
    switch (j) {
      case 0:
        return make(_mm512_maskz_permutexvar_pd(0xFF, _mm512_setr_epi64(0, 0, 1, 1, 6, 6, 7, 7), lo));
      case 2:
        return make(_mm512_maskz_permutex2var_pd(
            0xFF, lo, _mm512_setr_epi64(2, 2, 3, 3, 12, 12, 13, 13), hi));
      default:
        return make(_mm512_maskz_permutexvar_pd(0xFF, _mm512_setr_epi64(0, 0, 1, 1, 6, 6, 7, 7), hi));
    }
  }
  static void store(double* p, int j, V512 a) {
    _mm256_storeu_pd(p + 2 * j, _mm512_maskz_extractf64x4_pd(0xF, a.v, 0));
    _mm256_storeu_pd(p + 12 + 2 * j, _mm512_maskz_extractf64x4_pd(0xF, a.v, 1));
  }

  static V512 zero() { return make(_mm512_setzero_pd()); }
  static V512 set1(double x) { return make(_mm512_set1_pd(x)); }
  static V512 signs(double even, double odd) {
    return make(_mm512_setr_pd(even, odd, even, odd, even, odd, even, odd));
  }
  static V512 add(V512 a, V512 b) { return make(_mm512_add_pd(a.v, b.v)); }
  static V512 mul(V512 a, V512 b) { return make(_mm512_mul_pd(a.v, b.v)); }
  static V512 fmadd(V512 a, V512 b, V512 c) { return make(_mm512_fmadd_pd(a.v, b.v, c.v)); }
  static V512 swap(V512 a) { return make(_mm512_maskz_permute_pd(0xFF, a.v, 0x55)); }
  static V512 dupRe(V512 a) { return make(_mm512_maskz_movedup_pd(0xFF, a.v)); }
  static V512 dupIm(V512 a) { return make(_mm512_maskz_permute_pd(0xFF, a.v, 0xFF)); }
  static V512 bcastRe(V512 a, int l) {
    return make(l == 0 ? _mm512_maskz_permutex_pd(0xFF, a.v, 0x00) : _mm512_maskz_permutex_pd(0xFF, a.v, 0xAA));
  }
  static V512 bcastIm(V512 a, int l) {
    return make(l == 0 ? _mm512_maskz_permutex_pd(0xFF, a.v, 0x55) : _mm512_maskz_permutex_pd(0xFF, a.v, 0xFF));
  }
  static V512 sumLanes(V512 a, V512 b) {
    const __m512i first = _mm512_setr_epi64(0, 1, 8, 9, 4, 5, 12, 13);
    const __m512i second = _mm512_setr_epi64(2, 3, 10, 11, 6, 7, 14, 15);
    return make(_mm512_add_pd(_mm512_maskz_permutex2var_pd(0xFF, a.v, first, b.v),
                              _mm512_maskz_permutex2var_pd(0xFF, a.v, second, b.v)));
  }
};

const SiteLoops kLoops = {simdApply<V512>};

}  // namespace

const SiteLoops* avx512Loops() { return &kLoops; }

}  // namespace clover_detail
