// The AVX2 site loops of the Wilson hopping-term kernel (compiled with
// -mavx2 -mfma; the driver calls them only where the processor runs both).
//
// A 256-bit register holds one colour of both spins of a half-spinor,
// [spin 0 | spin 1] or [spin 2 | spin 3], each a complex number: a
// half-spinor is three registers, a site six. The SU(3) products broadcast
// each link element and multiply both spins at once with fused
// multiply-adds:
//   V h:     r_a = sum_b Re V(a,b) h_b + Im V(a,b) (i h_b)
//   V^dag h: r_a = sum_b Re V(b,a) h_b + Im V(b,a) (-i h_b)
// The projections and the spreading to four spins are exact (sums of a
// number and a phase times another), as in the portable loops.
#include <immintrin.h>

#include "wilson_sweep.h"

namespace wfm_detail {
namespace {

typedef __m256d V;

inline V load2(const double* lo, const double* hi) {
  return _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(lo)), _mm_loadu_pd(hi), 1);
}

inline void store2(double* lo, double* hi, V x) {
  _mm_storeu_pd(lo, _mm256_castpd256_pd128(x));
  _mm_storeu_pd(hi, _mm256_extractf128_pd(x, 1));
}

constexpr bool imaginary(int p) { return p == kPlusI || p == kMinusI; }
// Whether p times (re, im), after the exchange for imaginary p, negates
// the first or the second element.
constexpr bool negFirst(int p) { return p == kMinusOne || p == kPlusI; }
constexpr bool negSecond(int p) { return p == kMinusOne || p == kMinusI; }

// [P0 b_lo | P1 b_hi] for phases both real or both imaginary: exact.
template <int P0, int P1>
inline V phased(V b) {
  static_assert(imaginary(P0) == imaginary(P1), "one exchange for both lanes");
  const V x = imaginary(P0) ? _mm256_permute_pd(b, 0x5) : b;
  if constexpr (negFirst(P0) || negSecond(P0) || negFirst(P1) || negSecond(P1)) {
    const V m = _mm256_set_pd(negSecond(P1) ? -0.0 : 0.0, negFirst(P1) ? -0.0 : 0.0,
                              negSecond(P0) ? -0.0 : 0.0, negFirst(P0) ? -0.0 : 0.0);
    return _mm256_xor_pd(x, m);
  } else {
    return x;
  }
}

inline V swapLanes(V x) { return _mm256_permute2f128_pd(x, x, 0x01); }
inline V bc(const double* p) { return _mm256_broadcast_sd(p); }

struct Avx2 {
  struct Half {
    V c[3];  // colour a: [spin 0 | spin 1]
  };
  struct Full {
    V up[3];  // colour a: [spin 0 | spin 1]
    V lo[3];  // colour a: [spin 2 | spin 3]
  };

  template <int Mu, int Sigma>
  static inline Half project(const double* psi) {
    typedef Term<Mu, Sigma> T;
    Half h;
    for (int a = 0; a < 3; ++a)
      h.c[a] = _mm256_add_pd(load2(psi + 2 * a, psi + 6 + 2 * a),
                             phased<T::phase[0], T::phase[1]>(
                                 load2(psi + 6 * T::col[0] + 2 * a, psi + 6 * T::col[1] + 2 * a)));
    return h;
  }

  static inline Half load(const double* f) {
    Half h;
    for (int a = 0; a < 3; ++a) h.c[a] = load2(f + 2 * a, f + 6 + 2 * a);
    return h;
  }
  static inline void store(double* f, const Half& h) {
    for (int a = 0; a < 3; ++a) store2(f + 2 * a, f + 6 + 2 * a, h.c[a]);
  }
  static inline void store(double* o, const Full& acc) {
    for (int a = 0; a < 3; ++a) {
      store2(o + 2 * a, o + 6 + 2 * a, acc.up[a]);
      store2(o + 12 + 2 * a, o + 18 + 2 * a, acc.lo[a]);
    }
  }

  // sum_b W(a, b) h_b with W(a, b) at m + A a + B b, times P applied to
  // the imaginary parts' broadcasts: V h (m[6 b + 2 a], P = +i) and V^dag h
  // (conj(m[6 a + 2 b]), P = -i).
  template <int P, int A, int B>
  static inline Half product(const double* m, const Half& h) {
    const V i0 = phased<P, P>(h.c[0]);
    const V i1 = phased<P, P>(h.c[1]);
    const V i2 = phased<P, P>(h.c[2]);
    Half r;
    for (int a = 0; a < 3; ++a) {
      const double* v = m + A * a;
      V re = _mm256_mul_pd(bc(v), h.c[0]);
      V im = _mm256_mul_pd(bc(v + 1), i0);
      re = _mm256_fmadd_pd(bc(v + B), h.c[1], re);
      im = _mm256_fmadd_pd(bc(v + B + 1), i1, im);
      re = _mm256_fmadd_pd(bc(v + 2 * B), h.c[2], re);
      im = _mm256_fmadd_pd(bc(v + 2 * B + 1), i2, im);
      r.c[a] = _mm256_add_pd(re, im);
    }
    return r;
  }
  static inline Half multiply(const double* m, const Half& h) {
    return product<kPlusI, 2, 6>(m, h);
  }
  static inline Half multiplyAdj(const double* m, const Half& h) {
    return product<kMinusI, 6, 2>(m, h);
  }

  template <int Mu, int Sigma, bool First>
  static inline void accumulate(Full& acc, const Half& r) {
    typedef Term<Mu, Sigma> T;
    static_assert(T::col[3] == 1 - T::col[2], "the lower spins take both upper ones");
    for (int a = 0; a < 3; ++a) {
      const V lower = phased<T::phase[2], T::phase[3]>(T::col[2] == 1 ? swapLanes(r.c[a]) : r.c[a]);
      if constexpr (First) {
        acc.up[a] = r.c[a];
        acc.lo[a] = lower;
      } else {
        acc.up[a] = _mm256_add_pd(acc.up[a], r.c[a]);
        acc.lo[a] = _mm256_add_pd(acc.lo[a], lower);
      }
    }
  }
};

}  // namespace

const SiteLoops* avx2Loops() { return &loopsOver<Avx2>(); }

}  // namespace wfm_detail
