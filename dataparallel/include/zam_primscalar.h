// PScalar: the primitive level that carries no index (no spin index at the
// spin level, no colour index at the colour level).
//
// A PScalar holds one element of the next level down and nothing else; it
// is trivially copyable, default construction leaves the element unset.
//  - PScalar(x) copies an element in; PScalar(Zero) zeroes; a PScalar over
//    another element type converts element by element; the real scalar
//    PScalar<PScalar<RScalar<W>>> is also made directly from a word.
//  - Assignment and every compound assignment (= += -= *= /= %= |= &= ^= <<=
//    >>=) with a PScalar apply to the element; assigning Zero zeroes it.
//  - elem() gives the element.
// Every operation of a PScalar with a PScalar applies the operation to the
// two elements (the level rule); the unary functions likewise. The products
// of a PScalar with a vector or matrix level are with those levels
// (zam_primvector.h, zam_primmatrix.h). At the spin level traceSpin and
// transposeSpin of a PScalar are the value itself.
//
// where(c, a, b): the site value a where the scalar condition c is true (a
// number: non-zero), b otherwise; both branches are already evaluated.
#ifndef ZAM_PRIMSCALAR_H
#define ZAM_PRIMSCALAR_H

#include <type_traits>

#include "zam_reality.h"

namespace ZAM {

template <class T>
class PScalar {
 public:
  typedef T Element_t;

  PScalar() = default;
  PScalar(const Zero&) { zero_rep(F); }
  PScalar(const T& x) : F(x) {}
  template <class T1, std::enable_if_t<std::is_constructible<T, const T1&>::value, int> = 0>
  PScalar(const PScalar<T1>& x) : F(x.elem()) {}
  template <class W, std::enable_if_t<std::is_arithmetic<W>::value &&
                                          std::is_constructible<T, const W&>::value,
                                      int> = 0>
  PScalar(const W& w) : F(w) {}

  PScalar& operator=(const Zero&) {
    zero_rep(F);
    return *this;
  }
  template <class T1, std::enable_if_t<std::is_assignable<T&, const T1&>::value, int> = 0>
  PScalar& operator=(const PScalar<T1>& r) {
    F = r.elem();
    return *this;
  }
#define ZAM_PSCALAR_ASSIGN(OP)                \
  template <class T1>                         \
  PScalar& operator OP(const PScalar<T1>& r) { \
    F OP r.elem();                            \
    return *this;                             \
  }
  ZAM_PSCALAR_ASSIGN(+=)
  ZAM_PSCALAR_ASSIGN(-=)
  ZAM_PSCALAR_ASSIGN(*=)
  ZAM_PSCALAR_ASSIGN(/=)
  ZAM_PSCALAR_ASSIGN(%=)
  ZAM_PSCALAR_ASSIGN(|=)
  ZAM_PSCALAR_ASSIGN(&=)
  ZAM_PSCALAR_ASSIGN(^=)
  ZAM_PSCALAR_ASSIGN(<<=)
  ZAM_PSCALAR_ASSIGN(>>=)
#undef ZAM_PSCALAR_ASSIGN

  T& elem() { return F; }
  const T& elem() const { return F; }

 private:
  T F;
};

template <class T>
struct WordType<PScalar<T>> {
  typedef typename WordType<T>::Type_t Type_t;
};

template <class T>
inline void zero_rep(PScalar<T>& x) {
  zero_rep(x.elem());
}

// ---- Level rule: a PScalar with a PScalar ------------------------------------------------
#define ZAM_PSCALAR_UNARY_OP(OP)                                               \
  template <class T>                                                           \
  inline auto operator OP(const PScalar<T>& a)->PScalar<std::decay_t<decltype(OP a.elem())>> { \
    return PScalar<std::decay_t<decltype(OP a.elem())>>(OP a.elem());          \
  }
ZAM_PSCALAR_UNARY_OP(-)
ZAM_PSCALAR_UNARY_OP(+)
ZAM_PSCALAR_UNARY_OP(!)
ZAM_PSCALAR_UNARY_OP(~)
#undef ZAM_PSCALAR_UNARY_OP

#define ZAM_PSCALAR_UNARY_FN(NAME)                                                 \
  template <class T>                                                               \
  inline auto NAME(const PScalar<T>& a)->PScalar<std::decay_t<decltype(NAME(a.elem()))>> { \
    return PScalar<std::decay_t<decltype(NAME(a.elem()))>>(NAME(a.elem()));        \
  }
ZAM_PSCALAR_UNARY_FN(conj)
ZAM_PSCALAR_UNARY_FN(adj)
ZAM_PSCALAR_UNARY_FN(transpose)
ZAM_PSCALAR_UNARY_FN(real)
ZAM_PSCALAR_UNARY_FN(imag)
ZAM_PSCALAR_UNARY_FN(timesI)
ZAM_PSCALAR_UNARY_FN(timesMinusI)
ZAM_PSCALAR_UNARY_FN(trace)
ZAM_PSCALAR_UNARY_FN(traceColor)
ZAM_PSCALAR_UNARY_FN(realTrace)
ZAM_PSCALAR_UNARY_FN(localNorm2)
ZAM_PSCALAR_UNARY_FN(sqrt)
ZAM_PSCALAR_UNARY_FN(cos)
ZAM_PSCALAR_UNARY_FN(sin)
ZAM_PSCALAR_UNARY_FN(exp)
ZAM_PSCALAR_UNARY_FN(log)
ZAM_PSCALAR_UNARY_FN(fabs)
ZAM_PSCALAR_UNARY_FN(floor)
ZAM_PSCALAR_UNARY_FN(acos)
ZAM_PSCALAR_UNARY_FN(seedToFloat)
#undef ZAM_PSCALAR_UNARY_FN

// The spin trace and spin transpose of a value without spin index.
template <class T>
inline PScalar<T> traceSpin(const PScalar<T>& a) {
  return a;
}
template <class T>
inline PScalar<T> transposeSpin(const PScalar<T>& a) {
  return a;
}

#define ZAM_PSCALAR_BINARY_OP(OP)                                                        \
  template <class T1, class T2>                                                          \
  inline auto operator OP(const PScalar<T1>& a, const PScalar<T2>& b)                    \
      ->PScalar<std::decay_t<decltype(a.elem() OP b.elem())>> {                          \
    return PScalar<std::decay_t<decltype(a.elem() OP b.elem())>>(a.elem() OP b.elem());  \
  }
ZAM_PSCALAR_BINARY_OP(+)
ZAM_PSCALAR_BINARY_OP(-)
ZAM_PSCALAR_BINARY_OP(*)
ZAM_PSCALAR_BINARY_OP(/)
ZAM_PSCALAR_BINARY_OP(%)
ZAM_PSCALAR_BINARY_OP(<<)
ZAM_PSCALAR_BINARY_OP(>>)
ZAM_PSCALAR_BINARY_OP(==)
ZAM_PSCALAR_BINARY_OP(!=)
ZAM_PSCALAR_BINARY_OP(<)
ZAM_PSCALAR_BINARY_OP(<=)
ZAM_PSCALAR_BINARY_OP(>)
ZAM_PSCALAR_BINARY_OP(>=)
ZAM_PSCALAR_BINARY_OP(&&)
ZAM_PSCALAR_BINARY_OP(||)
ZAM_PSCALAR_BINARY_OP(&)
ZAM_PSCALAR_BINARY_OP(|)
ZAM_PSCALAR_BINARY_OP(^)
#undef ZAM_PSCALAR_BINARY_OP

#define ZAM_PSCALAR_BINARY_FN(NAME)                                                     \
  template <class T1, class T2>                                                         \
  inline auto NAME(const PScalar<T1>& a, const PScalar<T2>& b)                          \
      ->PScalar<std::decay_t<decltype(NAME(a.elem(), b.elem()))>> {                     \
    return PScalar<std::decay_t<decltype(NAME(a.elem(), b.elem()))>>(NAME(a.elem(), b.elem())); \
  }
ZAM_PSCALAR_BINARY_FN(adjMultiply)
ZAM_PSCALAR_BINARY_FN(multiplyAdj)
ZAM_PSCALAR_BINARY_FN(adjMultiplyAdj)
ZAM_PSCALAR_BINARY_FN(cmplx)
ZAM_PSCALAR_BINARY_FN(atan2)
ZAM_PSCALAR_BINARY_FN(pow)
ZAM_PSCALAR_BINARY_FN(localInnerProduct)
ZAM_PSCALAR_BINARY_FN(localInnerProductReal)
ZAM_PSCALAR_BINARY_FN(traceMultiply)
ZAM_PSCALAR_BINARY_FN(traceColorMultiply)
ZAM_PSCALAR_BINARY_FN(outerProduct)
ZAM_PSCALAR_BINARY_FN(quarkContractXX)
#undef ZAM_PSCALAR_BINARY_FN

// Spin trace of a product of values without spin index: the product.
template <class T1, class T2>
inline auto traceSpinMultiply(const PScalar<T1>& a, const PScalar<T2>& b)
    -> PScalar<std::decay_t<decltype(a.elem() * b.elem())>> {
  return PScalar<std::decay_t<decltype(a.elem() * b.elem())>>(a.elem() * b.elem());
}

template <class T1, class T2, class T3>
inline auto colorContract(const PScalar<T1>& a, const PScalar<T2>& b, const PScalar<T3>& c)
    -> PScalar<std::decay_t<decltype(colorContract(a.elem(), b.elem(), c.elem()))>> {
  return PScalar<std::decay_t<decltype(colorContract(a.elem(), b.elem(), c.elem()))>>(
      colorContract(a.elem(), b.elem(), c.elem()));
}

// ---- Colour components through a level without index ---------------------------------------
template <class T>
inline auto peekColor(const PScalar<T>& a, int row)
    -> PScalar<std::decay_t<decltype(peekColor(a.elem(), row))>> {
  return PScalar<std::decay_t<decltype(peekColor(a.elem(), row))>>(peekColor(a.elem(), row));
}
template <class T>
inline auto peekColor(const PScalar<T>& a, int row, int col)
    -> PScalar<std::decay_t<decltype(peekColor(a.elem(), row, col))>> {
  return PScalar<std::decay_t<decltype(peekColor(a.elem(), row, col))>>(
      peekColor(a.elem(), row, col));
}
template <class T, class T1>
inline auto pokeColor(PScalar<T>& d, const PScalar<T1>& v, int row)
    -> decltype(pokeColor(d.elem(), v.elem(), row), void()) {
  pokeColor(d.elem(), v.elem(), row);
}
template <class T, class T1>
inline auto pokeColor(PScalar<T>& d, const PScalar<T1>& v, int row, int col)
    -> decltype(pokeColor(d.elem(), v.elem(), row, col), void()) {
  pokeColor(d.elem(), v.elem(), row, col);
}

// ---- Truth value and selection --------------------------------------------------------------
template <class T>
inline bool toBool(const PScalar<T>& a) {
  return toBool(a.elem());
}

template <class W, class T>
inline T where(const PScalar<PScalar<RScalar<W>>>& c, const T& a, const T& b) {
  return toBool(c) ? a : b;
}

}  // namespace ZAM

#endif
