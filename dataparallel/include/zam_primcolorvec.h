// PColorVector: the colour level of quark fields, N colour components
// (N = Nc = 3 throughout the system) stored in index order.
//
// Beyond the vector operations of zam_primvector.h:
//  - PColorVector(Zero) zeroes; a colour vector over another element type
//    converts element by element;
//  - peekColor(v, i): component i as a PScalar; pokeColor(v, s, i) stores
//    the element of the PScalar s into component i and leaves the others;
//  - outerProduct(a, b): the colour matrix a(i) conj(b(j)).
// The products of a colour matrix with a colour vector are in
// zam_primcolormat.h.
#ifndef ZAM_PRIMCOLORVEC_H
#define ZAM_PRIMCOLORVEC_H

#include "zam_primvector.h"

namespace ZAM {

template <class T, int N>
class PColorMatrix;

template <class T, int N>
class PColorVector : public PVector<T, N, PColorVector> {
  typedef PVector<T, N, PColorVector> Base;

 public:
  PColorVector() = default;
  PColorVector(const Zero&) { zero_rep(*this); }
  template <class T1, std::enable_if_t<!std::is_same<T1, T>::value, int> = 0>
  PColorVector(const PColorVector<T1, N>& a) {
    for (int i = 0; i < N; ++i) this->elem(i) = a.elem(i);
  }
  using Base::operator=;
};

template <class T, int N>
struct WordType<PColorVector<T, N>> {
  typedef typename WordType<T>::Type_t Type_t;
};

template <class T, int N>
inline PScalar<T> peekColor(const PColorVector<T, N>& v, int i) {
  return PScalar<T>(v.elem(i));
}
template <class T, class T1, int N>
inline void pokeColor(PColorVector<T, N>& d, const PScalar<T1>& s, int i) {
  d.elem(i) = s.elem();
}

template <class T1, class T2, int N>
inline PColorMatrix<detail::OuterProductT<T1, T2>, N> outerProduct(const PColorVector<T1, N>& a,
                                                                   const PColorVector<T2, N>& b) {
  PColorMatrix<detail::OuterProductT<T1, T2>, N> r;
  for (int i = 0; i < N; ++i)
    for (int j = 0; j < N; ++j) r.elem(i, j) = outerProduct(a.elem(i), b.elem(j));
  return r;
}

}  // namespace ZAM

#endif
