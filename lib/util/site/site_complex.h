// The one complex type of the code that computes site by site (the gauge
// utilities: reunitarisation, the exact exponential, the stout
// coefficients; the clover term's blocks; the hadron contractions), and 3x3
// complex matrices. Every operation is the textbook formula, written out so
// that the order of the real operations is visible; no library complex
// type (whose products check for infinities) is involved.
//
//  Cplx           re, im (0 when made without values); + - * with Cplx and
//                 with a double (either side), += and -=, conj, norm2
//                 (|z|^2), timesI (i z), mul (the product), conjMul
//                 (conj(a) b).
//  Mat3           Cplx m[3][3], row i, column j; fromSite/toSite copy to and
//                 from a site of a LatticeColorMatrix; mul (the product,
//                 each element summed in increasing k), realTrace.
#ifndef VELTRA_SITE_COMPLEX_H
#define VELTRA_SITE_COMPLEX_H

#include "zam_types.h"

namespace Veltra {
namespace SiteMath {

struct Cplx {
  double re = 0;
  double im = 0;
  Cplx() = default;
  constexpr Cplx(double r, double i) : re(r), im(i) {}
  Cplx& operator+=(const Cplx& z) {
    re += z.re;
    im += z.im;
    return *this;
  }
  Cplx& operator-=(const Cplx& z) {
    re -= z.re;
    im -= z.im;
    return *this;
  }
};

inline Cplx operator+(const Cplx& a, const Cplx& b) { return {a.re + b.re, a.im + b.im}; }
inline Cplx operator-(const Cplx& a, const Cplx& b) { return {a.re - b.re, a.im - b.im}; }
inline Cplx operator-(const Cplx& a) { return {-a.re, -a.im}; }
inline Cplx operator*(const Cplx& a, const Cplx& b) {
  return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
inline Cplx operator*(double s, const Cplx& a) { return {s * a.re, s * a.im}; }
inline Cplx operator*(const Cplx& a, double s) { return {a.re * s, a.im * s}; }
inline Cplx operator/(const Cplx& a, double s) { return {a.re / s, a.im / s}; }
inline Cplx operator+(const Cplx& a, double s) { return {a.re + s, a.im}; }
inline Cplx operator-(const Cplx& a, double s) { return {a.re - s, a.im}; }
inline Cplx conj(const Cplx& a) { return {a.re, -a.im}; }
inline double norm2(const Cplx& a) { return a.re * a.re + a.im * a.im; }
inline Cplx timesI(const Cplx& a) { return {-a.im, a.re}; }
inline Cplx mul(const Cplx& a, const Cplx& b) { return a * b; }
// conj(a) b
inline Cplx conjMul(const Cplx& a, const Cplx& b) {
  return {a.re * b.re + a.im * b.im, a.re * b.im - a.im * b.re};
}

typedef ZAM::PColorMatrix<ZAM::RComplex<double>, 3> SiteMatrix;

struct Mat3 {
  Cplx m[3][3];
};

inline Mat3 fromSite(const SiteMatrix& s) {
  Mat3 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.m[i][j] = {s.elem(i, j).real(), s.elem(i, j).imag()};
  return r;
}

inline void toSite(const Mat3& a, SiteMatrix& s) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) s.elem(i, j) = ZAM::RComplex<double>(a.m[i][j].re, a.m[i][j].im);
}

inline Mat3 mul(const Mat3& a, const Mat3& b) {
  Mat3 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      Cplx s = a.m[i][0] * b.m[0][j];
      for (int k = 1; k < 3; ++k) s = s + a.m[i][k] * b.m[k][j];
      r.m[i][j] = s;
    }
  return r;
}

// Re tr(a b) = sum over i, k of Re(a(i, k) b(k, i)).
inline double realTraceMul(const Mat3& a, const Mat3& b) {
  double s = 0.0;
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) s = s + (a.m[i][k] * b.m[k][i]).re;
  return s;
}

}  // namespace SiteMath
}  // namespace Veltra

#endif
