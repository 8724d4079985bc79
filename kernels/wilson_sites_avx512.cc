// The AVX-512 site loops of the Wilson hopping-term kernel (compiled with
// -mavx512f -mavx512dq -mavx512vl -mfma; the driver calls them only where
// the processor runs all of these).
//
// A 512-bit register holds the three colours of one spin, six doubles and
// two unused lanes: a half-spinor is two registers, a site four, and every
// spin moves with one masked load or store. The SU(3) products run over
// the columns of the matrix, each scaled by a broadcast element of the
// half-spinor:
//   r = sum_b c_b Re h_b + (i c_b) Im h_b,  c_b column b of V or of V^dag.
// The packed (transposed) link holds the columns of V contiguously; the
// columns of V^dag are the conjugated columns of the packed matrix, which
// its three rows give after a transposition in registers. Unused lanes
// hold zeros throughout. The
// projections and the spreading to four spins are exact, as in the
// portable loops.
#include <immintrin.h>

#include "wilson_sweep.h"

namespace wfm_detail {
namespace {

typedef __m512d V;

constexpr __mmask8 kSix = 0x3F;  // the six doubles of a colour vector

// Six doubles from p into lanes 0..5. Masked loads run slowly on some
// processors once the data leave the caches (on the AMD processor this was
// written on they made the kernel 2.6 times slower at 16^4), so these are
// plain 512-bit loads:
// load6 reads p[0..7] (p[6], p[7] must belong to the same array), load6end
// reads p[-2..5] for the last six doubles of an array. Both clear lanes 6
// and 7.
inline V load6(const double* p) {
  const __m512i six = _mm512_set_epi64(0, 0, -1, -1, -1, -1, -1, -1);
  return _mm512_castsi512_pd(_mm512_and_si512(_mm512_castpd_si512(_mm512_loadu_pd(p)), six));
}
inline V load6end(const double* p) {
  const __m512i x = _mm512_castpd_si512(_mm512_loadu_pd(p - 2));
  return _mm512_castsi512_pd(_mm512_maskz_alignr_epi64(kSix, x, x, 2));
}

// The exchange of real and imaginary parts, and the broadcast of one
// element. (The zero-masked forms are the same instructions; the plain ones
// trip a false uninitialised-value warning of GCC 12.)
inline V exchange(V x) { return _mm512_maskz_permute_pd(0xFF, x, 0x55); }
inline V broadcast(V x, int k) {
  return _mm512_maskz_permutexvar_pd(0xFF, _mm512_set1_epi64(k), x);
}
inline void store6(double* p, V x) { _mm512_mask_storeu_pd(p, kSix, x); }

constexpr bool imaginary(int p) { return p == kPlusI || p == kMinusI; }
constexpr bool negRe(int p) { return p == kMinusOne || p == kPlusI; }
constexpr bool negIm(int p) { return p == kMinusOne || p == kMinusI; }

// p b for every colour, exact: an exchange of real and imaginary parts for
// imaginary p, then the sign changes.
template <int P>
inline V phased(V b) {
  const V x = imaginary(P) ? exchange(b) : b;
  if constexpr (negRe(P) || negIm(P)) {
    const double r = negRe(P) ? -0.0 : 0.0, i = negIm(P) ? -0.0 : 0.0;
    return _mm512_xor_pd(x, _mm512_set_pd(i, r, i, r, i, r, i, r));
  } else {
    return x;
  }
}

// The elements of a colour vector, each broadcast to every lane.
struct Spread {
  V re[3], im[3];
};

inline Spread spread(V h) {
  Spread s;
  for (int b = 0; b < 3; ++b) {
    s.re[b] = broadcast(h, 2 * b);
    s.im[b] = broadcast(h, 2 * b + 1);
  }
  return s;
}

// sum_b c[b] re_b + ic[b] im_b for one spin.
inline V combine(const V* c, const V* ic, const Spread& s) {
  V x = _mm512_mul_pd(c[0], s.re[0]);
  V y = _mm512_mul_pd(ic[0], s.im[0]);
  x = _mm512_fmadd_pd(c[1], s.re[1], x);
  y = _mm512_fmadd_pd(ic[1], s.im[1], y);
  x = _mm512_fmadd_pd(c[2], s.re[2], x);
  y = _mm512_fmadd_pd(ic[2], s.im[2], y);
  return _mm512_add_pd(x, y);
}

struct Avx512 {
  struct Half {
    V s[2];  // spins 0, 1
  };
  struct Full {
    V s[4];
  };

  // Spin s of a site.
  template <int S>
  static inline V spin(const double* psi) {
    return S == 3 ? load6end(psi + 18) : load6(psi + 6 * S);
  }

  template <int Mu, int Sigma>
  static inline Half project(const double* psi) {
    typedef Term<Mu, Sigma> T;
    Half h;
    h.s[0] = _mm512_add_pd(load6(psi), phased<T::phase[0]>(spin<T::col[0]>(psi)));
    h.s[1] = _mm512_add_pd(load6(psi + 6), phased<T::phase[1]>(spin<T::col[1]>(psi)));
    return h;
  }

  static inline Half load(const double* f) {
    Half h;
    h.s[0] = load6(f);
    h.s[1] = load6end(f + 6);
    return h;
  }
  static inline void store(double* f, const Half& h) {
    store6(f, h.s[0]);
    store6(f + 6, h.s[1]);
  }
  static inline void store(double* o, const Full& acc) {
    for (int s = 0; s < 4; ++s) store6(o + 6 * s, acc.s[s]);
  }
  // The same 24 doubles packed into three registers, in memory order.
  static inline void packSite(const Full& acc, V* r) {
    const __m512i i01 = _mm512_set_epi64(9, 8, 5, 4, 3, 2, 1, 0);
    const __m512i i12 = _mm512_set_epi64(11, 10, 9, 8, 5, 4, 3, 2);
    const __m512i i23 = _mm512_set_epi64(13, 12, 11, 10, 9, 8, 5, 4);
    r[0] = _mm512_permutex2var_pd(acc.s[0], i01, acc.s[1]);
    r[1] = _mm512_permutex2var_pd(acc.s[1], i12, acc.s[2]);
    r[2] = _mm512_permutex2var_pd(acc.s[2], i23, acc.s[3]);
  }
  // Those three registers written by three plain stores.
  static inline void storeSite(double* o, const Full& acc) {
    V r[3];
    packSite(acc, r);
    for (int k = 0; k < 3; ++k) _mm512_storeu_pd(o + 8 * k, r[k]);
  }
  // The same by streaming stores (o on a 64-byte line): the three lines go
  // to memory without being read first. streamFence orders them before
  // whatever the thread stores next.
  static inline void streamSite(double* o, const Full& acc) {
    V r[3];
    packSite(acc, r);
    for (int k = 0; k < 3; ++k) _mm512_stream_pd(o + 8 * k, r[k]);
  }
  static inline void streamFence() { _mm_sfence(); }

  // The columns of a link as the products use them, c_b and i c_b.
  struct Columns {
    V c[3], ic[3];
  };
  static inline Half product(const Columns& k, const Half& h) {
    Half r;
    for (int s = 0; s < 2; ++s) r.s[s] = combine(k.c, k.ic, spread(h.s[s]));
    return r;
  }

  // Column b of V is row b of the packed matrix m.
  static inline Columns columns(const double* m) {
    Columns k;
    k.c[0] = load6(m);
    k.c[1] = load6(m + 6);
    k.c[2] = load6end(m + 12);
    for (int b = 0; b < 3; ++b) k.ic[b] = phased<kPlusI>(k.c[b]);
    return k;
  }
  static inline Half multiply(const double* m, const Half& h) { return product(columns(m), h); }

  // Column b of V^dag is the conjugate of column b of m, element b of
  // each of its three rows: c* h = c* Re h + (i c*) Im h with
  // c* = (cr, -ci) and i c* = (ci, cr).
  static inline Columns adjointColumns(const double* m) {
    const V r0 = load6(m), r1 = load6(m + 6), r2 = load6end(m + 12);
    Columns k;
    for (int b = 0; b < 3; ++b) {
      const __m512i pick01 = _mm512_set_epi64(6, 6, 6, 6, 9 + 2 * b, 8 + 2 * b, 1 + 2 * b, 2 * b);
      const __m512i pick2 = _mm512_set_epi64(6, 6, 9 + 2 * b, 8 + 2 * b, 3, 2, 1, 0);
      const V col = _mm512_permutex2var_pd(_mm512_permutex2var_pd(r0, pick01, r1), pick2, r2);
      k.c[b] = _mm512_xor_pd(col, _mm512_set_pd(-0.0, 0.0, -0.0, 0.0, -0.0, 0.0, -0.0, 0.0));
      k.ic[b] = exchange(col);
    }
    return k;
  }
  static inline Half multiplyAdj(const double* m, const Half& h) {
    return product(adjointColumns(m), h);
  }

  // One link with two half-spinors: its columns made once.
  static inline void multiply2(const double* m, const Half& a, const Half& b, Half& ra,
                               Half& rb) {
    const Columns k = columns(m);
    ra = product(k, a);
    rb = product(k, b);
  }

  template <int Mu, int Sigma, bool First>
  static inline void accumulate(Full& acc, const Half& r) {
    typedef Term<Mu, Sigma> T;
    const V l2 = phased<T::phase[2]>(r.s[T::col[2]]);
    const V l3 = phased<T::phase[3]>(r.s[T::col[3]]);
    if constexpr (First) {
      acc.s[0] = r.s[0];
      acc.s[1] = r.s[1];
      acc.s[2] = l2;
      acc.s[3] = l3;
    } else {
      acc.s[0] = _mm512_add_pd(acc.s[0], r.s[0]);
      acc.s[1] = _mm512_add_pd(acc.s[1], r.s[1]);
      acc.s[2] = _mm512_add_pd(acc.s[2], l2);
      acc.s[3] = _mm512_add_pd(acc.s[3], l3);
    }
  }
};

}  // namespace

const SiteLoops* avx512Loops() { return &loopsOver<Avx512>(); }

}  // namespace wfm_detail
