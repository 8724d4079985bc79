// The body of the eigensolvers' word loops (eig_loops.h), written once
// over a vector of W doubles (the compiler's vector extension, W = 2, 4 or
// 8) and included by the source file of each instruction set, which first
// defines EIG_LOOPS_WIDTH and EIG_LOOPS_NAMESPACE (a namespace of its own,
// so that no file lends its instructions to another). A vector holds W/2
// complex numbers as (re, im) pairs. The AVX2 and AVX-512 sets use fused
// multiply-adds, the portable one plain multiplies and adds; the
// reductions keep one vector accumulator per sum and add its lanes at the
// end.
#ifndef EIG_LOOPS_WIDTH
#error "define EIG_LOOPS_WIDTH and EIG_LOOPS_NAMESPACE before including eig_loops_body.h"
#endif

#include <cstring>
#include <type_traits>

#if defined(__AVX2__) || defined(__AVX512F__)
#include <immintrin.h>
#endif

#include "meas/eig/eig_loops.h"

namespace Veltra {
namespace eig_detail {
namespace EIG_LOOPS_NAMESPACE {
namespace {

constexpr int W = EIG_LOOPS_WIDTH;
typedef double V __attribute__((vector_size(W * sizeof(double))));
typedef long long Mask __attribute__((vector_size(W * sizeof(long long))));

inline V load(const double* p) {
  V v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
inline void store(double* p, const V& v) { std::memcpy(p, &v, sizeof v); }
inline V splat(double x) {
  V v;
  for (int l = 0; l < W; ++l) v[l] = x;
  return v;
}
// (a, b) in each pair: a on the real lanes, b on the imaginary ones.
inline V pairs(double a, double b) {
  V v;
  for (int l = 0; l < W; ++l) v[l] = l % 2 ? b : a;
  return v;
}
// re and im exchanged in each complex number.
inline V swap(const V& v) {
  Mask m;
  for (int l = 0; l < W; ++l) m[l] = l ^ 1;
  return __builtin_shuffle(v, m);
}
// a b + c: one fused multiply-add where the set has it (an explicit
// instruction: the build never contracts on its own), else a multiply and
// an add.
inline V fmadd(const V& a, const V& b, const V& c) {
#if EIG_LOOPS_WIDTH == 8 && defined(__AVX512F__) && defined(__FMA__)
  return _mm512_fmadd_pd(a, b, c);
#elif EIG_LOOPS_WIDTH == 4 && defined(__AVX2__) && defined(__FMA__)
  return _mm256_fmadd_pd(a, b, c);
#else
  return a * b + c;
#endif
}
inline double sumLanes(const V& v) {
  double s = 0;
  for (int l = 0; l < W; ++l) s += v[l];
  return s;
}
// Re and Im of sum conj(x) y from the lane sums re = x y, cross = x swap(y):
// Re = all lanes of re, Im = the real lanes of cross minus the imaginary ones.
inline void addComplex(double* acc, const V& re, const V& cross) {
  acc[0] += sumLanes(re);
  double im = 0;
  for (int l = 0; l < W; ++l) im += l % 2 ? -cross[l] : cross[l];
  acc[1] += im;
}

// One group of G vectors (G known to the compiler, so that the sums and
// the coefficients stay in registers).
template <int G>
void dotsOf(double* acc, const double* x, const double* const* v, size_t m) {
  V re[G], cross[G];
  for (int j = 0; j < G; ++j) re[j] = cross[j] = splat(0);
  for (size_t i = 0; i < m; i += W) {
    const V b = load(x + i), bs = swap(b);
    for (int j = 0; j < G; ++j) {
      const V a = load(v[j] + i);
      re[j] = fmadd(a, b, re[j]);
      cross[j] = fmadd(a, bs, cross[j]);
    }
  }
  for (int j = 0; j < G; ++j) addComplex(acc + 2 * j, re[j], cross[j]);
}

template <int G>
void combineOf(double* z, const double* c, const double* const* v, size_t m) {
  V cr[G], ci[G];
  for (int j = 0; j < G; ++j) {
    cr[j] = splat(c[2 * j]);
    ci[j] = pairs(-c[2 * j + 1], c[2 * j + 1]);
  }
  for (size_t i = 0; i < m; i += W) {
    V acc = load(z + i);
    for (int j = 0; j < G; ++j) {
      const V a = load(v[j] + i);
      acc = fmadd(ci[j], swap(a), fmadd(cr[j], a, acc));
    }
    store(z + i, acc);
  }
}

// Calls f(G, first) for consecutive groups of at most 4 vectors, G as a
// type the compiler knows.
template <class Group>
void inGroups(int n, Group f) {
  int j = 0;
  for (; j + 4 <= n; j += 4) f(std::integral_constant<int, 4>(), j);
  switch (n - j) {
    case 3:
      f(std::integral_constant<int, 3>(), j);
      break;
    case 2:
      f(std::integral_constant<int, 2>(), j);
      break;
    case 1:
      f(std::integral_constant<int, 1>(), j);
      break;
    default:
      break;
  }
}

// acc[2j], acc[2j+1] += Re, Im of sum conj(v_j) x for j < n, the vectors
// taken four at a time so that x is read once per group and the sums of
// the group run side by side.
void dots(double* acc, const double* x, const double* const* v, int n, size_t m) {
  inGroups(n, [&](auto g, int j) { dotsOf<decltype(g)::value>(acc + 2 * j, x, v + j, m); });
}

// z += sum_j c_j v_j for j < n, c_j = (c[2j], c[2j+1]) complex; each
// product (cr a - ci b, cr b + ci a) = cr v + (-ci, ci) swap(v). The
// vectors go four at a time, their coefficients in registers, so z is read
// and written once per group.
void combine(double* z, const double* c, const double* const* v, int n, size_t m) {
  inGroups(n, [&](auto g, int j) { combineOf<decltype(g)::value>(z, c + 2 * j, v + j, m); });
}

void rotation(double* psi, double* Apsi, const double* p, double* Ap, const double* k, size_t m,
              double* acc) {
  const V c = splat(k[0]), t = splat(k[1]), mu = splat(k[2]);
  V g2 = splat(0), re = splat(0), cross = splat(0);
  for (size_t i = 0; i < m; i += W) {
    const V pv = load(p + i);
    const V s = fmadd(t, pv, c * load(psi + i));
    const V a = fmadd(t, load(Ap + i), c * load(Apsi + i));
    const V g = fmadd(-mu, s, a);
    store(psi + i, s);
    store(Apsi + i, a);
    store(Ap + i, g);
    g2 = fmadd(g, g, g2);
    re = fmadd(s, pv, re);
    cross = fmadd(s, swap(pv), cross);
  }
  acc[0] += sumLanes(g2);
  addComplex(acc + 1, re, cross);
}

// p = g + beta (p - c psi), c psi = cr psi + (-ci, ci) swap(psi).
void direction(double* p, const double* g, const double* psi, const double* k, size_t m) {
  const V beta = splat(k[0]), cr = splat(k[1]), ci = pairs(-k[2], k[2]);
  for (size_t i = 0; i < m; i += W) {
    const V x = load(psi + i);
    store(p + i, fmadd(beta, load(p + i) - fmadd(ci, swap(x), cr * x), load(g + i)));
  }
}

void dotNorm(const double* p, const double* q, size_t m, double* acc) {
  V re = splat(0), norm = splat(0);
  for (size_t i = 0; i < m; i += W) {
    const V a = load(p + i);
    re = fmadd(a, load(q + i), re);
    norm = fmadd(a, a, norm);
  }
  acc[0] += sumLanes(re);
  acc[1] += sumLanes(norm);
}

}  // namespace

const Loops loops = {dots, combine, rotation, direction, dotNorm};

}  // namespace EIG_LOOPS_NAMESPACE
}  // namespace eig_detail
}  // namespace Veltra
