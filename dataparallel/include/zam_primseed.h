// PSeed: the colour slot of seed fields, a random-number seed modulo 2^47 in
// four int limbs, lowest first: limbs 0, 1 and 2 hold 12 bits each (0..4095),
// limb 3 holds 11 bits (0..2047). The element type is RScalar<int>.
//
//  - PSeed(Zero) and = zero: every limb 0. Default construction leaves the
//    limbs unset.
//  - Assigning a PScalar of an int i (the seed made from an integer):
//    limb 0 = i & 4095, limb 1 = (i >> 12) & 4095, limb 2 = (i >> 24) & 4095
//    (arithmetic shifts), limb 3 = 0.
//  - a * b: the product modulo 2^47 in 32-bit int arithmetic (each limb
//    product is below 2^24, each column sum below 2^27 for in-range limbs).
//  - a << n (n a PScalar of an int, 0 <= n <= 12): a times 2^n modulo 2^47,
//    in 32-bit unsigned arithmetic.
//  - a | i: the integer made into limbs as above and or-ed in (limb 3 kept).
//  - a == b: a PScalar of bool, true when all four limbs are equal.
//  - seedToFloat(a): a PScalar of a float, a / 2^47 in single precision:
//    r = s0 2^-12, then (s1 + r) 2^-12, (s2 + r) 2^-12, (s3 + r) 2^-11, each
//    addition a single-precision addition; 0 gives 0, 2^47 - 1 gives 1.0.
// Limbs out of range are used as they are; nothing is checked.
#ifndef ZAM_PRIMSEED_H
#define ZAM_PRIMSEED_H

#include "zam_primscalar.h"

namespace ZAM {

template <class T>
class PSeed {
 public:
  typedef T Element_t;

  PSeed() = default;
  PSeed(const Zero&) {
    for (int i = 0; i < 4; ++i) zero_rep(F[i]);
  }
  template <class T1, std::enable_if_t<!std::is_same<T1, T>::value, int> = 0>
  PSeed(const PSeed<T1>& a) {
    for (int i = 0; i < 4; ++i) F[i] = a.elem(i);
  }

  PSeed& operator=(const Zero&) {
    for (int i = 0; i < 4; ++i) zero_rep(F[i]);
    return *this;
  }
  template <class T1>
  PSeed& operator=(const PSeed<T1>& a) {
    for (int i = 0; i < 4; ++i) F[i] = a.elem(i);
    return *this;
  }
  // The seed made from an integer.
  template <class T1>
  PSeed& operator=(const PScalar<T1>& s) {
    const int i = static_cast<int>(s.elem().elem());
    F[0] = T(i & 4095);
    F[1] = T((i >> 12) & 4095);
    F[2] = T((i >> 24) & 4095);
    F[3] = T(0);
    return *this;
  }
  template <class T1>
  PSeed& operator*=(const PSeed<T1>& b) {
    *this = *this * b;
    return *this;
  }

  T& elem(int i) { return F[i]; }
  const T& elem(int i) const { return F[i]; }

 private:
  T F[4];
};

template <class T>
struct WordType<PSeed<T>> {
  typedef typename WordType<T>::Type_t Type_t;
};

template <class T>
inline void zero_rep(PSeed<T>& x) {
  for (int i = 0; i < 4; ++i) zero_rep(x.elem(i));
}

template <class T1, class T2>
inline PSeed<T1> operator*(const PSeed<T1>& s, const PSeed<T2>& t) {
  const int s0 = s.elem(0).elem(), s1 = s.elem(1).elem(), s2 = s.elem(2).elem(),
            s3 = s.elem(3).elem();
  const int t0 = t.elem(0).elem(), t1 = t.elem(1).elem(), t2 = t.elem(2).elem(),
            t3 = t.elem(3).elem();
  const int i0 = s0 * t0;
  const int i1 = s1 * t0 + s0 * t1 + (i0 >> 12);
  const int i2 = s2 * t0 + s1 * t1 + s0 * t2 + (i1 >> 12);
  const int i3 = s3 * t0 + s2 * t1 + s1 * t2 + s0 * t3 + (i2 >> 12);
  PSeed<T1> r;
  r.elem(0) = T1(i0 & 4095);
  r.elem(1) = T1(i1 & 4095);
  r.elem(2) = T1(i2 & 4095);
  r.elem(3) = T1(i3 & 2047);
  return r;
}

template <class T1, class T2>
inline PSeed<T1> operator<<(const PSeed<T1>& s, const PScalar<T2>& sh) {
  const unsigned n = static_cast<unsigned>(sh.elem().elem());
  const unsigned w0 = static_cast<unsigned>(s.elem(0).elem()) << n;
  const unsigned w1 = (static_cast<unsigned>(s.elem(1).elem()) << n) | ((w0 >> 12) & 4095u);
  const unsigned w2 = (static_cast<unsigned>(s.elem(2).elem()) << n) | ((w1 >> 12) & 4095u);
  const unsigned w3 = (static_cast<unsigned>(s.elem(3).elem()) << n) | ((w2 >> 12) & 4095u);
  PSeed<T1> r;
  r.elem(0) = T1(static_cast<int>(w0 & 4095u));
  r.elem(1) = T1(static_cast<int>(w1 & 4095u));
  r.elem(2) = T1(static_cast<int>(w2 & 4095u));
  r.elem(3) = T1(static_cast<int>(w3 & 2047u));
  return r;
}

template <class T1, class T2>
inline PSeed<T1> operator|(const PSeed<T1>& s, const PScalar<T2>& v) {
  PSeed<T1> m;
  m = v;
  PSeed<T1> r;
  for (int i = 0; i < 4; ++i) r.elem(i) = T1(s.elem(i).elem() | m.elem(i).elem());
  return r;
}

template <class T1, class T2>
inline PScalar<RScalar<bool>> operator==(const PSeed<T1>& a, const PSeed<T2>& b) {
  bool eq = true;
  for (int i = 0; i < 4; ++i) eq = eq && (a.elem(i).elem() == b.elem(i).elem());
  return PScalar<RScalar<bool>>(RScalar<bool>(eq));
}
template <class T1, class T2>
inline PScalar<RScalar<bool>> operator!=(const PSeed<T1>& a, const PSeed<T2>& b) {
  return PScalar<RScalar<bool>>(RScalar<bool>(!toBool(a == b)));
}

template <class T>
inline PScalar<RScalar<float>> seedToFloat(const PSeed<T>& s) {
  const float twom11 = 1.0f / 2048.0f;
  const float twom12 = 1.0f / 4096.0f;
  float r = static_cast<float>(s.elem(0).elem()) * twom12;
  r = (static_cast<float>(s.elem(1).elem()) + r) * twom12;
  r = (static_cast<float>(s.elem(2).elem()) + r) * twom12;
  r = (static_cast<float>(s.elem(3).elem()) + r) * twom11;
  return PScalar<RScalar<float>>(RScalar<float>(r));
}

}  // namespace ZAM

#endif
