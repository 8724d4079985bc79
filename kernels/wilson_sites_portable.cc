// The portable site loops of the Wilson hopping-term kernel: plain double
// arithmetic, no fused multiply-adds, any processor. The SIMD loops
// compute the same sums in the same order of terms; only the rounding of
// their fused products differs.
//
// Per output site the eight terms are summed in the order forward mu = 0,
// backward mu = 0, forward mu = 1, ..., backward mu = 3; the first term is
// assigned, the others added. A term is
//   forward:  V_mu(x)     h,  h = upper spins of (1 - s gamma_mu) psi(x + mu)
//   backward: V_mu(x-mu)^dag h,  h = upper spins of (1 + s gamma_mu) psi(x -
//   mu)
// spread back to four spins (the lower two are phases times the upper
// two). 1320 floating-point operations a site. The loops themselves are
// wilson_sweep.h's.
#include "wilson_sweep.h"
#include "zam_gamma.h"

namespace wfm_detail {
namespace {

constexpr bool tableAgrees() {
  for (int mu = 0; mu < 4; ++mu)
    for (int s = 0; s < 4; ++s) {
      const ZAM::gamma_detail::Entry& e = ZAM::gamma_detail::kGamma[1 << mu][s];
      if (e.col != kGammaCol[mu][s] || e.phase != kGammaPhase[mu][s]) return false;
    }
  return true;
}
static_assert(int(ZAM::gamma_detail::kOne) == kPlusOne &&
                  int(ZAM::gamma_detail::kMinusOne) == kMinusOne &&
                  int(ZAM::gamma_detail::kI) == kPlusI &&
                  int(ZAM::gamma_detail::kMinusI) == kMinusI,
              "phase numbering");
static_assert(tableAgrees(), "the kernel's gamma matrices are the data-parallel layer's");

// r = a + p b for one complex number (r may be a).
template <int P>
inline void addPhased(double* r, const double* a, const double* b) {
  const double ar = a[0], ai = a[1], br = b[0], bi = b[1];
  if constexpr (P == kPlusOne) {
    r[0] = ar + br;
    r[1] = ai + bi;
  } else if constexpr (P == kMinusOne) {
    r[0] = ar - br;
    r[1] = ai - bi;
  } else if constexpr (P == kPlusI) {
    r[0] = ar - bi;
    r[1] = ai + br;
  } else {
    r[0] = ar + bi;
    r[1] = ai - br;
  }
}

// r = p b, exact.
template <int P>
inline void setPhased(double* r, const double* b) {
  const double br = b[0], bi = b[1];
  if constexpr (P == kPlusOne) {
    r[0] = br;
    r[1] = bi;
  } else if constexpr (P == kMinusOne) {
    r[0] = -br;
    r[1] = -bi;
  } else if constexpr (P == kPlusI) {
    r[0] = -bi;
    r[1] = br;
  } else {
    r[0] = bi;
    r[1] = -br;
  }
}

// Real and imaginary part of v x, or of conj(v) x when Conj.
template <bool Conj>
inline double mulRe(const double* v, const double* x) {
  return Conj ? v[0] * x[0] + v[1] * x[1] : v[0] * x[0] - v[1] * x[1];
}
template <bool Conj>
inline double mulIm(const double* v, const double* x) {
  return Conj ? v[0] * x[1] - v[1] * x[0] : v[0] * x[1] + v[1] * x[0];
}

// Plain double arithmetic on 12-double half-spinors (face form) and
// 24-double sites.
struct Plain {
  struct Half {
    double v[kHalfDoubles];
  };
  struct Full {
    double v[kSiteDoubles];
  };

  // Upper spins of (1 + Sigma gamma_Mu) psi.
  template <int Mu, int Sigma>
  static inline Half project(const double* psi) {
    typedef Term<Mu, Sigma> T;
    Half h;
    for (int a = 0; a < 3; ++a) {
      addPhased<T::phase[0]>(h.v + 2 * a, psi + 2 * a, psi + 6 * T::col[0] + 2 * a);
      addPhased<T::phase[1]>(h.v + 6 + 2 * a, psi + 6 + 2 * a, psi + 6 * T::col[1] + 2 * a);
    }
    return h;
  }

  static inline Half load(const double* f) {
    Half h;
    for (int c = 0; c < kHalfDoubles; ++c) h.v[c] = f[c];
    return h;
  }
  static inline void store(double* f, const Half& h) {
    for (int c = 0; c < kHalfDoubles; ++c) f[c] = h.v[c];
  }
  static inline void store(double* o, const Full& acc) {
    for (int c = 0; c < kSiteDoubles; ++c) o[c] = acc.v[c];
  }

  // sum_b W(a, b) h_b on both spins, W(a, b) the complex number at
  // m + A a + B b, conjugated when Conj: V h with the transposed link,
  // V(a, b) = m[6 b + 2 a], and V^dag h, V^dag(a, b) = conj(V(b, a)) =
  // conj(m[6 a + 2 b]).
  template <bool Conj, int A, int B>
  static inline Half product(const double* m, const Half& h) {
    Half r;
    for (int s = 0; s < 2; ++s) {
      const double* x = h.v + 6 * s;
      for (int a = 0; a < 3; ++a) {
        const double* v0 = m + A * a;
        const double* v1 = v0 + B;
        const double* v2 = v0 + 2 * B;
        r.v[6 * s + 2 * a] =
            (mulRe<Conj>(v0, x) + mulRe<Conj>(v1, x + 2)) + mulRe<Conj>(v2, x + 4);
        r.v[6 * s + 2 * a + 1] =
            (mulIm<Conj>(v0, x) + mulIm<Conj>(v1, x + 2)) + mulIm<Conj>(v2, x + 4);
      }
    }
    return r;
  }
  static inline Half multiply(const double* m, const Half& h) { return product<false, 2, 6>(m, h); }
  static inline Half multiplyAdj(const double* m, const Half& h) {
    return product<true, 6, 2>(m, h);
  }

  // acc = (First) or += the four-spin form of the term r of
  // (1 + Sigma gamma_Mu): spins 0 and 1 are r, spin s = 2, 3 is
  // Sigma * phase_s times r's spin kGammaCol[Mu][s].
  template <int Mu, int Sigma, bool First>
  static inline void accumulate(Full& acc, const Half& r) {
    typedef Term<Mu, Sigma> T;
    double* o = acc.v;
    for (int a = 0; a < 3; ++a) {
      if constexpr (First) {
        o[2 * a] = r.v[2 * a];
        o[2 * a + 1] = r.v[2 * a + 1];
        o[6 + 2 * a] = r.v[6 + 2 * a];
        o[7 + 2 * a] = r.v[7 + 2 * a];
        setPhased<T::phase[2]>(o + 12 + 2 * a, r.v + 6 * T::col[2] + 2 * a);
        setPhased<T::phase[3]>(o + 18 + 2 * a, r.v + 6 * T::col[3] + 2 * a);
      } else {
        o[2 * a] += r.v[2 * a];
        o[2 * a + 1] += r.v[2 * a + 1];
        o[6 + 2 * a] += r.v[6 + 2 * a];
        o[7 + 2 * a] += r.v[7 + 2 * a];
        addPhased<T::phase[2]>(o + 12 + 2 * a, o + 12 + 2 * a, r.v + 6 * T::col[2] + 2 * a);
        addPhased<T::phase[3]>(o + 18 + 2 * a, o + 18 + 2 * a, r.v + 6 * T::col[3] + 2 * a);
      }
    }
  }
};

}  // namespace

const SiteLoops& portableLoops() { return loopsOver<Plain>(); }

}  // namespace wfm_detail
