// The asqtad hopping term's site loop for AVX2 with FMA (compiled with
// -mavx2 -mfma; see staggered_sites.h). A link column (three complex
// numbers, contiguous in the transposed storage) is one 256-bit and one
// 128-bit vector; each product adds the column times the real part of the
// vector component and the column times its imaginary part into two
// accumulators, the second swapped (real and imaginary parts) once a site.
// The one-hop terms and the three-hop terms go into accumulators of their
// own (two chains of sums half as long), added and combined once per site.
// Backward terms are subtracted. The links of the site kPrefetch places
// further down the list are fetched ahead: the pass streams them from
// memory, and the request keeps more of that stream in flight than the
// processor's own prefetching does.
#include <immintrin.h>

#include "staggered_sites.h"

namespace staggered_detail {

namespace {

constexpr int kPrefetch = 4;
constexpr int kSiteLinkBytes = kTerms * kLinkDoubles * sizeof(double);

struct Acc {
  __m256d re01 = _mm256_setzero_pd(), im01 = _mm256_setzero_pd();
  __m128d re2 = _mm_setzero_pd(), im2 = _mm_setzero_pd();
};

// a += m v (Back: a -= m v). The imaginary parts' sums are kept unswapped:
// the column swapped times a broadcast number is the swap of the column
// times it, so one swap of the sum at the end of the site gives the same
// bits as a swap of every column; and a fused multiply-subtract gives the
// bits of the fused multiply-add of the negated component.
template <bool Back>
inline void addProduct(Acc& a, const double* m, const double* v) {
  for (int c = 0; c < 3; ++c) {
    const __m256d vr = _mm256_broadcast_sd(v + 2 * c);
    const __m256d vi = _mm256_broadcast_sd(v + 2 * c + 1);
    const __m256d col01 = _mm256_loadu_pd(m + 6 * c);
    const __m128d col2 = _mm_loadu_pd(m + 6 * c + 4);
    if (Back) {
      a.re01 = _mm256_fnmadd_pd(col01, vr, a.re01);
      a.im01 = _mm256_fnmadd_pd(col01, vi, a.im01);
      a.re2 = _mm_fnmadd_pd(col2, _mm256_castpd256_pd128(vr), a.re2);
      a.im2 = _mm_fnmadd_pd(col2, _mm256_castpd256_pd128(vi), a.im2);
    } else {
      a.re01 = _mm256_fmadd_pd(col01, vr, a.re01);
      a.im01 = _mm256_fmadd_pd(col01, vi, a.im01);
      a.re2 = _mm_fmadd_pd(col2, _mm256_castpd256_pd128(vr), a.re2);
      a.im2 = _mm_fmadd_pd(col2, _mm256_castpd256_pd128(vi), a.im2);
    }
  }
}

void apply(const Sweep& w, const int* sites, int n) {
  const __m256d flip4 = _mm256_set1_pd(-0.0);
  const __m128d flip2 = _mm_set1_pd(-0.0);
  for (int s = 0; s < n; ++s) {
    const size_t j = static_cast<size_t>(sites[s]);
    const int* g = w.gather + kTerms * j;
    const double* links = w.links + kTerms * kLinkDoubles * j;
    if (s + kPrefetch < n) {
      const char* ahead = reinterpret_cast<const char*>(
          w.links + kTerms * kLinkDoubles * static_cast<size_t>(sites[s + kPrefetch]));
      for (int b = 0; b < kSiteLinkBytes; b += 64) _mm_prefetch(ahead + b, _MM_HINT_T0);
    }
    Acc one, three;
    for (int k = 0; k < kTerms / 2; k += 2) {
      addProduct<false>(one, links + kLinkDoubles * k, source(w, g[k]));
      addProduct<false>(three, links + kLinkDoubles * (k + 1), source(w, g[k + 1]));
    }
    for (int k = kTerms / 2; k < kTerms; k += 2) {
      addProduct<true>(one, links + kLinkDoubles * k, source(w, g[k]));
      addProduct<true>(three, links + kLinkDoubles * (k + 1), source(w, g[k + 1]));
    }
    // (re - im, im + re) pairwise: the complex products' sums.
    __m256d r01 = _mm256_addsub_pd(_mm256_add_pd(one.re01, three.re01),
                                   _mm256_permute_pd(_mm256_add_pd(one.im01, three.im01), 0x5));
    __m128d r2 = _mm_addsub_pd(_mm_add_pd(one.re2, three.re2),
                               _mm_permute_pd(_mm_add_pd(one.im2, three.im2), 0x1));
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
