// Plain double-precision loops standing in for the vendor vector kernels.
// Every loop runs in increasing address order, element by element, so an
// output may alias an input at the same offset. Coefficients are copied
// into locals first.
#include "zam_vkernels.h"

#include <algorithm>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int kVec = 6;    // doubles per colour vector
constexpr int kSite = 24;  // doubles per fermion site
constexpr int kHalf = 12;  // doubles per half site

inline size_t vecDoubles(int n) { return static_cast<size_t>(n) * kVec; }

// Applies op(i) for every double of n sites, passing whether the double
// lies in the upper half of its site.
template <class Op>
inline void perSite(int n, Op op) {
  if (n <= 0) return;
  for (size_t s = 0, base = 0; s < static_cast<size_t>(n); ++s, base += kSite) {
    for (int k = 0; k < kHalf; ++k) op(base + k, true);
    for (int k = kHalf; k < kSite; ++k) op(base + k, false);
  }
}

}  // namespace

void zam_vscal3(double* z, const double* a, const double* x, int n) {
  if (n <= 0) return;
  const double av = *a;
  const size_t m = vecDoubles(n);
  for (size_t i = 0; i < m; ++i) z[i] = av * x[i];
}

void zam_vadd3(double* z, const double* x, const double* y, int n) {
  if (n <= 0) return;
  const size_t m = vecDoubles(n);
  for (size_t i = 0; i < m; ++i) z[i] = x[i] + y[i];
}

void zam_vsub3(double* z, const double* x, const double* y, int n) {
  if (n <= 0) return;
  const size_t m = vecDoubles(n);
  for (size_t i = 0; i < m; ++i) z[i] = x[i] - y[i];
}

void zam_vaxpy3(double* z, const double* a, const double* x, const double* y, int n) {
  if (n <= 0) return;
  const double av = *a;
  const size_t m = vecDoubles(n);
  for (size_t i = 0; i < m; ++i) z[i] = av * x[i] + y[i];
}

void zam_vaxmy3(double* z, const double* a, const double* x, const double* y, int n) {
  if (n <= 0) return;
  const double av = *a;
  const size_t m = vecDoubles(n);
  for (size_t i = 0; i < m; ++i) z[i] = av * x[i] - y[i];
}

void zam_vaxpby3(double* z, const double* a, const double* x, const double* b,
                 const double* y, int n) {
  if (n <= 0) return;
  const double av = *a, bv = *b;
  const size_t m = vecDoubles(n);
  for (size_t i = 0; i < m; ++i) z[i] = av * x[i] + bv * y[i];
}

void zam_vaxmby3(double* z, const double* a, const double* x, const double* b,
                 const double* y, int n) {
  if (n <= 0) return;
  const double av = *a, bv = *b;
  const size_t m = vecDoubles(n);
  for (size_t i = 0; i < m; ++i) z[i] = av * x[i] - bv * y[i];
}

void zam_vsub_chp(double* z, const double* x, const double* y, int n) {
  perSite(n, [&](size_t i, bool up) { z[i] = up ? x[i] - y[i] : x[i]; });
}

void zam_vsub_chm(double* z, const double* x, const double* y, int n) {
  perSite(n, [&](size_t i, bool up) { z[i] = up ? x[i] : x[i] - y[i]; });
}

void zam_vxpay_chp(double* z, const double* a, const double* x, const double* y, int n) {
  const double av = *a;
  perSite(n, [&](size_t i, bool up) { z[i] = up ? x[i] + av * y[i] : x[i]; });
}

void zam_vxpay_chm(double* z, const double* a, const double* x, const double* y, int n) {
  const double av = *a;
  perSite(n, [&](size_t i, bool up) { z[i] = up ? x[i] : x[i] + av * y[i]; });
}

void zam_vxmay_chp(double* z, const double* a, const double* x, const double* y, int n) {
  const double av = *a;
  perSite(n, [&](size_t i, bool up) { z[i] = up ? x[i] - av * y[i] : x[i]; });
}

void zam_vxmay_chm(double* z, const double* a, const double* x, const double* y, int n) {
  const double av = *a;
  perSite(n, [&](size_t i, bool up) { z[i] = up ? x[i] : x[i] - av * y[i]; });
}

void zam_vaxmy_chp(double* z, const double* a, const double* x, const double* y, int n) {
  const double av = *a;
  perSite(n, [&](size_t i, bool up) { z[i] = up ? av * x[i] - y[i] : av * x[i]; });
}

void zam_vaxpby_chp(double* z, const double* a, const double* x, const double* b,
                    const double* y, int n) {
  const double av = *a, bv = *b;
  perSite(n, [&](size_t i, bool up) { z[i] = up ? av * x[i] + bv * y[i] : av * x[i]; });
}

void zam_vaxpby_chm(double* z, const double* a, const double* x, const double* b,
                    const double* y, int n) {
  const double av = *a, bv = *b;
  perSite(n, [&](size_t i, bool up) { z[i] = up ? av * x[i] : av * x[i] + bv * y[i]; });
}

void zam_vaxmby_chp(double* z, const double* a, const double* x, const double* b,
                    const double* y, int n) {
  const double av = *a, bv = *b;
  perSite(n, [&](size_t i, bool up) { z[i] = up ? av * x[i] - bv * y[i] : av * x[i]; });
}

void zam_vaxmby_chm(double* z, const double* a, const double* x, const double* b,
                    const double* y, int n) {
  const double av = *a, bv = *b;
  perSite(n, [&](size_t i, bool up) { z[i] = up ? av * x[i] : av * x[i] - bv * y[i]; });
}

void zam_vscal_g5(double* z, const double* a, const double* x, int n) {
  const double av = *a;
  perSite(n, [&](size_t i, bool up) {
    const double t = av * x[i];
    z[i] = up ? t : -t;
  });
}

void zam_vaxpbg5y(double* z, const double* a, const double* x, const double* b,
                  const double* y, int n) {
  const double av = *a, bv = *b;
  perSite(n, [&](size_t i, bool up) { z[i] = up ? av * x[i] + bv * y[i] : av * x[i] - bv * y[i]; });
}

void zam_vxmag5y(double* z, const double* a, const double* x, const double* y, int n) {
  const double av = *a;
  perSite(n, [&](size_t i, bool up) { z[i] = up ? x[i] - av * y[i] : x[i] + av * y[i]; });
}

void zam_vg5axmby(double* z, const double* a, const double* x, const double* b,
                  const double* y, int n) {
  const double av = *a, bv = *b;
  perSite(n, [&](size_t i, bool up) {
    const double t = av * x[i] - bv * y[i];
    z[i] = up ? t : -t;
  });
}

namespace {
// The gamma_5 times i forms work on complex pairs: (i*y).re = -y.im and
// (i*y).im = y.re. sign is +1 where the term is added, -1 where it is
// subtracted, for the upper half; the lower half takes the opposite sign.
// z = ax*x +- by*(i y); the x-plus forms pass ax = 1, which is exact.
inline void g5iy(double* z, double ax, const double* x, double by, const double* y, int n,
                 double upperSign) {
  if (n <= 0) return;
  for (size_t s = 0, base = 0; s < static_cast<size_t>(n); ++s, base += kSite) {
    for (int k = 0; k < kSite; k += 2) {
      const size_t i = base + k;
      const double sg = k < kHalf ? upperSign : -upperSign;
      const double yr = y[i], yi = y[i + 1];
      const double xr = x[i], xi = x[i + 1];
      z[i] = ax * xr + sg * (by * -yi);
      z[i + 1] = ax * xi + sg * (by * yr);
    }
  }
}
}  // namespace

void zam_vaxpbg5iy(double* z, const double* a, const double* x, const double* b,
                   const double* y, int n) {
  g5iy(z, *a, x, *b, y, n, 1.0);
}

void zam_vaxmbg5iy(double* z, const double* a, const double* x, const double* b,
                   const double* y, int n) {
  g5iy(z, *a, x, *b, y, n, -1.0);
}

void zam_vxpag5iy(double* z, const double* a, const double* x, const double* y, int n) {
  g5iy(z, 1.0, x, *a, y, n, 1.0);
}

void zam_vxmag5iy(double* z, const double* a, const double* x, const double* y, int n) {
  g5iy(z, 1.0, x, *a, y, n, -1.0);
}

// The reductions keep eight independent partial sums over consecutive
// doubles so the loop is limited by memory, not by the latency of one chain
// of additions; the partial sums are combined in a fixed order, so results
// are reproducible.
namespace {
constexpr int kLanes = 8;
constexpr int kWidth = kLanes / 2;  // partial sums of one quarter
constexpr size_t kStreams = ZAM::Lsum2Carry::kStreams;

// acc[j mod 4] += value(j)^2 for j = from .. to - 1, in increasing j.
// value(j) may write the element it returns (the fused kernels store their
// result there), so every element is visited exactly once.
template <class Value>
inline void laneSquares(double* acc, size_t from, size_t to, Value value) {
  size_t j = from;
  for (; j < to && j % kWidth != 0; ++j) {
    const double v = value(j);
    acc[j % kWidth] += v * v;
  }
  for (; j + kWidth <= to; j += kWidth)
    for (int k = 0; k < kWidth; ++k) {
      const double v = value(j + k);
      acc[k] += v * v;
    }
  for (int k = 0; j < to; ++j, ++k) {
    const double v = value(j);
    acc[k] += v * v;
  }
}

// The sum of the squares of value(j) over the doubles of n colour vectors
// in the order of Lsum2Carry (zam_vkernels.h), the whole range at once:
// the quarters read interleaved, which gives the hardware prefetchers four
// streams to follow.
template <class Value>
double wholeSquares(int n, Value value) {
  ZAM::Lsum2Carry c;
  c.start(n);
  const size_t m = n > 0 ? vecDoubles(n) : 0, q = c.quarter;
  for (size_t i = 0; i < q; i += kWidth)
    for (size_t st = 0; st < kStreams; ++st)
      laneSquares(c.acc[st], st * q + i, st * q + i + kWidth, value);
  laneSquares(c.acc[kStreams], kStreams * q, m, value);
  return c.total();
}

// The same sums over the doubles from .. to - 1 of c's range, each part
// going to the partial sums of its quarter (or of the tail).
template <class Value>
void blockSquares(ZAM::Lsum2Carry& c, size_t from, size_t to, Value value) {
  const size_t q = c.quarter;
  for (size_t st = 0; st <= kStreams; ++st) {
    const size_t lo = std::max(from, st * q);
    const size_t hi = st < kStreams ? std::min(to, (st + 1) * q) : to;
    if (lo < hi) laneSquares(c.acc[st], lo, hi, value);
  }
}
}  // namespace

namespace ZAM {
void Lsum2Carry::start(int n) {
  const size_t m = n > 0 ? vecDoubles(n) : 0;
  quarter = (m / kStreams) / kWidth * kWidth;
  for (auto& a : acc)
    for (double& v : a) v = 0;
}

double Lsum2Carry::total() const {
  double t = 0;
  for (size_t st = 0; st < kStreams; ++st)
    t += (acc[st][0] + acc[st][1]) + (acc[st][2] + acc[st][3]);
  const double* tail = acc[kStreams];
  return t + ((tail[0] + tail[1]) + (tail[2] + tail[3]));
}

void Lsum2Carry::add(int offset, const double* x, int n) {
  if (n <= 0) return;
  const size_t from = vecDoubles(offset);
  blockSquares(*this, from, from + vecDoubles(n), [=](size_t j) { return x[j - from]; });
}

void Lsum2Carry::axpyAdd(int offset, double* z, const double* a, const double* x,
                         const double* y, int n) {
  if (n <= 0) return;
  const double av = *a;
  const size_t from = vecDoubles(offset);
  blockSquares(*this, from, from + vecDoubles(n),
               [=](size_t j) { return z[j - from] = av * x[j - from] + y[j - from]; });
}
}  // namespace ZAM

void zam_lsum2(double* out, const double* x, int n) {
  *out = wholeSquares(n, [x](size_t i) { return x[i]; });
}

void zam_vaxpy3_lsum2(double* z, const double* a, const double* x, const double* y, int n,
                      double* out) {
  const double av = *a;
  *out = wholeSquares(n, [=](size_t i) { return z[i] = av * x[i] + y[i]; });
}

void zam_vaxpby3_lsum2(double* z, const double* a, const double* x, const double* b,
                       const double* y, int n, double* out) {
  const double av = *a, bv = *b;
  *out = wholeSquares(n, [=](size_t i) { return z[i] = av * x[i] + bv * y[i]; });
}

void zam_vaxpby_axpy3_lsum2(double* r, const double* c, const double* a, const double* x,
                            const double* b, const double* y, int n, double* out) {
  const double cv = *c, av = *a, bv = *b;
  *out = wholeSquares(n, [=](size_t i) {
    const double t = av * x[i] + bv * y[i];
    return r[i] = cv * t + r[i];
  });
}

void zam_vcg_update(double* psi, double* p, const double* a, const double* b, const double* r,
                    int n) {
  if (n <= 0) return;
  const double av = *a, bv = *b;
  const size_t m = vecDoubles(n);
  for (size_t i = 0; i < m; ++i) {
    const double pi = p[i];
    psi[i] = av * pi + psi[i];
    p[i] = bv * pi + r[i];
  }
}

void zam_lcdot(double* outRe, double* outIm, const double* x, const double* y, int n) {
  // One stream, read in blocks of four complex numbers; lane j of block
  // position k keeps, for the complex number at k, re[k][j] += x_j y_j
  // (x.re y.re, x.im y.im) and cross[k][j] += x_j y_(1-j) (x.re y.im,
  // x.im y.re). The real part is the sum of all re lanes, the imaginary
  // part the sum of the cross lanes 0 minus that of the lanes 1. With SSE2
  // each (k) pair of lanes is one register and y_(1-j) one swap; the
  // portable loop does the same sums in the same order, so both give the
  // same bits. (Interleaved quarters, as in zam_lsum2, left the compiler
  // shuffling between registers and cost a fifth of the bandwidth.)
  constexpr int kBlock = 4;  // complex numbers per step
  const size_t m = n > 0 ? vecDoubles(n) : 0;
  const size_t q = m / (2 * kBlock) * (2 * kBlock);
  double re[kBlock][2], cross[kBlock][2];
#if defined(__SSE2__)
  __m128d vre[kBlock], vcross[kBlock];
  for (int k = 0; k < kBlock; ++k) vre[k] = vcross[k] = _mm_setzero_pd();
  for (size_t i = 0; i < q; i += 2 * kBlock)
    for (int k = 0; k < kBlock; ++k) {
      const __m128d a = _mm_loadu_pd(x + i + 2 * k), b = _mm_loadu_pd(y + i + 2 * k);
      vre[k] = _mm_add_pd(vre[k], _mm_mul_pd(a, b));
      vcross[k] = _mm_add_pd(vcross[k], _mm_mul_pd(a, _mm_shuffle_pd(b, b, 1)));
    }
  for (int k = 0; k < kBlock; ++k) {
    _mm_storeu_pd(re[k], vre[k]);
    _mm_storeu_pd(cross[k], vcross[k]);
  }
#else
  for (int k = 0; k < kBlock; ++k) re[k][0] = re[k][1] = cross[k][0] = cross[k][1] = 0;
  for (size_t i = 0; i < q; i += 2 * kBlock)
    for (int k = 0; k < kBlock; ++k) {
      const double* a = x + i + 2 * k;
      const double* b = y + i + 2 * k;
      re[k][0] += a[0] * b[0];
      re[k][1] += a[1] * b[1];
      cross[k][0] += a[0] * b[1];
      cross[k][1] += a[1] * b[0];
    }
#endif
  double sre = 0, seven = 0, sodd = 0;
  for (int k = 0; k < kBlock; ++k) {
    sre += re[k][0] + re[k][1];
    seven += cross[k][0];
    sodd += cross[k][1];
  }
  // What the blocks left over, complex number by complex number.
  for (size_t i = q; i < m; i += 2) {
    sre += x[i] * y[i] + x[i + 1] * y[i + 1];
    seven += x[i] * y[i + 1];
    sodd += x[i + 1] * y[i];
  }
  *outRe = sre;
  *outIm = seven - sodd;
}

void zam_lcdotr(double* out, const double* x, const double* y, int n) {
  // Four interleaved quarters, as in zam_lsum2.
  constexpr int kStreams = 4;
  constexpr int kWidth = kLanes / 2;
  double acc[kStreams][kWidth] = {};
  const size_t m = n > 0 ? vecDoubles(n) : 0;
  const size_t q = (m / kStreams) / kWidth * kWidth;
  for (size_t i = 0; i < q; i += kWidth)
    for (int st = 0; st < kStreams; ++st)
      for (int k = 0; k < kWidth; ++k) acc[st][k] += x[st * q + i + k] * y[st * q + i + k];
  double tail[kWidth] = {};
  for (size_t i = kStreams * q, k = 0; i < m; ++i, k = (k + 1) % kWidth) tail[k] += x[i] * y[i];
  double total = 0;
  for (int st = 0; st < kStreams; ++st)
    total += (acc[st][0] + acc[st][1]) + (acc[st][2] + acc[st][3]);
  *out += total + ((tail[0] + tail[1]) + (tail[2] + tail[3]));
}

namespace ZAM {
void vcaxpy3(double* z, const double* c, const double* x, const double* y, int n) {
  if (n <= 0) return;
  const double cr = c[0], ci = c[1];
  const size_t m = static_cast<size_t>(n) * 3;
  for (size_t k = 0; k < m; ++k) {
    const double xr = x[2 * k], xi = x[2 * k + 1];
    const double yr = y[2 * k], yi = y[2 * k + 1];
    z[2 * k] = cr * xr - ci * xi + yr;
    z[2 * k + 1] = cr * xi + ci * xr + yi;
  }
}
}  // namespace ZAM
