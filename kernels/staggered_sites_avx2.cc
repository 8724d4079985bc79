// The asqtad hopping term's site loop for AVX2 with FMA (compiled with
// -mavx2 -mfma; see staggered_sites.h). A link column (three complex
// numbers, contiguous in the transposed storage) is one 256-bit and one
// 128-bit vector; each product adds the column times the real part of the
// vector component and the swapped column times its imaginary part into
// two accumulators, combined once per site. Backward terms enter with the
// vector component negated (exact), so one pair of accumulators serves.
#include <immintrin.h>

#include "staggered_sites.h"

namespace staggered_detail {

namespace {

void apply(const Sweep& w, const int* sites, int n) {
  const __m256d flip4 = _mm256_set1_pd(-0.0);
  const __m128d flip2 = _mm_set1_pd(-0.0);
  for (int s = 0; s < n; ++s) {
    const size_t j = static_cast<size_t>(sites[s]);
    const int* g = w.gather + kTerms * j;
    const double* links = w.links + kTerms * kLinkDoubles * j;
    __m256d re01 = _mm256_setzero_pd(), im01 = _mm256_setzero_pd();
    __m128d re2 = _mm_setzero_pd(), im2 = _mm_setzero_pd();
    for (int k = 0; k < kTerms; ++k) {
      const double* v = source(w, g[k]);
      const double* m = links + kLinkDoubles * k;
      const bool back = k >= kTerms / 2;
      for (int c = 0; c < 3; ++c) {
        __m256d vr = _mm256_broadcast_sd(v + 2 * c);
        __m256d vi = _mm256_broadcast_sd(v + 2 * c + 1);
        if (back) {
          vr = _mm256_xor_pd(vr, flip4);
          vi = _mm256_xor_pd(vi, flip4);
        }
        const __m256d col01 = _mm256_loadu_pd(m + 6 * c);
        const __m128d col2 = _mm_loadu_pd(m + 6 * c + 4);
        re01 = _mm256_fmadd_pd(col01, vr, re01);
        im01 = _mm256_fmadd_pd(_mm256_permute_pd(col01, 0x5), vi, im01);
        re2 = _mm_fmadd_pd(col2, _mm256_castpd256_pd128(vr), re2);
        im2 = _mm_fmadd_pd(_mm_permute_pd(col2, 0x1), _mm256_castpd256_pd128(vi), im2);
      }
    }
    // (re - im, im + re) pairwise: the complex products' sums.
    __m256d r01 = _mm256_addsub_pd(re01, im01);
    __m128d r2 = _mm_addsub_pd(re2, im2);
    if (w.negate) {
      r01 = _mm256_xor_pd(r01, flip4);
      r2 = _mm_xor_pd(r2, flip2);
    }
    double* out = w.out + kSiteDoubles * j;
    _mm256_storeu_pd(out, r01);
    _mm_storeu_pd(out + 4, r2);
  }
}

const SiteLoops kLoops = {apply};

}  // namespace

const SiteLoops* avx2Loops() { return &kLoops; }

}  // namespace staggered_detail
