// The reality level of every site type: RScalar (one word) and RComplex
// (two words, real part first).
//
// Both are plain aggregates of their words: trivially copyable, no virtual
// functions, default construction leaves the words unset, destruction does
// nothing. Every function here is inline and reports nothing.
//
// Construction and assignment:
//  - from Zero: every word zero (+0.0, 0, false);
//  - from the same level with another word: every word converted (a double
//    becomes the nearest float, a float or an int the equal double);
//  - RComplex from an RScalar, or assigned one: (value, 0).
// Compound assignment: += -= *= /= with the same level or, on a complex, a
// real (a real added to a complex changes the real part only; a complex
// multiplied or divided by a real has both parts multiplied or divided).
// The integer and boolean compound operators (%= |= &= ^= <<= >>=) exist
// on RScalar.
//
// Free functions (results in the word type the C++ rules give for the two
// words, so an int meeting a double gives a double):
//  arithmetic + - * / on every pair of real and complex (a complex divided
//  by a real is multiplied by the reciprocal, formed first); % and the bit and
//  shift operators and the comparisons on reals; unary - (flips every sign
//  bit: -(+0.0) is -0.0) and +;
//  conj/adj (complex conjugate), transpose (identity), real, imag,
//  cmplx(re, im), timesI ((-im, re)), timesMinusI ((im, -re)), trace and
//  traceColor/traceSpin (identity), realTrace, localNorm2 (|z|^2),
//  localInnerProduct (conj(a) b, complex), localInnerProductReal (its real
//  part), outerProduct (a conj(b)), the adjoint products adjMultiply
//  (conj(a) b), multiplyAdj (a conj(b)), adjMultiplyAdj (conj(a) conj(b)),
//  traceMultiply and its colour and spin forms (the product), and on reals
//  sqrt cos sin exp log fabs floor acos atan2 pow.
#ifndef ZAM_REALITY_H
#define ZAM_REALITY_H

#include <cmath>

#include "zam_word.h"

namespace ZAM {

template <class T>
class RComplex;

template <class T>
class RScalar {
 public:
  typedef T Element_t;

  RScalar() = default;
  RScalar(const Zero&) : F(T(0)) {}
  RScalar(const T& x) : F(x) {}
  template <class T1>
  RScalar(const RScalar<T1>& x) : F(static_cast<T>(x.elem())) {}

  RScalar& operator=(const Zero&) {
    F = T(0);
    return *this;
  }
  template <class T1>
  RScalar& operator=(const RScalar<T1>& r) {
    F = static_cast<T>(r.elem());
    return *this;
  }

#define ZAM_RSCALAR_ASSIGN(OP, STATEMENT)    \
  template <class T1>                        \
  RScalar& operator OP(const RScalar<T1>& r) { \
    STATEMENT;                               \
    return *this;                            \
  }
  ZAM_RSCALAR_ASSIGN(+=, F += r.elem())
  ZAM_RSCALAR_ASSIGN(-=, F -= r.elem())
  ZAM_RSCALAR_ASSIGN(*=, F *= r.elem())
  ZAM_RSCALAR_ASSIGN(/=, F /= r.elem())
  ZAM_RSCALAR_ASSIGN(%=, F %= r.elem())
  ZAM_RSCALAR_ASSIGN(|=, F = F | r.elem())
  ZAM_RSCALAR_ASSIGN(&=, F = F & r.elem())
  ZAM_RSCALAR_ASSIGN(^=, F = F ^ r.elem())
  ZAM_RSCALAR_ASSIGN(<<=, F <<= r.elem())
  // Arithmetic shift: the sign bit is shifted in.
  ZAM_RSCALAR_ASSIGN(>>=, F >>= r.elem())
#undef ZAM_RSCALAR_ASSIGN

  T& elem() { return F; }
  const T& elem() const { return F; }

 private:
  T F;
};

template <class T>
class RComplex {
 public:
  typedef T Element_t;

  RComplex() = default;
  RComplex(const Zero&) : re(T(0)), im(T(0)) {}
  RComplex(const T& r, const T& i) : re(r), im(i) {}
  template <class T1>
  RComplex(const RComplex<T1>& z) : re(static_cast<T>(z.real())), im(static_cast<T>(z.imag())) {}
  template <class T1>
  RComplex(const RScalar<T1>& x) : re(static_cast<T>(x.elem())), im(T(0)) {}

  RComplex& operator=(const Zero&) {
    re = T(0);
    im = T(0);
    return *this;
  }
  template <class T1>
  RComplex& operator=(const RComplex<T1>& z) {
    re = static_cast<T>(z.real());
    im = static_cast<T>(z.imag());
    return *this;
  }
  template <class T1>
  RComplex& operator=(const RScalar<T1>& x) {
    re = static_cast<T>(x.elem());
    im = T(0);
    return *this;
  }

  template <class T1>
  RComplex& operator+=(const RComplex<T1>& z) {
    re += z.real();
    im += z.imag();
    return *this;
  }
  template <class T1>
  RComplex& operator+=(const RScalar<T1>& x) {
    re += x.elem();
    return *this;
  }
  template <class T1>
  RComplex& operator-=(const RComplex<T1>& z) {
    re -= z.real();
    im -= z.imag();
    return *this;
  }
  template <class T1>
  RComplex& operator-=(const RScalar<T1>& x) {
    re -= x.elem();
    return *this;
  }
  template <class T1>
  RComplex& operator*=(const RComplex<T1>& z) {
    const T r = re * z.real() - im * z.imag();
    const T i = re * z.imag() + im * z.real();
    re = r;
    im = i;
    return *this;
  }
  template <class T1>
  RComplex& operator*=(const RScalar<T1>& x) {
    re *= x.elem();
    im *= x.elem();
    return *this;
  }
  template <class T1>
  RComplex& operator/=(const RComplex<T1>& z) {
    const T den = z.real() * z.real() + z.imag() * z.imag();
    const T r = (re * z.real() + im * z.imag()) / den;
    const T i = (im * z.real() - re * z.imag()) / den;
    re = r;
    im = i;
    return *this;
  }
  template <class T1>
  RComplex& operator/=(const RScalar<T1>& x) {
    re /= x.elem();
    im /= x.elem();
    return *this;
  }

  T& real() { return re; }
  const T& real() const { return re; }
  T& imag() { return im; }
  const T& imag() const { return im; }

 private:
  T re;
  T im;
};

template <class T>
struct WordType<RScalar<T>> {
  typedef typename WordType<T>::Type_t Type_t;
};
template <class T>
struct WordType<RComplex<T>> {
  typedef typename WordType<T>::Type_t Type_t;
};

// ---- Zeroing ---------------------------------------------------------------------
template <class T>
inline void zero_rep(RScalar<T>& x) {
  x.elem() = T(0);
}
template <class T>
inline void zero_rep(RComplex<T>& z) {
  z.real() = T(0);
  z.imag() = T(0);
}

// ---- Real with real -------------------------------------------------------------------
#define ZAM_RSCALAR_BINARY(OP)                                                          \
  template <class T1, class T2>                                                         \
  inline RScalar<decltype(std::declval<T1>() OP std::declval<T2>())> operator OP(       \
      const RScalar<T1>& a, const RScalar<T2>& b) {                                     \
    return RScalar<decltype(std::declval<T1>() OP std::declval<T2>())>(a.elem() OP b.elem()); \
  }
ZAM_RSCALAR_BINARY(+)
ZAM_RSCALAR_BINARY(-)
ZAM_RSCALAR_BINARY(*)
ZAM_RSCALAR_BINARY(/)
ZAM_RSCALAR_BINARY(%)
ZAM_RSCALAR_BINARY(<<)
ZAM_RSCALAR_BINARY(>>)
ZAM_RSCALAR_BINARY(==)
ZAM_RSCALAR_BINARY(!=)
ZAM_RSCALAR_BINARY(<)
ZAM_RSCALAR_BINARY(<=)
ZAM_RSCALAR_BINARY(>)
ZAM_RSCALAR_BINARY(>=)
ZAM_RSCALAR_BINARY(&&)
ZAM_RSCALAR_BINARY(||)
#undef ZAM_RSCALAR_BINARY

// Word-level functions, one line each. ZAM_REALITY_UNARY: NAME of a LEVEL
// value a is the RESULT value EXPR. ZAM_REALITY_BINARY: NAME of a LEVEL1
// value a and a LEVEL2 value b is the RESULT value EXPR, in the word
// MulWord<T1, T2> that the C++ rules give for the two words.
#define ZAM_REALITY_UNARY(NAME, RESULT, LEVEL, EXPR) \
  template <class T>                                 \
  inline RESULT<T> NAME(const LEVEL<T>& a) {         \
    return EXPR;                                     \
  }
#define ZAM_REALITY_BINARY(NAME, RESULT, LEVEL1, LEVEL2, EXPR)                      \
  template <class T1, class T2>                                                     \
  inline RESULT<MulWord<T1, T2>> NAME(const LEVEL1<T1>& a, const LEVEL2<T2>& b) { \
    return EXPR;                                                                    \
  }

template <class T1, class T2>
using MulWord = decltype(std::declval<T1>() * std::declval<T2>());

// Bit operations keep the word: bool with bool stays bool (0 or 1).
#define ZAM_RSCALAR_BITWISE(OP)                                              \
  template <class T>                                                         \
  inline RScalar<T> operator OP(const RScalar<T>& a, const RScalar<T>& b) { \
    return RScalar<T>(static_cast<T>(a.elem() OP b.elem()));                 \
  }
ZAM_RSCALAR_BITWISE(&)
ZAM_RSCALAR_BITWISE(|)
ZAM_RSCALAR_BITWISE(^)
#undef ZAM_RSCALAR_BITWISE
template <class T>
inline RScalar<bool> operator!(const RScalar<T>& a) {
  return RScalar<bool>(!a.elem());
}
ZAM_REALITY_UNARY(operator~, RScalar, RScalar, RScalar<T>(static_cast<T>(~a.elem())))

ZAM_REALITY_UNARY(operator-, RScalar, RScalar, RScalar<T>(-a.elem()))
ZAM_REALITY_UNARY(operator+, RScalar, RScalar, a)

// ---- Complex arithmetic -----------------------------------------------------------------
// The result of a binary function, in the word MulWord<T1, T2>.
#define ZAM_RCOMPLEX_OF(RE, IM) RComplex<MulWord<T1, T2>>(RE, IM)
#define ZAM_RSCALAR_OF(X) RScalar<MulWord<T1, T2>>(X)
ZAM_REALITY_BINARY(operator+, RComplex, RComplex, RComplex,
                   ZAM_RCOMPLEX_OF(a.real() + b.real(), a.imag() + b.imag()))
ZAM_REALITY_BINARY(operator-, RComplex, RComplex, RComplex,
                   ZAM_RCOMPLEX_OF(a.real() - b.real(), a.imag() - b.imag()))
ZAM_REALITY_BINARY(operator+, RComplex, RComplex, RScalar,
                   ZAM_RCOMPLEX_OF(a.real() + b.elem(), a.imag()))
ZAM_REALITY_BINARY(operator+, RComplex, RScalar, RComplex,
                   ZAM_RCOMPLEX_OF(a.elem() + b.real(), b.imag()))
ZAM_REALITY_BINARY(operator-, RComplex, RComplex, RScalar,
                   ZAM_RCOMPLEX_OF(a.real() - b.elem(), a.imag()))
ZAM_REALITY_BINARY(operator-, RComplex, RScalar, RComplex,
                   ZAM_RCOMPLEX_OF(a.elem() - b.real(), -b.imag()))

ZAM_REALITY_BINARY(operator*, RComplex, RComplex, RComplex,
                   ZAM_RCOMPLEX_OF(a.real() * b.real() - a.imag() * b.imag(),
                                      a.real() * b.imag() + a.imag() * b.real()))
ZAM_REALITY_BINARY(operator*, RComplex, RScalar, RComplex,
                   ZAM_RCOMPLEX_OF(a.elem() * b.real(), a.elem() * b.imag()))
ZAM_REALITY_BINARY(operator*, RComplex, RComplex, RScalar,
                   ZAM_RCOMPLEX_OF(a.real() * b.elem(), a.imag() * b.elem()))
// A complex divided by a real: the reciprocal 1/b is formed first and both
// parts are multiplied by it (one division, two products).
template <class T1, class T2>
inline RComplex<MulWord<T1, T2>> operator/(const RComplex<T1>& a, const RScalar<T2>& b) {
  typedef MulWord<T1, T2> W;
  const W inv = W(1) / b.elem();
  return RComplex<W>(a.real() * inv, a.imag() * inv);
}
template <class T1, class T2>
inline RComplex<MulWord<T1, T2>> operator/(const RComplex<T1>& a, const RComplex<T2>& b) {
  typedef MulWord<T1, T2> W;
  const W den = b.real() * b.real() + b.imag() * b.imag();
  return RComplex<W>((a.real() * b.real() + a.imag() * b.imag()) / den,
                     (a.imag() * b.real() - a.real() * b.imag()) / den);
}
template <class T1, class T2>
inline RComplex<MulWord<T1, T2>> operator/(const RScalar<T1>& a, const RComplex<T2>& b) {
  typedef MulWord<T1, T2> W;
  const W den = b.real() * b.real() + b.imag() * b.imag();
  return RComplex<W>((a.elem() * b.real()) / den, -(a.elem() * b.imag()) / den);
}

ZAM_REALITY_UNARY(operator-, RComplex, RComplex, RComplex<T>(-a.real(), -a.imag()))
ZAM_REALITY_UNARY(operator+, RComplex, RComplex, a)

// ---- Unary functions ---------------------------------------------------------------------
ZAM_REALITY_UNARY(conj, RScalar, RScalar, a)
ZAM_REALITY_UNARY(conj, RComplex, RComplex, RComplex<T>(a.real(), -a.imag()))
ZAM_REALITY_UNARY(adj, RScalar, RScalar, a)
ZAM_REALITY_UNARY(adj, RComplex, RComplex, RComplex<T>(a.real(), -a.imag()))
ZAM_REALITY_UNARY(transpose, RScalar, RScalar, a)
ZAM_REALITY_UNARY(transpose, RComplex, RComplex, a)
ZAM_REALITY_UNARY(real, RScalar, RScalar, a)
ZAM_REALITY_UNARY(real, RScalar, RComplex, RScalar<T>(a.real()))
template <class T>
inline RScalar<T> imag(const RScalar<T>&) {
  return RScalar<T>(T(0));
}
ZAM_REALITY_UNARY(imag, RScalar, RComplex, RScalar<T>(a.imag()))
ZAM_REALITY_BINARY(cmplx, RComplex, RScalar, RScalar, ZAM_RCOMPLEX_OF(a.elem(), b.elem()))
// i z = (-im, re); -i z = (im, -re): parts exchanged, one sign flipped, no
// arithmetic.
ZAM_REALITY_UNARY(timesI, RComplex, RComplex, RComplex<T>(-a.imag(), a.real()))
ZAM_REALITY_UNARY(timesMinusI, RComplex, RComplex, RComplex<T>(a.imag(), -a.real()))

ZAM_REALITY_UNARY(trace, RScalar, RScalar, a)
ZAM_REALITY_UNARY(trace, RComplex, RComplex, a)
ZAM_REALITY_UNARY(traceColor, RScalar, RScalar, a)
ZAM_REALITY_UNARY(traceColor, RComplex, RComplex, a)
ZAM_REALITY_UNARY(realTrace, RScalar, RScalar, a)
ZAM_REALITY_UNARY(realTrace, RScalar, RComplex, RScalar<T>(a.real()))

ZAM_REALITY_UNARY(localNorm2, RScalar, RScalar, RScalar<T>(a.elem() * a.elem()))
ZAM_REALITY_UNARY(localNorm2, RScalar, RComplex,
                  RScalar<T>(a.real() * a.real() + a.imag() * a.imag()))

// ---- Products with conjugation, inner and outer products ---------------------------------------
ZAM_REALITY_BINARY(adjMultiply, RComplex, RComplex, RComplex,
                   ZAM_RCOMPLEX_OF(a.real() * b.real() + a.imag() * b.imag(),
                                      a.real() * b.imag() - a.imag() * b.real()))
ZAM_REALITY_BINARY(multiplyAdj, RComplex, RComplex, RComplex,
                   ZAM_RCOMPLEX_OF(a.real() * b.real() + a.imag() * b.imag(),
                                      a.imag() * b.real() - a.real() * b.imag()))
ZAM_REALITY_BINARY(adjMultiplyAdj, RComplex, RComplex, RComplex,
                   ZAM_RCOMPLEX_OF(a.real() * b.real() - a.imag() * b.imag(),
                                      -(a.real() * b.imag() + a.imag() * b.real())))
ZAM_REALITY_BINARY(adjMultiply, RComplex, RScalar, RComplex, a * b)
ZAM_REALITY_BINARY(adjMultiply, RComplex, RComplex, RScalar, conj(a) * b)
ZAM_REALITY_BINARY(multiplyAdj, RComplex, RScalar, RComplex, a * conj(b))
ZAM_REALITY_BINARY(multiplyAdj, RComplex, RComplex, RScalar, a * b)
ZAM_REALITY_BINARY(adjMultiplyAdj, RComplex, RScalar, RComplex, a * conj(b))
ZAM_REALITY_BINARY(adjMultiplyAdj, RComplex, RComplex, RScalar, conj(a) * b)
ZAM_REALITY_BINARY(adjMultiply, RScalar, RScalar, RScalar, a * b)
ZAM_REALITY_BINARY(multiplyAdj, RScalar, RScalar, RScalar, a * b)
ZAM_REALITY_BINARY(adjMultiplyAdj, RScalar, RScalar, RScalar, a * b)

// conj(a) b: the complex inner product of two words; for reals a complex
// with imaginary part 0.
ZAM_REALITY_BINARY(localInnerProduct, RComplex, RComplex, RComplex, adjMultiply(a, b))
ZAM_REALITY_BINARY(localInnerProduct, RComplex, RScalar, RScalar,
                   ZAM_RCOMPLEX_OF(a.elem() * b.elem(), (MulWord<T1, T2>(0))))
ZAM_REALITY_BINARY(localInnerProductReal, RScalar, RComplex, RComplex,
                   ZAM_RSCALAR_OF(a.real() * b.real() + a.imag() * b.imag()))
ZAM_REALITY_BINARY(localInnerProductReal, RScalar, RScalar, RScalar,
                   ZAM_RSCALAR_OF(a.elem() * b.elem()))
ZAM_REALITY_BINARY(outerProduct, RComplex, RComplex, RComplex, multiplyAdj(a, b))

// Traces of a product at the word level are the product itself.
#define ZAM_REALITY_TRACE_PRODUCT(NAME)                     \
  ZAM_REALITY_BINARY(NAME, RScalar, RScalar, RScalar, a * b)   \
  ZAM_REALITY_BINARY(NAME, RComplex, RScalar, RComplex, a * b) \
  ZAM_REALITY_BINARY(NAME, RComplex, RComplex, RScalar, a * b) \
  ZAM_REALITY_BINARY(NAME, RComplex, RComplex, RComplex, a * b)
ZAM_REALITY_TRACE_PRODUCT(traceMultiply)
ZAM_REALITY_TRACE_PRODUCT(traceColorMultiply)
#undef ZAM_REALITY_TRACE_PRODUCT
#undef ZAM_RSCALAR_OF
#undef ZAM_RCOMPLEX_OF
#undef ZAM_REALITY_BINARY
#undef ZAM_REALITY_UNARY

// ---- Mathematical functions of reals -----------------------------------------------------------
#define ZAM_RSCALAR_MATH1(NAME)                   \
  template <class T>                              \
  inline RScalar<T> NAME(const RScalar<T>& a) {   \
    return RScalar<T>(std::NAME(a.elem()));       \
  }
ZAM_RSCALAR_MATH1(sqrt)
ZAM_RSCALAR_MATH1(cos)
ZAM_RSCALAR_MATH1(sin)
ZAM_RSCALAR_MATH1(exp)
ZAM_RSCALAR_MATH1(log)
ZAM_RSCALAR_MATH1(fabs)
ZAM_RSCALAR_MATH1(floor)
ZAM_RSCALAR_MATH1(acos)
#undef ZAM_RSCALAR_MATH1

template <class T1, class T2>
inline RScalar<MulWord<T1, T2>> atan2(const RScalar<T1>& a, const RScalar<T2>& b) {
  return RScalar<MulWord<T1, T2>>(std::atan2(a.elem(), b.elem()));
}
template <class T1, class T2>
inline RScalar<MulWord<T1, T2>> pow(const RScalar<T1>& a, const RScalar<T2>& b) {
  return RScalar<MulWord<T1, T2>>(std::pow(a.elem(), b.elem()));
}

// The truth value of a real-level word: non-zero is true.
template <class T>
inline bool toBool(const RScalar<T>& a) {
  return a.elem() != T(0);
}

}  // namespace ZAM

#endif
