// PSpinMatrix: the spin level of propagators and spin matrices, N x N spin
// elements (N = Ns = 4, or 1 for staggered propagators) stored row by row.
//
// Beyond the matrix operations of zam_primmatrix.h, which include
// construction and the products with a spin vector:
//  - traceSpin (a PScalar: the sum of the diagonal elements, colour kept),
//    transposeSpin (the spin level transposed, elements unchanged),
//    traceColor (every element colour-traced, spin kept);
//  - traceColorMultiply(A, B): the colour trace of the product, a spin
//    matrix; traceSpinMultiply(A, B): the spin trace of the product, a
//    PScalar; both also with a PScalar on either side;
//  - peekSpin(M, i, j): element (i, j) as a PScalar; pokeSpin(M, v, i, j)
//    stores the element of v at (i, j); peekColor / pokeColor reach every
//    spin element.
// No index is checked.
#ifndef ZAM_PRIMSPINMAT_H
#define ZAM_PRIMSPINMAT_H

#include "zam_primmatrix.h"
#include "zam_primspinvec.h"

namespace ZAM {

template <class T, int N>
class PSpinMatrix : public PMatrix<T, N, PSpinMatrix> {
  typedef PMatrix<T, N, PSpinMatrix> Base;

 public:
  using Base::Base;
  using Base::operator=;
};

template <class T, int N>
struct WordType<PSpinMatrix<T, N>> {
  typedef typename WordType<T>::Type_t Type_t;
};

template <class T, int N>
inline PScalar<T> traceSpin(const PSpinMatrix<T, N>& a) {
  return detail::diagonalSum<T>(a, [](const T& x) -> const T& { return x; });
}
template <class T, int N>
inline PSpinMatrix<T, N> transposeSpin(const PSpinMatrix<T, N>& a) {
  PSpinMatrix<T, N> r;
  for (int i = 0; i < N; ++i)
    for (int j = 0; j < N; ++j) r.elem(i, j) = a.elem(j, i);
  return r;
}
template <class T, int N>
inline PSpinMatrix<detail::TraceColorT<T>, N> traceColor(const PSpinMatrix<T, N>& a) {
  PSpinMatrix<detail::TraceColorT<T>, N> r;
  for (int i = 0; i < N; ++i)
    for (int j = 0; j < N; ++j) r.elem(i, j) = traceColor(a.elem(i, j));
  return r;
}

template <class T1, class T2, int N>
inline PSpinMatrix<detail::TraceColorMultiplyT<T1, T2>, N> traceColorMultiply(
    const PSpinMatrix<T1, N>& a, const PSpinMatrix<T2, N>& b) {
  return detail::matrixSum<detail::TraceColorMultiplyT<T1, T2>, N, PSpinMatrix>(
      [&](int i, int j, int k) { return traceColorMultiply(a.elem(i, k), b.elem(k, j)); });
}
template <class T1, class T2, int N>
inline PSpinMatrix<detail::TraceColorMultiplyT<T1, T2>, N> traceColorMultiply(
    const PScalar<T1>& z, const PSpinMatrix<T2, N>& a) {
  PSpinMatrix<detail::TraceColorMultiplyT<T1, T2>, N> r;
  for (int i = 0; i < N; ++i)
    for (int j = 0; j < N; ++j) r.elem(i, j) = traceColorMultiply(z.elem(), a.elem(i, j));
  return r;
}
template <class T1, class T2, int N>
inline PSpinMatrix<detail::TraceColorMultiplyT<T1, T2>, N> traceColorMultiply(
    const PSpinMatrix<T1, N>& a, const PScalar<T2>& z) {
  PSpinMatrix<detail::TraceColorMultiplyT<T1, T2>, N> r;
  for (int i = 0; i < N; ++i)
    for (int j = 0; j < N; ++j) r.elem(i, j) = traceColorMultiply(a.elem(i, j), z.elem());
  return r;
}

template <class T1, class T2, int N>
inline PScalar<detail::MulT<T1, T2>> traceSpinMultiply(const PSpinMatrix<T1, N>& a,
                                                       const PSpinMatrix<T2, N>& b) {
  return detail::productTraceSum<detail::MulT<T1, T2>>(
      a, b, [](const T1& x, const T2& y) { return x * y; });
}
template <class T1, class T2, int N>
inline PScalar<detail::MulT<T1, T2>> traceSpinMultiply(const PScalar<T1>& z,
                                                       const PSpinMatrix<T2, N>& a) {
  return detail::diagonalSum<detail::MulT<T1, T2>>(
      a, [&z](const T2& x) { return z.elem() * x; });
}
template <class T1, class T2, int N>
inline PScalar<detail::MulT<T1, T2>> traceSpinMultiply(const PSpinMatrix<T1, N>& a,
                                                       const PScalar<T2>& z) {
  return detail::diagonalSum<detail::MulT<T1, T2>>(
      a, [&z](const T1& x) { return x * z.elem(); });
}

template <class T, int N>
inline PScalar<T> peekSpin(const PSpinMatrix<T, N>& a, int i, int j) {
  return PScalar<T>(a.elem(i, j));
}
template <class T, class T1, int N>
inline void pokeSpin(PSpinMatrix<T, N>& d, const PScalar<T1>& v, int i, int j) {
  d.elem(i, j) = v.elem();
}

template <class T, int N>
inline auto peekColor(const PSpinMatrix<T, N>& x, int i)
    -> PSpinMatrix<std::decay_t<decltype(peekColor(x.elem(0, 0), i))>, N> {
  PSpinMatrix<std::decay_t<decltype(peekColor(x.elem(0, 0), i))>, N> r;
  for (int s = 0; s < N; ++s)
    for (int t = 0; t < N; ++t) r.elem(s, t) = peekColor(x.elem(s, t), i);
  return r;
}
template <class T, int N>
inline auto peekColor(const PSpinMatrix<T, N>& x, int i, int j)
    -> PSpinMatrix<std::decay_t<decltype(peekColor(x.elem(0, 0), i, j))>, N> {
  PSpinMatrix<std::decay_t<decltype(peekColor(x.elem(0, 0), i, j))>, N> r;
  for (int s = 0; s < N; ++s)
    for (int t = 0; t < N; ++t) r.elem(s, t) = peekColor(x.elem(s, t), i, j);
  return r;
}
template <class T, class T1, int N>
inline auto pokeColor(PSpinMatrix<T, N>& d, const PSpinMatrix<T1, N>& v, int i)
    -> decltype(pokeColor(d.elem(0, 0), v.elem(0, 0), i), void()) {
  for (int s = 0; s < N; ++s)
    for (int t = 0; t < N; ++t) pokeColor(d.elem(s, t), v.elem(s, t), i);
}
template <class T, class T1, int N>
inline auto pokeColor(PSpinMatrix<T, N>& d, const PSpinMatrix<T1, N>& v, int i, int j)
    -> decltype(pokeColor(d.elem(0, 0), v.elem(0, 0), i, j), void()) {
  for (int s = 0; s < N; ++s)
    for (int t = 0; t < N; ++t) pokeColor(d.elem(s, t), v.elem(s, t), i, j);
}

}  // namespace ZAM

#endif
