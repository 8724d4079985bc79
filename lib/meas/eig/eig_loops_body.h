// The body of the eigensolvers' word loops (eig_loops.h), written once
// over a vector of W doubles (the compiler's vector extension, W = 2, 4 or
// 8) and included by the source file of each instruction set, which first
// defines EIG_LOOPS_WIDTH and EIG_LOOPS_NAMESPACE (a namespace of its own,
// so that no file lends its instructions to another). A vector holds W/2
// complex numbers as (re, im) pairs. Products are plain multiplies and
// adds (no contraction); the reductions keep one vector accumulator per
// sum and add its lanes at the end.
#ifndef EIG_LOOPS_WIDTH
#error "define EIG_LOOPS_WIDTH and EIG_LOOPS_NAMESPACE before including eig_loops_body.h"
#endif

#include <cstring>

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

// acc[2j], acc[2j+1] += Re, Im of sum conj(v_j) x for j < n, the vectors
// taken four at a time so that x is read once per group and the sums of
// the group run side by side.
void dots(double* acc, const double* x, const double* const* v, int n, size_t m) {
  constexpr int kGroup = 4;
  for (int j0 = 0; j0 < n; j0 += kGroup) {
    const int g = n - j0 < kGroup ? n - j0 : kGroup;
    V re[kGroup], cross[kGroup];
    for (int j = 0; j < kGroup; ++j) re[j] = cross[j] = splat(0);
    for (size_t i = 0; i < m; i += W) {
      const V b = load(x + i), bs = swap(b);
      for (int j = 0; j < g; ++j) {
        const V a = load(v[j0 + j] + i);
        re[j] += a * b;
        cross[j] += a * bs;
      }
    }
    for (int j = 0; j < g; ++j) addComplex(acc + 2 * (j0 + j), re[j], cross[j]);
  }
}

// z += sum_j c_j v_j for j < n, c_j = (c[2j], c[2j+1]) complex; each
// product (cr a - ci b, cr b + ci a) = cr v + (-ci, ci) swap(v). The
// vectors go four at a time, their coefficients in registers, so z is read
// and written once per group.
void combine(double* z, const double* c, const double* const* v, int n, size_t m) {
  constexpr int kGroup = 4;
  for (int j0 = 0; j0 < n; j0 += kGroup) {
    const int g = n - j0 < kGroup ? n - j0 : kGroup;
    V cr[kGroup], ci[kGroup];
    const double* w[kGroup];
    for (int j = 0; j < g; ++j) {
      cr[j] = splat(c[2 * (j0 + j)]);
      ci[j] = pairs(-c[2 * (j0 + j) + 1], c[2 * (j0 + j) + 1]);
      w[j] = v[j0 + j];
    }
    for (size_t i = 0; i < m; i += W) {
      V acc = load(z + i);
      for (int j = 0; j < g; ++j) {
        const V a = load(w[j] + i);
        acc += cr[j] * a + ci[j] * swap(a);
      }
      store(z + i, acc);
    }
  }
}

void rotation(double* psi, double* Apsi, const double* p, double* Ap, const double* k, size_t m,
              double* acc) {
  const V c = splat(k[0]), t = splat(k[1]), mu = splat(k[2]);
  V g2 = splat(0), re = splat(0), cross = splat(0);
  for (size_t i = 0; i < m; i += W) {
    const V pv = load(p + i);
    const V s = t * pv + c * load(psi + i);
    const V a = t * load(Ap + i) + c * load(Apsi + i);
    const V g = a - mu * s;
    store(psi + i, s);
    store(Apsi + i, a);
    store(Ap + i, g);
    g2 += g * g;
    re += s * pv;
    cross += s * swap(pv);
  }
  acc[0] += sumLanes(g2);
  addComplex(acc + 1, re, cross);
}

// p = g + beta (p - c psi), c psi = cr psi + (-ci, ci) swap(psi).
void direction(double* p, const double* g, const double* psi, const double* k, size_t m) {
  const V beta = splat(k[0]), cr = splat(k[1]), ci = pairs(-k[2], k[2]);
  for (size_t i = 0; i < m; i += W) {
    const V x = load(psi + i);
    store(p + i, load(g + i) + beta * (load(p + i) - (cr * x + ci * swap(x))));
  }
}

void dotNorm(const double* p, const double* q, size_t m, double* acc) {
  V re = splat(0), norm = splat(0);
  for (size_t i = 0; i < m; i += W) {
    const V a = load(p + i);
    re += a * load(q + i);
    norm += a * a;
  }
  acc[0] += sumLanes(re);
  acc[1] += sumLanes(norm);
}

}  // namespace

const Loops loops = {dots, combine, rotation, direction, dotNorm};

}  // namespace EIG_LOOPS_NAMESPACE
}  // namespace eig_detail
}  // namespace Veltra
