// PColorMatrix: the colour level of gauge links and propagators, N x N
// colour elements (N = Nc = 3) stored row by row.
//
// Beyond the matrix operations of zam_primmatrix.h, which include
// construction and the products with a colour vector:
//  - traceColor (a PScalar: the diagonal sum), traceColorMultiply (the
//    colour trace of a product, also with a PScalar on either side);
//  - peekColor(M, i, j): element (i, j) as a PScalar; pokeColor(M, s, i, j)
//    stores the element of s at (i, j) and leaves the other eight.
// For 3 x 3 complex matrices in one word type the products A*B,
// adjMultiply, multiplyAdj, adjMultiplyAdj, matrix*vector and adjMultiply
// of a matrix and a vector are written out element by element (27, 27, 27,
// 27, 9 and 9 complex products), the conjugation folded into the
// arithmetic, each sum taken in increasing k; traceMultiply is written out
// as its nine products added one by one, row of A outermost.
#ifndef ZAM_PRIMCOLORMAT_H
#define ZAM_PRIMCOLORMAT_H

#include "zam_primcolorvec.h"
#include "zam_primmatrix.h"

namespace ZAM {

template <class T, int N>
class PColorMatrix : public PMatrix<T, N, PColorMatrix> {
  typedef PMatrix<T, N, PColorMatrix> Base;

 public:
  using Base::Base;
  using Base::operator=;
};

template <class T, int N>
struct WordType<PColorMatrix<T, N>> {
  typedef typename WordType<T>::Type_t Type_t;
};

// ---- Generic colour-level operations -----------------------------------------------------------
template <class T, int N>
inline PScalar<detail::TraceColorT<T>> traceColor(const PColorMatrix<T, N>& a) {
  return detail::diagonalSum<detail::TraceColorT<T>>(a, [](const T& x) { return traceColor(x); });
}
template <class T1, class T2, int N>
inline PScalar<detail::TraceColorMultiplyT<T1, T2>> traceColorMultiply(
    const PColorMatrix<T1, N>& a, const PColorMatrix<T2, N>& b) {
  return detail::productTraceSum<detail::TraceColorMultiplyT<T1, T2>>(
      a, b, [](const T1& x, const T2& y) { return traceColorMultiply(x, y); });
}
template <class T1, class T2, int N>
inline PScalar<detail::TraceColorMultiplyT<T1, T2>> traceColorMultiply(
    const PScalar<T1>& z, const PColorMatrix<T2, N>& a) {
  return detail::diagonalSum<detail::TraceColorMultiplyT<T1, T2>>(
      a, [&z](const T2& x) { return traceColorMultiply(z.elem(), x); });
}
template <class T1, class T2, int N>
inline PScalar<detail::TraceColorMultiplyT<T1, T2>> traceColorMultiply(
    const PColorMatrix<T1, N>& a, const PScalar<T2>& z) {
  return detail::diagonalSum<detail::TraceColorMultiplyT<T1, T2>>(
      a, [&z](const T1& x) { return traceColorMultiply(x, z.elem()); });
}

template <class T, int N>
inline PScalar<T> peekColor(const PColorMatrix<T, N>& a, int i, int j) {
  return PScalar<T>(a.elem(i, j));
}
template <class T, class T1, int N>
inline void pokeColor(PColorMatrix<T, N>& d, const PScalar<T1>& s, int i, int j) {
  d.elem(i, j) = s.elem();
}

// ---- Written-out 3 x 3 complex kernels -------------------------------------------------------------
namespace detail {

// x0 y0 + x1 y1 + x2 y2 with the conjugations named: n plain, c conjugated.
template <class T>
inline RComplex<T> cdot3_nn(const RComplex<T>& x0, const RComplex<T>& y0, const RComplex<T>& x1,
                            const RComplex<T>& y1, const RComplex<T>& x2, const RComplex<T>& y2) {
  return RComplex<T>(x0.real() * y0.real() - x0.imag() * y0.imag() + x1.real() * y1.real() -
                         x1.imag() * y1.imag() + x2.real() * y2.real() - x2.imag() * y2.imag(),
                     x0.real() * y0.imag() + x0.imag() * y0.real() + x1.real() * y1.imag() +
                         x1.imag() * y1.real() + x2.real() * y2.imag() + x2.imag() * y2.real());
}
template <class T>
inline RComplex<T> cdot3_cn(const RComplex<T>& x0, const RComplex<T>& y0, const RComplex<T>& x1,
                            const RComplex<T>& y1, const RComplex<T>& x2, const RComplex<T>& y2) {
  return RComplex<T>(x0.real() * y0.real() + x0.imag() * y0.imag() + x1.real() * y1.real() +
                         x1.imag() * y1.imag() + x2.real() * y2.real() + x2.imag() * y2.imag(),
                     x0.real() * y0.imag() - x0.imag() * y0.real() + x1.real() * y1.imag() -
                         x1.imag() * y1.real() + x2.real() * y2.imag() - x2.imag() * y2.real());
}
template <class T>
inline RComplex<T> cdot3_nc(const RComplex<T>& x0, const RComplex<T>& y0, const RComplex<T>& x1,
                            const RComplex<T>& y1, const RComplex<T>& x2, const RComplex<T>& y2) {
  return RComplex<T>(x0.real() * y0.real() + x0.imag() * y0.imag() + x1.real() * y1.real() +
                         x1.imag() * y1.imag() + x2.real() * y2.real() + x2.imag() * y2.imag(),
                     x0.imag() * y0.real() - x0.real() * y0.imag() + x1.imag() * y1.real() -
                         x1.real() * y1.imag() + x2.imag() * y2.real() - x2.real() * y2.imag());
}
template <class T>
inline RComplex<T> cdot3_cc(const RComplex<T>& x0, const RComplex<T>& y0, const RComplex<T>& x1,
                            const RComplex<T>& y1, const RComplex<T>& x2, const RComplex<T>& y2) {
  return RComplex<T>(x0.real() * y0.real() - x0.imag() * y0.imag() + x1.real() * y1.real() -
                         x1.imag() * y1.imag() + x2.real() * y2.real() - x2.imag() * y2.imag(),
                     -x0.real() * y0.imag() - x0.imag() * y0.real() - x1.real() * y1.imag() -
                         x1.imag() * y1.real() - x2.real() * y2.imag() - x2.imag() * y2.real());
}

template <class T>
using CM3 = PColorMatrix<RComplex<T>, 3>;
template <class T>
using CV3 = PColorVector<RComplex<T>, 3>;

// Element (i, j) of A B, adj(A) B, A adj(B) and adj(A) adj(B).
template <int i, int j, class T>
inline RComplex<T> mm_nn(const CM3<T>& a, const CM3<T>& b) {
  return cdot3_nn(a.elem(i, 0), b.elem(0, j), a.elem(i, 1), b.elem(1, j), a.elem(i, 2),
                  b.elem(2, j));
}
template <int i, int j, class T>
inline RComplex<T> mm_an(const CM3<T>& a, const CM3<T>& b) {
  return cdot3_cn(a.elem(0, i), b.elem(0, j), a.elem(1, i), b.elem(1, j), a.elem(2, i),
                  b.elem(2, j));
}
template <int i, int j, class T>
inline RComplex<T> mm_na(const CM3<T>& a, const CM3<T>& b) {
  return cdot3_nc(a.elem(i, 0), b.elem(j, 0), a.elem(i, 1), b.elem(j, 1), a.elem(i, 2),
                  b.elem(j, 2));
}
template <int i, int j, class T>
inline RComplex<T> mm_aa(const CM3<T>& a, const CM3<T>& b) {
  return cdot3_cc(a.elem(0, i), b.elem(j, 0), a.elem(1, i), b.elem(j, 1), a.elem(2, i),
                  b.elem(j, 2));
}

}  // namespace detail

#define ZAM_CM3_PRODUCT(NAME, ELEM)                                                  \
  template <class T>                                                                 \
  inline detail::CM3<T> NAME(const detail::CM3<T>& a, const detail::CM3<T>& b) {     \
    detail::CM3<T> r;                                                                \
    r.elem(0, 0) = detail::ELEM<0, 0>(a, b);                                         \
    r.elem(0, 1) = detail::ELEM<0, 1>(a, b);                                         \
    r.elem(0, 2) = detail::ELEM<0, 2>(a, b);                                         \
    r.elem(1, 0) = detail::ELEM<1, 0>(a, b);                                         \
    r.elem(1, 1) = detail::ELEM<1, 1>(a, b);                                         \
    r.elem(1, 2) = detail::ELEM<1, 2>(a, b);                                         \
    r.elem(2, 0) = detail::ELEM<2, 0>(a, b);                                         \
    r.elem(2, 1) = detail::ELEM<2, 1>(a, b);                                         \
    r.elem(2, 2) = detail::ELEM<2, 2>(a, b);                                         \
    return r;                                                                        \
  }
ZAM_CM3_PRODUCT(operator*, mm_nn)
ZAM_CM3_PRODUCT(adjMultiply, mm_an)
ZAM_CM3_PRODUCT(multiplyAdj, mm_na)
ZAM_CM3_PRODUCT(adjMultiplyAdj, mm_aa)
#undef ZAM_CM3_PRODUCT

template <class T>
inline detail::CV3<T> operator*(const detail::CM3<T>& a, const detail::CV3<T>& v) {
  detail::CV3<T> r;
  r.elem(0) = detail::cdot3_nn(a.elem(0, 0), v.elem(0), a.elem(0, 1), v.elem(1), a.elem(0, 2),
                               v.elem(2));
  r.elem(1) = detail::cdot3_nn(a.elem(1, 0), v.elem(0), a.elem(1, 1), v.elem(1), a.elem(1, 2),
                               v.elem(2));
  r.elem(2) = detail::cdot3_nn(a.elem(2, 0), v.elem(0), a.elem(2, 1), v.elem(1), a.elem(2, 2),
                               v.elem(2));
  return r;
}
template <class T>
inline detail::CV3<T> adjMultiply(const detail::CM3<T>& a, const detail::CV3<T>& v) {
  detail::CV3<T> r;
  r.elem(0) = detail::cdot3_cn(a.elem(0, 0), v.elem(0), a.elem(1, 0), v.elem(1), a.elem(2, 0),
                               v.elem(2));
  r.elem(1) = detail::cdot3_cn(a.elem(0, 1), v.elem(0), a.elem(1, 1), v.elem(1), a.elem(2, 1),
                               v.elem(2));
  r.elem(2) = detail::cdot3_cn(a.elem(0, 2), v.elem(0), a.elem(1, 2), v.elem(1), a.elem(2, 2),
                               v.elem(2));
  return r;
}

// trace(A B) = sum_i sum_k A(i, k) B(k, i), i (the row of A) outermost and
// k innermost, both increasing: each complex product is formed and then
// added to the running total, which starts as A(0, 0) B(0, 0). The
// reductions and traces of the physics code rely on this order.
template <class T>
inline PScalar<RComplex<T>> traceMultiply(const detail::CM3<T>& a, const detail::CM3<T>& b) {
  RComplex<T> s = a.elem(0, 0) * b.elem(0, 0);
  s += a.elem(0, 1) * b.elem(1, 0);
  s += a.elem(0, 2) * b.elem(2, 0);
  s += a.elem(1, 0) * b.elem(0, 1);
  s += a.elem(1, 1) * b.elem(1, 1);
  s += a.elem(1, 2) * b.elem(2, 1);
  s += a.elem(2, 0) * b.elem(0, 2);
  s += a.elem(2, 1) * b.elem(1, 2);
  s += a.elem(2, 2) * b.elem(2, 2);
  return PScalar<RComplex<T>>(s);
}
template <class T>
inline PScalar<RComplex<T>> traceColorMultiply(const detail::CM3<T>& a, const detail::CM3<T>& b) {
  return traceMultiply(a, b);
}

}  // namespace ZAM

#endif
