// PVector: the common base of the vector levels PSpinVector and
// PColorVector (zam_primspinvec.h, zam_primcolorvec.h).
//
// PVector<T, N, C> holds the N elements of type T of a vector of kind C, in
// index order, and nothing else. C is the derived class template; results of
// the operations below are of that kind, so a spin vector plus a spin vector
// is a spin vector and a spin vector never meets a colour vector.
//
// Construction (the derived classes inherit these constructors): default
// (elements unset), from Zero (every word zero), from a vector of the same
// kind over another element type (element by element, converting words).
// Members (through the derived classes): elem(i), 0 <= i < N, unchecked;
// assignment of Zero (every word zero) and of a vector of the same kind over
// another element type (element by element, converting words); += and -=
// with a vector of the same kind; *= and /= with a PScalar (every element
// multiplied or divided by its element).
//
// Free functions, all element by element and with compile-time lengths:
//  - unary - and +, conj, real, imag, timesI, timesMinusI;
//  - vector + vector, vector - vector;
//  - PScalar * vector and vector * PScalar (the scalar's element multiplies
//    every element, factors kept in order), vector / PScalar;
//  - adjMultiply(PScalar, vector): adj(s) times every element;
//  - localNorm2 (a PScalar: the sum over the elements), localInnerProduct
//    and localInnerProductReal of two vectors (PScalar sums of the element
//    inner products, elements in increasing order);
//  - outerProduct(a, b): the matrix of the vector's level (MatrixOf below)
//    whose element (i, j) is the outer product of a(i) and b(j).
//
// detail::MatrixOf<V, T, N> is the N x N matrix over T of the level of the
// vector kind V (PColorVector: PColorMatrix, PSpinVector: PSpinMatrix), as
// each vector level names it in its member template Matrix.
// The products of a matrix with a vector of its level are in
// zam_primmatrix.h.
#ifndef ZAM_PRIMVECTOR_H
#define ZAM_PRIMVECTOR_H

#include "zam_primscalar.h"

namespace ZAM {

namespace detail {
template <template <class, int> class V, class T, int N>
using MatrixOf = typename V<T, N>::template Matrix<T, N>;
}  // namespace detail

template <class T, int N, template <class, int> class C>
class PVector {
 public:
  typedef T Element_t;
  static constexpr int size = N;

  PVector() = default;
  PVector(const Zero&) { ZAM_UNROLL for (int i = 0; i < N; ++i) zero_rep(F[i]); }
  template <class T1, std::enable_if_t<!std::is_same<T1, T>::value, int> = 0>
  PVector(const C<T1, N>& a) {
    for (int i = 0; i < N; ++i) F[i] = a.elem(i);
  }

  T& elem(int i) { return F[i]; }
  const T& elem(int i) const { return F[i]; }

  C<T, N>& operator=(const Zero&) {
    ZAM_UNROLL for (int i = 0; i < N; ++i) zero_rep(F[i]);
    return derived();
  }
  template <class T1>
  C<T, N>& operator=(const C<T1, N>& r) {
    ZAM_UNROLL for (int i = 0; i < N; ++i) F[i] = r.elem(i);
    return derived();
  }
  template <class T1>
  C<T, N>& operator+=(const C<T1, N>& r) {
    ZAM_UNROLL for (int i = 0; i < N; ++i) F[i] += r.elem(i);
    return derived();
  }
  template <class T1>
  C<T, N>& operator-=(const C<T1, N>& r) {
    ZAM_UNROLL for (int i = 0; i < N; ++i) F[i] -= r.elem(i);
    return derived();
  }
  template <class T1>
  C<T, N>& operator*=(const PScalar<T1>& s) {
    ZAM_UNROLL for (int i = 0; i < N; ++i) F[i] *= s.elem();
    return derived();
  }
  template <class T1>
  C<T, N>& operator/=(const PScalar<T1>& s) {
    ZAM_UNROLL for (int i = 0; i < N; ++i) F[i] /= s.elem();
    return derived();
  }

 private:
  C<T, N>& derived() { return static_cast<C<T, N>&>(*this); }
  T F[N];
};

template <class T, int N, template <class, int> class C>
inline void zero_rep(PVector<T, N, C>& x) {
  ZAM_UNROLL for (int i = 0; i < N; ++i) zero_rep(x.elem(i));
}

// ---- Element-wise unary operations -------------------------------------------------------
#define ZAM_PVECTOR_UNARY(NAME, RESULT, EXPR)                                    \
  template <class T, int N, template <class, int> class C>                       \
  inline C<detail::RESULT<T>, N> NAME(const PVector<T, N, C>& a) {               \
    C<detail::RESULT<T>, N> r;                                                   \
    ZAM_UNROLL for (int i = 0; i < N; ++i) r.elem(i) = EXPR;                                \
    return r;                                                                    \
  }
ZAM_PVECTOR_UNARY(operator-, NegT, -a.elem(i))
ZAM_PVECTOR_UNARY(conj, ConjT, conj(a.elem(i)))
ZAM_PVECTOR_UNARY(real, RealT, real(a.elem(i)))
ZAM_PVECTOR_UNARY(imag, ImagT, imag(a.elem(i)))
ZAM_PVECTOR_UNARY(timesI, TimesIT, timesI(a.elem(i)))
ZAM_PVECTOR_UNARY(timesMinusI, TimesMinusIT, timesMinusI(a.elem(i)))
#undef ZAM_PVECTOR_UNARY

template <class T, int N, template <class, int> class C>
inline C<T, N> operator+(const PVector<T, N, C>& a) {
  return static_cast<const C<T, N>&>(a);
}

// ---- Vector with vector ------------------------------------------------------------------
template <class T1, class T2, int N, template <class, int> class C>
inline C<detail::AddT<T1, T2>, N> operator+(const PVector<T1, N, C>& a,
                                            const PVector<T2, N, C>& b) {
  C<detail::AddT<T1, T2>, N> r;
  ZAM_UNROLL for (int i = 0; i < N; ++i) r.elem(i) = a.elem(i) + b.elem(i);
  return r;
}
template <class T1, class T2, int N, template <class, int> class C>
inline C<detail::SubT<T1, T2>, N> operator-(const PVector<T1, N, C>& a,
                                            const PVector<T2, N, C>& b) {
  C<detail::SubT<T1, T2>, N> r;
  ZAM_UNROLL for (int i = 0; i < N; ++i) r.elem(i) = a.elem(i) - b.elem(i);
  return r;
}

// ---- Scalar with vector ------------------------------------------------------------------
template <class T1, class T2, int N, template <class, int> class C>
inline C<detail::MulT<T1, T2>, N> operator*(const PScalar<T1>& s, const PVector<T2, N, C>& a) {
  C<detail::MulT<T1, T2>, N> r;
  ZAM_UNROLL for (int i = 0; i < N; ++i) r.elem(i) = s.elem() * a.elem(i);
  return r;
}
template <class T1, class T2, int N, template <class, int> class C>
inline C<detail::MulT<T1, T2>, N> operator*(const PVector<T1, N, C>& a, const PScalar<T2>& s) {
  C<detail::MulT<T1, T2>, N> r;
  ZAM_UNROLL for (int i = 0; i < N; ++i) r.elem(i) = a.elem(i) * s.elem();
  return r;
}
template <class T1, class T2, int N, template <class, int> class C>
inline C<detail::DivT<T1, T2>, N> operator/(const PVector<T1, N, C>& a, const PScalar<T2>& s) {
  C<detail::DivT<T1, T2>, N> r;
  ZAM_UNROLL for (int i = 0; i < N; ++i) r.elem(i) = a.elem(i) / s.elem();
  return r;
}
template <class T1, class T2, int N, template <class, int> class C>
inline C<detail::AdjMulT<T1, T2>, N> adjMultiply(const PScalar<T1>& s,
                                                 const PVector<T2, N, C>& a) {
  C<detail::AdjMulT<T1, T2>, N> r;
  ZAM_UNROLL for (int i = 0; i < N; ++i) r.elem(i) = adjMultiply(s.elem(), a.elem(i));
  return r;
}

// ---- Sums over the elements -----------------------------------------------------------------
template <class T, int N, template <class, int> class C>
inline PScalar<detail::LocalNorm2T<T>> localNorm2(const PVector<T, N, C>& a) {
  detail::LocalNorm2T<T> s = localNorm2(a.elem(0));
  ZAM_UNROLL for (int i = 1; i < N; ++i) s += localNorm2(a.elem(i));
  return PScalar<detail::LocalNorm2T<T>>(s);
}
template <class T1, class T2, int N, template <class, int> class C>
inline PScalar<detail::LocalInnerProductT<T1, T2>> localInnerProduct(const PVector<T1, N, C>& a,
                                                                     const PVector<T2, N, C>& b) {
  detail::LocalInnerProductT<T1, T2> s = localInnerProduct(a.elem(0), b.elem(0));
  ZAM_UNROLL for (int i = 1; i < N; ++i) s += localInnerProduct(a.elem(i), b.elem(i));
  return PScalar<detail::LocalInnerProductT<T1, T2>>(s);
}
template <class T1, class T2, int N, template <class, int> class C>
inline PScalar<detail::LocalInnerProductRealT<T1, T2>> localInnerProductReal(
    const PVector<T1, N, C>& a, const PVector<T2, N, C>& b) {
  detail::LocalInnerProductRealT<T1, T2> s = localInnerProductReal(a.elem(0), b.elem(0));
  ZAM_UNROLL for (int i = 1; i < N; ++i) s += localInnerProductReal(a.elem(i), b.elem(i));
  return PScalar<detail::LocalInnerProductRealT<T1, T2>>(s);
}

template <class T1, class T2, int N, template <class, int> class C>
inline detail::MatrixOf<C, detail::OuterProductT<T1, T2>, N> outerProduct(
    const PVector<T1, N, C>& a, const PVector<T2, N, C>& b) {
  detail::MatrixOf<C, detail::OuterProductT<T1, T2>, N> r;
  for (int i = 0; i < N; ++i)
    for (int j = 0; j < N; ++j) r.elem(i, j) = outerProduct(a.elem(i), b.elem(j));
  return r;
}

}  // namespace ZAM

#endif
