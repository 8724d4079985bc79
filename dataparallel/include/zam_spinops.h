// Spin operations at a site beyond the gamma products: chiral projections,
// and spin peek and poke of one-value containers.
//
// With gamma_5 = Gamma(15) = diag(1, 1, -1, -1):
//  chiralProjectPlus(x): spin vector (x0, x1, 0, 0); spin matrix: rows 0
//    and 1 kept (all columns), rows 2 and 3 zero; that is (1 + gamma_5)/2 x.
//  chiralProjectMinus(x): (0, 0, x2, x3), rows 2 and 3 kept; (1 - gamma_5)/2 x.
//  The zeroed parts are +0.0; nothing is multiplied.
// Site peeks and pokes of spin components are with the spin levels
// (zam_primspinvec.h, zam_primspinmat.h). For one-value containers:
//  pokeSpin(d, v, s) and pokeSpin(d, v, row, col) store v (a one-value
//    colour vector, colour matrix or complex) into spin component s, or spin
//    element (row, col), of d at once and return d; pokeColor(d, v, i) and
//    pokeColor(d, v, row, col) do the same for colour components.
// No index is checked.
#ifndef ZAM_SPINOPS_H
#define ZAM_SPINOPS_H

#include "zam_gamma.h"
#include "zam_outer.h"

namespace ZAM {

template <class T>
inline PSpinVector<T, 4> chiralProjectPlus(const PSpinVector<T, 4>& x) {
  PSpinVector<T, 4> r;
  r.elem(0) = x.elem(0);
  r.elem(1) = x.elem(1);
  zero_rep(r.elem(2));
  zero_rep(r.elem(3));
  return r;
}
template <class T>
inline PSpinVector<T, 4> chiralProjectMinus(const PSpinVector<T, 4>& x) {
  PSpinVector<T, 4> r;
  zero_rep(r.elem(0));
  zero_rep(r.elem(1));
  r.elem(2) = x.elem(2);
  r.elem(3) = x.elem(3);
  return r;
}
template <class T>
inline PSpinMatrix<T, 4> chiralProjectPlus(const PSpinMatrix<T, 4>& x) {
  PSpinMatrix<T, 4> r;
  for (int j = 0; j < 4; ++j) {
    r.elem(0, j) = x.elem(0, j);
    r.elem(1, j) = x.elem(1, j);
    zero_rep(r.elem(2, j));
    zero_rep(r.elem(3, j));
  }
  return r;
}
template <class T>
inline PSpinMatrix<T, 4> chiralProjectMinus(const PSpinMatrix<T, 4>& x) {
  PSpinMatrix<T, 4> r;
  for (int j = 0; j < 4; ++j) {
    zero_rep(r.elem(0, j));
    zero_rep(r.elem(1, j));
    r.elem(2, j) = x.elem(2, j);
    r.elem(3, j) = x.elem(3, j);
  }
  return r;
}

// ---- One-value containers --------------------------------------------------------------------
template <class T, class T1>
inline OScalar<T>& pokeSpin(OScalar<T>& d, const OScalar<T1>& v, int s) {
  pokeSpin(d.elem(), v.elem(), s);
  return d;
}
template <class T, class T1>
inline OScalar<T>& pokeSpin(OScalar<T>& d, const OScalar<T1>& v, int row, int col) {
  pokeSpin(d.elem(), v.elem(), row, col);
  return d;
}
template <class T, class T1>
inline OScalar<T>& pokeColor(OScalar<T>& d, const OScalar<T1>& v, int i) {
  pokeColor(d.elem(), v.elem(), i);
  return d;
}
template <class T, class T1>
inline OScalar<T>& pokeColor(OScalar<T>& d, const OScalar<T1>& v, int row, int col) {
  pokeColor(d.elem(), v.elem(), row, col);
  return d;
}

}  // namespace ZAM

#endif
