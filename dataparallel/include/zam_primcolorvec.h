// PColorVector: the colour level of quark fields, N colour components
// (N = Nc = 3 throughout the system) stored in index order.
//
// The vector operations, construction included, are those of
// zam_primvector.h; its matrix level is PColorMatrix, so outerProduct(a, b)
// is the colour matrix a(i) conj(b(j)). Beyond them:
//  - peekColor(v, i): component i as a PScalar; pokeColor(v, s, i) stores
//    the element of the PScalar s into component i and leaves the others.
// The products of a colour matrix with a colour vector are in
// zam_primmatrix.h, their written-out 3 x 3 forms in zam_primcolormat.h.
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
  template <class T1, int N1>
  using Matrix = PColorMatrix<T1, N1>;

  using Base::Base;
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

}  // namespace ZAM

#endif
