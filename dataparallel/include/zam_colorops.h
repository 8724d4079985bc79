// Antisymmetric (epsilon) colour contractions at a site, and the diquark
// contractions of two propagator sites built on them.
//
// eps(i, j, k) is +1 for (0,1,2), (1,2,0), (2,0,1), -1 for (0,2,1), (2,1,0),
// (1,0,2) and 0 otherwise. All functions are written out over the non-zero
// epsilon terms (no loops over index combinations), inline, and check
// nothing.
//
//  colorContract(a, b, c), three colour vectors: the complex
//    sum eps(i,j,k) a(i) b(j) c(k), as a PScalar; the cross product of b and
//    c, then its sum of products with a (9 complex products). The unit
//    vectors e0, e1, e2 give 1; exchanging two arguments flips the sign.
//  colorContract(A, B, D), three colour matrices: the complex
//    sum eps(i,j,k) eps(i',j',k') A(i,i') B(j,j') D(k,k') over all six
//    indices, as a PScalar; equal to traceMultiply(quarkContractXX(A, B), D)
//    (36 + 9 complex products). Three unit matrices give 6.
//  quarkContractXX(A, B): the colour matrix
//    Q(r, c) = sum eps(i,j,c) eps(i',j',r) A(i,i') B(j,j'),
//    4 products per element. The column of Q is the free index of the
//    epsilon over the row indices of A and B.
//  quarkContract12/13/14/24(P, R) of two propagator sites (spin matrices of
//    colour matrices), spin indices of P counted 1, 2 and of R 3, 4; result
//    element (r, c), sums over k in increasing order:
//      12: sum_k quarkContractXX(P(k,k), R(r,c))
//      13: sum_k quarkContractXX(P(k,r), R(k,c))
//      14: sum_k quarkContractXX(P(k,r), R(c,k))
//      24: sum_k quarkContractXX(P(r,k), R(c,k))
#ifndef ZAM_COLOROPS_H
#define ZAM_COLOROPS_H

#include "zam_primcolormat.h"
#include "zam_primspinmat.h"

namespace ZAM {

template <class T1, class T2, class T3>
inline auto colorContract(const PColorVector<T1, 3>& a, const PColorVector<T2, 3>& b,
                          const PColorVector<T3, 3>& c)
    -> PScalar<detail::MulT<T1, detail::SubT<detail::MulT<T2, T3>, detail::MulT<T2, T3>>>> {
  typedef detail::SubT<detail::MulT<T2, T3>, detail::MulT<T2, T3>> X;
  const X x0 = b.elem(1) * c.elem(2) - b.elem(2) * c.elem(1);
  const X x1 = b.elem(2) * c.elem(0) - b.elem(0) * c.elem(2);
  const X x2 = b.elem(0) * c.elem(1) - b.elem(1) * c.elem(0);
  typedef detail::MulT<T1, X> R;
  return PScalar<R>(a.elem(0) * x0 + a.elem(1) * x1 + a.elem(2) * x2);
}

namespace detail {

// Q(r, c) of quarkContractXX, with c1 = c+1, c2 = c+2, r1 = r+1, r2 = r+2
// (mod 3): A(c1,r1) B(c2,r2) - A(c1,r2) B(c2,r1) - A(c2,r1) B(c1,r2)
// + A(c2,r2) B(c1,r1).
template <int r, int c, class T1, class T2>
inline MulT<T1, T2> quarkContractElem(const PColorMatrix<T1, 3>& a,
                                      const PColorMatrix<T2, 3>& b) {
  constexpr int c1 = (c + 1) % 3, c2 = (c + 2) % 3;
  constexpr int r1 = (r + 1) % 3, r2 = (r + 2) % 3;
  return a.elem(c1, r1) * b.elem(c2, r2) - a.elem(c1, r2) * b.elem(c2, r1) -
         a.elem(c2, r1) * b.elem(c1, r2) + a.elem(c2, r2) * b.elem(c1, r1);
}

}  // namespace detail

template <class T1, class T2>
inline PColorMatrix<detail::MulT<T1, T2>, 3> quarkContractXX(const PColorMatrix<T1, 3>& a,
                                                             const PColorMatrix<T2, 3>& b) {
  PColorMatrix<detail::MulT<T1, T2>, 3> q;
  q.elem(0, 0) = detail::quarkContractElem<0, 0>(a, b);
  q.elem(0, 1) = detail::quarkContractElem<0, 1>(a, b);
  q.elem(0, 2) = detail::quarkContractElem<0, 2>(a, b);
  q.elem(1, 0) = detail::quarkContractElem<1, 0>(a, b);
  q.elem(1, 1) = detail::quarkContractElem<1, 1>(a, b);
  q.elem(1, 2) = detail::quarkContractElem<1, 2>(a, b);
  q.elem(2, 0) = detail::quarkContractElem<2, 0>(a, b);
  q.elem(2, 1) = detail::quarkContractElem<2, 1>(a, b);
  q.elem(2, 2) = detail::quarkContractElem<2, 2>(a, b);
  return q;
}

template <class T1, class T2, class T3>
inline auto colorContract(const PColorMatrix<T1, 3>& a, const PColorMatrix<T2, 3>& b,
                          const PColorMatrix<T3, 3>& d)
    -> decltype(traceMultiply(quarkContractXX(a, b), d)) {
  return traceMultiply(quarkContractXX(a, b), d);
}

// ---- Diquark contractions of propagator sites ------------------------------------------------
#define ZAM_QUARK_CONTRACT(NAME, PIDX, RIDX)                                                   \
  template <class T1, class T2, int N>                                                          \
  inline PSpinMatrix<PColorMatrix<detail::MulT<T1, T2>, 3>, N> NAME(                            \
      const PSpinMatrix<PColorMatrix<T1, 3>, N>& p, const PSpinMatrix<PColorMatrix<T2, 3>, N>& q) { \
    typedef PColorMatrix<detail::MulT<T1, T2>, 3> CM;                                           \
    PSpinMatrix<CM, N> res;                                                                      \
    for (int r = 0; r < N; ++r)                                                                  \
      for (int c = 0; c < N; ++c) {                                                              \
        int k = 0;                                                                               \
        CM s = quarkContractXX(p.elem PIDX, q.elem RIDX);                                       \
        for (k = 1; k < N; ++k) s += quarkContractXX(p.elem PIDX, q.elem RIDX);                 \
        res.elem(r, c) = s;                                                                      \
      }                                                                                          \
    return res;                                                                                  \
  }
ZAM_QUARK_CONTRACT(quarkContract12, (k, k), (r, c))
ZAM_QUARK_CONTRACT(quarkContract13, (k, r), (k, c))
ZAM_QUARK_CONTRACT(quarkContract14, (k, r), (c, k))
ZAM_QUARK_CONTRACT(quarkContract24, (r, k), (c, k))
#undef ZAM_QUARK_CONTRACT

}  // namespace ZAM

#endif
