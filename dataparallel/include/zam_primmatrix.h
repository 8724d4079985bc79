// PMatrix: the common base of the matrix levels PSpinMatrix and
// PColorMatrix (zam_primspinmat.h, zam_primcolormat.h).
//
// PMatrix<T, N, C> holds the N x N elements of type T of a matrix of kind
// C, row by row: element (i, j) is entry i*N + j. Nothing else is stored.
//
// Construction (the derived classes inherit these constructors): default
// (elements unset), from Zero (every word zero), from a matrix of the same
// kind over another element type (element by element, converting words).
// Members (through the derived classes): elem(i, j), unchecked; assignment
// of Zero; of a matrix of the same kind over another element type (element
// by element, converting words); of a PScalar s (s times the unit matrix:
// s on the diagonal, zero elsewhere); += and -= with a matrix of the same
// kind, or with a PScalar (the diagonal only); *= with a PScalar (every
// element) or with a matrix of the same kind (the matrix product); /= with a
// PScalar (every element divided).
//
// Free functions, with compile-time extents:
//  - element-wise: unary - and +, conj, real, imag, timesI, timesMinusI;
//    adj (transposed, elements adjoined) and transpose (transposed,
//    elements transposed); matrix + matrix, matrix - matrix;
//  - a PScalar s with a matrix: s * M and M * s scale every element (factors
//    in order), M / s divides every element, M + s, s + M, M - s and s - M
//    act on the diagonal only;
//  - matrix * vector of the matrix's level (zam_primvector.h, MatrixOf):
//    (A v)(i) = sum_k A(i, k) v(k); adjMultiply(A, v): (adj(A) v)(i) =
//    sum_k adj(A(k, i)) v(k); both in increasing k;
//  - matrix * matrix: element (i, j) is the sum over k = 0..N-1, in
//    increasing k, of (i, k) times (k, j); adjMultiply, multiplyAdj and
//    adjMultiplyAdj form adj(A)*B, A*adj(B) and adj(A)*adj(B) without
//    building an adjoint, also with a PScalar on either side;
//  - trace and realTrace (a PScalar: the sum of the traces of the diagonal
//    elements, in increasing index), traceMultiply (the trace of a product
//    without forming it: sum over i outermost and k innermost of
//    (i, k) times (k, i), each term formed and then added to the running
//    total, which starts as the term (0, 0); also with a PScalar on either
//    side), localNorm2 (over the elements row by row), localInnerProduct and
//    localInnerProductReal (over the elements column by column: (0, 0),
//    (1, 0), ..., (N-1, 0), (0, 1), ...). Each element's own sum is complete
//    before it is added to the running total, which starts as the sum of
//    element (0, 0); these orders fix the rounding of the results.
#ifndef ZAM_PRIMMATRIX_H
#define ZAM_PRIMMATRIX_H

#include "zam_primvector.h"

namespace ZAM {

template <class T, int N, template <class, int> class C>
class PMatrix {
 public:
  typedef T Element_t;
  static constexpr int size = N;

  PMatrix() = default;
  PMatrix(const Zero&) {
    for (int i = 0; i < N; ++i)
      for (int j = 0; j < N; ++j) zero_rep(F[i][j]);
  }
  template <class T1, std::enable_if_t<!std::is_same<T1, T>::value, int> = 0>
  PMatrix(const C<T1, N>& a) {
    for (int i = 0; i < N; ++i)
      for (int j = 0; j < N; ++j) F[i][j] = a.elem(i, j);
  }

  T& elem(int i, int j) { return F[i][j]; }
  const T& elem(int i, int j) const { return F[i][j]; }

  C<T, N>& operator=(const Zero&) {
    for (int i = 0; i < N; ++i)
      for (int j = 0; j < N; ++j) zero_rep(F[i][j]);
    return derived();
  }
  template <class T1>
  C<T, N>& operator=(const C<T1, N>& r) {
    for (int i = 0; i < N; ++i)
      for (int j = 0; j < N; ++j) F[i][j] = r.elem(i, j);
    return derived();
  }
  // s times the unit matrix.
  template <class T1, std::enable_if_t<std::is_assignable<T&, const T1&>::value, int> = 0>
  C<T, N>& operator=(const PScalar<T1>& s) {
    for (int i = 0; i < N; ++i)
      for (int j = 0; j < N; ++j) {
        if (i == j)
          F[i][j] = s.elem();
        else
          zero_rep(F[i][j]);
      }
    return derived();
  }
  template <class T1>
  C<T, N>& operator+=(const C<T1, N>& r) {
    for (int i = 0; i < N; ++i)
      for (int j = 0; j < N; ++j) F[i][j] += r.elem(i, j);
    return derived();
  }
  template <class T1>
  C<T, N>& operator-=(const C<T1, N>& r) {
    for (int i = 0; i < N; ++i)
      for (int j = 0; j < N; ++j) F[i][j] -= r.elem(i, j);
    return derived();
  }
  template <class T1>
  C<T, N>& operator+=(const PScalar<T1>& s) {
    for (int i = 0; i < N; ++i) F[i][i] += s.elem();
    return derived();
  }
  template <class T1>
  C<T, N>& operator-=(const PScalar<T1>& s) {
    for (int i = 0; i < N; ++i) F[i][i] -= s.elem();
    return derived();
  }
  template <class T1>
  C<T, N>& operator*=(const PScalar<T1>& s) {
    for (int i = 0; i < N; ++i)
      for (int j = 0; j < N; ++j) F[i][j] *= s.elem();
    return derived();
  }
  template <class T1>
  C<T, N>& operator*=(const C<T1, N>& r) {
    const C<T, N> prod = derived() * r;
    return derived() = prod;
  }
  template <class T1>
  C<T, N>& operator/=(const PScalar<T1>& s) {
    for (int i = 0; i < N; ++i)
      for (int j = 0; j < N; ++j) F[i][j] /= s.elem();
    return derived();
  }

 private:
  C<T, N>& derived() { return static_cast<C<T, N>&>(*this); }
  T F[N][N];
};

template <class T, int N, template <class, int> class C>
inline void zero_rep(PMatrix<T, N, C>& x) {
  for (int i = 0; i < N; ++i)
    for (int j = 0; j < N; ++j) zero_rep(x.elem(i, j));
}

// ---- Element-wise unary operations ---------------------------------------------------------
#define ZAM_PMATRIX_UNARY(NAME, RESULT, EXPR)                                  \
  template <class T, int N, template <class, int> class C>                     \
  inline C<detail::RESULT<T>, N> NAME(const PMatrix<T, N, C>& a) {             \
    C<detail::RESULT<T>, N> r;                                                 \
    for (int i = 0; i < N; ++i)                                                \
      for (int j = 0; j < N; ++j) r.elem(i, j) = EXPR;                         \
    return r;                                                                  \
  }
ZAM_PMATRIX_UNARY(operator-, NegT, -a.elem(i, j))
ZAM_PMATRIX_UNARY(conj, ConjT, conj(a.elem(i, j)))
ZAM_PMATRIX_UNARY(real, RealT, real(a.elem(i, j)))
ZAM_PMATRIX_UNARY(imag, ImagT, imag(a.elem(i, j)))
ZAM_PMATRIX_UNARY(timesI, TimesIT, timesI(a.elem(i, j)))
ZAM_PMATRIX_UNARY(timesMinusI, TimesMinusIT, timesMinusI(a.elem(i, j)))
ZAM_PMATRIX_UNARY(adj, AdjT, adj(a.elem(j, i)))
ZAM_PMATRIX_UNARY(transpose, TransposeT, transpose(a.elem(j, i)))
#undef ZAM_PMATRIX_UNARY

template <class T, int N, template <class, int> class C>
inline C<T, N> operator+(const PMatrix<T, N, C>& a) {
  return static_cast<const C<T, N>&>(a);
}

// ---- Element-wise binary operations ---------------------------------------------------------
// NAME PARAMS: element (i, j) of the result, a matrix of kind C over
// detail::RESULT<T1, T2>, is EXPR (ZAM_PMATRIX_ELEMENTWISE), or DIAGONAL on
// the diagonal and OFF elsewhere (ZAM_PMATRIX_DIAGONAL). PARAMS names the
// operands: a matrix a and b (ZAM_PMATRIX_MM), a scalar s and a matrix a
// (ZAM_PMATRIX_SM), a matrix a and a scalar s (ZAM_PMATRIX_MS).
#define ZAM_PMATRIX_ELEMENTWISE(NAME, RESULT, PARAMS, EXPR)             \
  template <class T1, class T2, int N, template <class, int> class C> \
  inline C<detail::RESULT<T1, T2>, N> NAME PARAMS {                   \
    C<detail::RESULT<T1, T2>, N> r;                                   \
    for (int i = 0; i < N; ++i)                                       \
      for (int j = 0; j < N; ++j) r.elem(i, j) = EXPR;                \
    return r;                                                         \
  }
#define ZAM_PMATRIX_DIAGONAL(NAME, RESULT, PARAMS, DIAGONAL, OFF)       \
  template <class T1, class T2, int N, template <class, int> class C> \
  inline C<detail::RESULT<T1, T2>, N> NAME PARAMS {                   \
    C<detail::RESULT<T1, T2>, N> r;                                   \
    for (int i = 0; i < N; ++i)                                       \
      for (int j = 0; j < N; ++j) {                                   \
        if (i == j)                                                   \
          r.elem(i, j) = DIAGONAL;                                    \
        else                                                          \
          r.elem(i, j) = OFF;                                         \
      }                                                               \
    return r;                                                         \
  }
#define ZAM_PMATRIX_MM (const PMatrix<T1, N, C>& a, const PMatrix<T2, N, C>& b)
#define ZAM_PMATRIX_SM (const PScalar<T1>& s, const PMatrix<T2, N, C>& a)
#define ZAM_PMATRIX_MS (const PMatrix<T1, N, C>& a, const PScalar<T2>& s)

ZAM_PMATRIX_ELEMENTWISE(operator+, AddT, ZAM_PMATRIX_MM, a.elem(i, j) + b.elem(i, j))
ZAM_PMATRIX_ELEMENTWISE(operator-, SubT, ZAM_PMATRIX_MM, a.elem(i, j) - b.elem(i, j))

// A scalar multiplies or divides every element.
ZAM_PMATRIX_ELEMENTWISE(operator*, MulT, ZAM_PMATRIX_SM, s.elem() * a.elem(i, j))
ZAM_PMATRIX_ELEMENTWISE(operator*, MulT, ZAM_PMATRIX_MS, a.elem(i, j) * s.elem())
ZAM_PMATRIX_ELEMENTWISE(operator/, DivT, ZAM_PMATRIX_MS, a.elem(i, j) / s.elem())
// A scalar added to or subtracted from a matrix acts as that multiple of the
// unit matrix: only the diagonal changes.
ZAM_PMATRIX_DIAGONAL(operator+, AddT, ZAM_PMATRIX_MS, a.elem(i, j) + s.elem(), a.elem(i, j))
ZAM_PMATRIX_DIAGONAL(operator+, AddT, ZAM_PMATRIX_SM, s.elem() + a.elem(i, j), a.elem(i, j))
ZAM_PMATRIX_DIAGONAL(operator-, SubT, ZAM_PMATRIX_MS, a.elem(i, j) - s.elem(), a.elem(i, j))
ZAM_PMATRIX_DIAGONAL(operator-, SubT, ZAM_PMATRIX_SM, s.elem() - a.elem(i, j), -a.elem(i, j))
// Adjoint products with a scalar on one side.
ZAM_PMATRIX_ELEMENTWISE(adjMultiply, AdjMulT, ZAM_PMATRIX_SM, adjMultiply(s.elem(), a.elem(i, j)))
ZAM_PMATRIX_ELEMENTWISE(adjMultiply, AdjMulT, ZAM_PMATRIX_MS, adjMultiply(a.elem(j, i), s.elem()))
ZAM_PMATRIX_ELEMENTWISE(multiplyAdj, MulAdjT, ZAM_PMATRIX_SM, multiplyAdj(s.elem(), a.elem(j, i)))
ZAM_PMATRIX_ELEMENTWISE(multiplyAdj, MulAdjT, ZAM_PMATRIX_MS, multiplyAdj(a.elem(i, j), s.elem()))
ZAM_PMATRIX_ELEMENTWISE(adjMultiplyAdj, AdjMulAdjT, ZAM_PMATRIX_SM,
                        adjMultiplyAdj(s.elem(), a.elem(j, i)))
ZAM_PMATRIX_ELEMENTWISE(adjMultiplyAdj, AdjMulAdjT, ZAM_PMATRIX_MS,
                        adjMultiplyAdj(a.elem(j, i), s.elem()))
#undef ZAM_PMATRIX_MS
#undef ZAM_PMATRIX_SM
#undef ZAM_PMATRIX_MM
#undef ZAM_PMATRIX_DIAGONAL
#undef ZAM_PMATRIX_ELEMENTWISE

// ---- Products ------------------------------------------------------------------------------------
namespace detail {

// The sums behind the products, of this level and of the spin level:
// element i (vectorSum) or (i, j) (matrixSum) of the result is f(i, 0) +
// f(i, 1) + ... (f(i, j, 0) + f(i, j, 1) + ...), in increasing k, each term
// formed and then added to the running total, which starts as the first.
template <class S, int N, template <class, int> class V, class F>
inline V<S, N> vectorSum(F f) {
  V<S, N> r;
  for (int i = 0; i < N; ++i) {
    S s = f(i, 0);
    for (int k = 1; k < N; ++k) s += f(i, k);
    r.elem(i) = s;
  }
  return r;
}
template <class S, int N, template <class, int> class C, class F>
inline C<S, N> matrixSum(F f) {
  C<S, N> r;
  for (int i = 0; i < N; ++i)
    for (int j = 0; j < N; ++j) {
      S s = f(i, j, 0);
      for (int k = 1; k < N; ++k) s += f(i, j, k);
      r.elem(i, j) = s;
    }
  return r;
}

}  // namespace detail

template <class T1, class T2, int N, template <class, int> class C, template <class, int> class V,
          std::enable_if_t<std::is_same<C<T1, N>, detail::MatrixOf<V, T1, N>>::value, int> = 0>
inline V<detail::MulT<T1, T2>, N> operator*(const PMatrix<T1, N, C>& a,
                                            const PVector<T2, N, V>& v) {
  return detail::vectorSum<detail::MulT<T1, T2>, N, V>(
      [&](int i, int k) { return a.elem(i, k) * v.elem(k); });
}
template <class T1, class T2, int N, template <class, int> class C, template <class, int> class V,
          std::enable_if_t<std::is_same<C<T1, N>, detail::MatrixOf<V, T1, N>>::value, int> = 0>
inline V<detail::AdjMulT<T1, T2>, N> adjMultiply(const PMatrix<T1, N, C>& a,
                                                 const PVector<T2, N, V>& v) {
  return detail::vectorSum<detail::AdjMulT<T1, T2>, N, V>(
      [&](int i, int k) { return adjMultiply(a.elem(k, i), v.elem(k)); });
}

template <class T1, class T2, int N, template <class, int> class C>
inline C<detail::MulT<T1, T2>, N> operator*(const PMatrix<T1, N, C>& a,
                                            const PMatrix<T2, N, C>& b) {
  return detail::matrixSum<detail::MulT<T1, T2>, N, C>(
      [&](int i, int j, int k) { return a.elem(i, k) * b.elem(k, j); });
}
// (adj(A) B)(i, j) = sum_k adj(A(k, i)) B(k, j)
template <class T1, class T2, int N, template <class, int> class C>
inline C<detail::AdjMulT<T1, T2>, N> adjMultiply(const PMatrix<T1, N, C>& a,
                                                 const PMatrix<T2, N, C>& b) {
  return detail::matrixSum<detail::AdjMulT<T1, T2>, N, C>(
      [&](int i, int j, int k) { return adjMultiply(a.elem(k, i), b.elem(k, j)); });
}
// (A adj(B))(i, j) = sum_k A(i, k) adj(B(j, k))
template <class T1, class T2, int N, template <class, int> class C>
inline C<detail::MulAdjT<T1, T2>, N> multiplyAdj(const PMatrix<T1, N, C>& a,
                                                 const PMatrix<T2, N, C>& b) {
  return detail::matrixSum<detail::MulAdjT<T1, T2>, N, C>(
      [&](int i, int j, int k) { return multiplyAdj(a.elem(i, k), b.elem(j, k)); });
}
// (adj(A) adj(B))(i, j) = sum_k adj(A(k, i)) adj(B(j, k))
template <class T1, class T2, int N, template <class, int> class C>
inline C<detail::AdjMulAdjT<T1, T2>, N> adjMultiplyAdj(const PMatrix<T1, N, C>& a,
                                                       const PMatrix<T2, N, C>& b) {
  return detail::matrixSum<detail::AdjMulAdjT<T1, T2>, N, C>(
      [&](int i, int j, int k) { return adjMultiplyAdj(a.elem(k, i), b.elem(j, k)); });
}

// ---- Traces and sums over the elements -------------------------------------------------------------
namespace detail {

// The sums behind every trace, of this level and of the colour and spin
// levels, as a PScalar of S. diagonalSum: f(a(0, 0)) + f(a(1, 1)) + ...,
// in increasing index. productTraceSum: the trace of a product without
// forming it, f(a(i, k), b(k, i)) summed with i outermost and k innermost.
// Each term is formed and then added to the running total, which starts as
// the first term.
template <class S, class T, int N, template <class, int> class C, class F>
inline PScalar<S> diagonalSum(const PMatrix<T, N, C>& a, F f) {
  S s = f(a.elem(0, 0));
  for (int i = 1; i < N; ++i) s += f(a.elem(i, i));
  return PScalar<S>(s);
}
template <class S, class T1, class T2, int N, template <class, int> class C, class F>
inline PScalar<S> productTraceSum(const PMatrix<T1, N, C>& a, const PMatrix<T2, N, C>& b, F f) {
  S s = f(a.elem(0, 0), b.elem(0, 0));
  for (int i = 0; i < N; ++i)
    for (int k = 0; k < N; ++k)
      if (i != 0 || k != 0) s += f(a.elem(i, k), b.elem(k, i));
  return PScalar<S>(s);
}

}  // namespace detail

template <class T, int N, template <class, int> class C>
inline PScalar<detail::TraceT<T>> trace(const PMatrix<T, N, C>& a) {
  return detail::diagonalSum<detail::TraceT<T>>(a, [](const T& x) { return trace(x); });
}
template <class T, int N, template <class, int> class C>
inline PScalar<detail::RealTraceT<T>> realTrace(const PMatrix<T, N, C>& a) {
  return detail::diagonalSum<detail::RealTraceT<T>>(a, [](const T& x) { return realTrace(x); });
}
// trace(A B) = sum_i sum_k A(i, k) B(k, i), without forming A B.
template <class T1, class T2, int N, template <class, int> class C>
inline PScalar<detail::TraceMultiplyT<T1, T2>> traceMultiply(const PMatrix<T1, N, C>& a,
                                                             const PMatrix<T2, N, C>& b) {
  return detail::productTraceSum<detail::TraceMultiplyT<T1, T2>>(
      a, b, [](const T1& x, const T2& y) { return traceMultiply(x, y); });
}
template <class T1, class T2, int N, template <class, int> class C>
inline PScalar<detail::TraceMultiplyT<T1, T2>> traceMultiply(const PScalar<T1>& z,
                                                             const PMatrix<T2, N, C>& a) {
  return detail::diagonalSum<detail::TraceMultiplyT<T1, T2>>(
      a, [&z](const T2& x) { return traceMultiply(z.elem(), x); });
}
template <class T1, class T2, int N, template <class, int> class C>
inline PScalar<detail::TraceMultiplyT<T1, T2>> traceMultiply(const PMatrix<T1, N, C>& a,
                                                             const PScalar<T2>& z) {
  return detail::diagonalSum<detail::TraceMultiplyT<T1, T2>>(
      a, [&z](const T1& x) { return traceMultiply(x, z.elem()); });
}

template <class T, int N, template <class, int> class C>
inline PScalar<detail::LocalNorm2T<T>> localNorm2(const PMatrix<T, N, C>& a) {
  detail::LocalNorm2T<T> s = localNorm2(a.elem(0, 0));
  for (int i = 0; i < N; ++i)
    for (int j = 0; j < N; ++j)
      if (i != 0 || j != 0) s += localNorm2(a.elem(i, j));
  return PScalar<detail::LocalNorm2T<T>>(s);
}
template <class T1, class T2, int N, template <class, int> class C>
inline PScalar<detail::LocalInnerProductT<T1, T2>> localInnerProduct(const PMatrix<T1, N, C>& a,
                                                                     const PMatrix<T2, N, C>& b) {
  detail::LocalInnerProductT<T1, T2> s = localInnerProduct(a.elem(0, 0), b.elem(0, 0));
  for (int j = 0; j < N; ++j)
    for (int i = 0; i < N; ++i)
      if (i != 0 || j != 0) s += localInnerProduct(a.elem(i, j), b.elem(i, j));
  return PScalar<detail::LocalInnerProductT<T1, T2>>(s);
}
template <class T1, class T2, int N, template <class, int> class C>
inline PScalar<detail::LocalInnerProductRealT<T1, T2>> localInnerProductReal(
    const PMatrix<T1, N, C>& a, const PMatrix<T2, N, C>& b) {
  detail::LocalInnerProductRealT<T1, T2> s = localInnerProductReal(a.elem(0, 0), b.elem(0, 0));
  for (int j = 0; j < N; ++j)
    for (int i = 0; i < N; ++i)
      if (i != 0 || j != 0) s += localInnerProductReal(a.elem(i, j), b.elem(i, j));
  return PScalar<detail::LocalInnerProductRealT<T1, T2>>(s);
}

}  // namespace ZAM

#endif
