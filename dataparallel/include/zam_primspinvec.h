// PSpinVector: the spin level of quark fields, N spin components (Ns = 4
// for Wilson-type fields, 1 for staggered ones) stored in index order.
//
// The vector operations, construction included, are those of
// zam_primvector.h; its matrix level is PSpinMatrix, so outerProduct(a, b)
// is the spin matrix whose element (s, t) is the colour-level outer product
// of a[s] and b[t]. Beyond them:
//  - peekSpin(x, s): component s as a PScalar (a value without spin index);
//    pokeSpin(x, v, s) stores the element of the PScalar v as component s
//    and leaves the others;
//  - peekColor / pokeColor reach through the spin level: every spin
//    component gives, or receives, its colour component;
//  - traceSpinOuterProduct(a, b): sum over s of the outer product of a[s]
//    and b[s], a PScalar (for fermions a colour matrix with element (i, j) =
//    sum_s a[s][i] conj(b[s][j])).
// No spin index is checked.
#ifndef ZAM_PRIMSPINVEC_H
#define ZAM_PRIMSPINVEC_H

#include "zam_primvector.h"

namespace ZAM {

template <class T, int N>
class PSpinMatrix;

template <class T, int N>
class PSpinVector : public PVector<T, N, PSpinVector> {
  typedef PVector<T, N, PSpinVector> Base;

 public:
  template <class T1, int N1>
  using Matrix = PSpinMatrix<T1, N1>;

  using Base::Base;
  using Base::operator=;
};

template <class T, int N>
struct WordType<PSpinVector<T, N>> {
  typedef typename WordType<T>::Type_t Type_t;
};

template <class T, int N>
inline PScalar<T> peekSpin(const PSpinVector<T, N>& x, int s) {
  return PScalar<T>(x.elem(s));
}
template <class T, class T1, int N>
inline void pokeSpin(PSpinVector<T, N>& d, const PScalar<T1>& v, int s) {
  d.elem(s) = v.elem();
}

template <class T, int N>
inline auto peekColor(const PSpinVector<T, N>& x, int i)
    -> PSpinVector<std::decay_t<decltype(peekColor(x.elem(0), i))>, N> {
  PSpinVector<std::decay_t<decltype(peekColor(x.elem(0), i))>, N> r;
  for (int s = 0; s < N; ++s) r.elem(s) = peekColor(x.elem(s), i);
  return r;
}
template <class T, class T1, int N>
inline auto pokeColor(PSpinVector<T, N>& d, const PSpinVector<T1, N>& v, int i)
    -> decltype(pokeColor(d.elem(0), v.elem(0), i), void()) {
  for (int s = 0; s < N; ++s) pokeColor(d.elem(s), v.elem(s), i);
}

template <class T1, class T2, int N>
inline PScalar<detail::OuterProductT<T1, T2>> traceSpinOuterProduct(const PSpinVector<T1, N>& a,
                                                                   const PSpinVector<T2, N>& b) {
  detail::OuterProductT<T1, T2> r = outerProduct(a.elem(0), b.elem(0));
  for (int s = 1; s < N; ++s) r += outerProduct(a.elem(s), b.elem(s));
  return PScalar<detail::OuterProductT<T1, T2>>(r);
}

}  // namespace ZAM

#endif
