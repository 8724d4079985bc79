// The vector steps the eigensolvers share, for both shapes of vector they
// work on: a four-dimensional field (LatticeFermion, a set of them a
// multi1d) and a five-dimensional one (a multi1d of N5 LatticeFermion
// slices, a set of them a multi2d with one vector per row). Everything acts
// on the sites of an ordered subset s only; inner products and norms are
// sums over the slices, each a global sum, so every node gets the same
// value. The real-valued steps are those of the conjugate-gradient solvers
// (cg_vectors.h); this adds the complex ones and the access to a set.
//
//  count(set)            the number of vectors of a set.
//  workVector(set)       a new vector of the set's shape (N5 slices).
//  member(set, i)        vector i of the set: a reference (four dimensions)
//                        or a view writing through to the set (five).
//  normSq(x, s), innerReal(x, y, s)  |x|^2 and Re<x, y>.
//  inner(x, y, s)        <x, y>, conjugate-linear in x, as std::complex.
//  addScaled(z, c, x, s) z = z + c x for a complex c.
//  project(x, set, n, s) Gram-Schmidt of x against vectors 0..n-1 of the set
//                        (projectSet, eig_fused.h: one global sum for all
//                        coefficients, one pass for the update);
//  project(x, y, set, n, s)  the same for two targets at once.
//  projectOne(x, v, s)   Gram-Schmidt of x against the one vector v.
//  zc(c), value(r)       conversions between the layer's scalars and doubles.
//  projectedMatrix(A, set, N, off, s, diag)  the packed strict upper
//                        triangle of A in the span of vectors 0..N-1 (entry
//                        i(i-1)/2 + j holds <v_j, A v_i>) and, when diag is
//                        given, the diagonal Re<v_i, A v_i>; the products
//                        of one column in one pass and one global sum.
//  jacobi(set, N, lambda, off, tol, s)  SN_Jacob (SN_Jacob_Array) with the
//                        drivers' limit of 50 sweeps.
#ifndef VELTRA_EIG_VECTORS_H
#define VELTRA_EIG_VECTORS_H

#include <complex>
#include <vector>

#include "actions/ferm/invert/cg_vectors.h"
#include "actions/ferm/linop/plus_minus.h"
#include "meas/eig/eig_fused.h"
#include "meas/eig/sn_jacob.h"
#include "zam.h"

namespace Veltra {
namespace eig_detail {

using cg_detail::assign;
using cg_detail::axpbyTo;
using cg_detail::scaleTo;
using cg_detail::value;
typedef ZAM::LatticeFermion LF;
typedef ZAM::multi1d<LF> LFArray;
typedef ZAM::multi2d<LF> LFRows;
typedef ZAM::OrderedSubset Sub;
typedef std::complex<double> Cd;

inline ZAM::Complex zc(const Cd& c) { return ZAM::cmplx(ZAM::Real(c.real()), ZAM::Real(c.imag())); }
inline Cd cd(const ZAM::Complex& z) {
  return Cd(z.elem().elem().elem().real(), z.elem().elem().elem().imag());
}
inline ZAM::Real rl(double x) { return ZAM::Real(x); }

inline int count(const LFArray& set) { return set.size(); }
inline int count(const LFRows& set) { return set.nrows(); }
inline LF workVector(const LFArray&) { return LF(); }
inline LFArray workVector(const LFRows& set) { return LFArray(set.size1()); }
inline LF& member(LFArray& set, int i) { return set[i]; }
inline const LF& member(const LFArray& set, int i) { return set[i]; }
inline LFArray member(LFRows& set, int i) { return set[i]; }
inline const LFArray member(const LFRows& set, int i) { return set[i]; }

inline double normSq(const LF& x, const Sub& s) { return cg_detail::norm2(x, s); }
inline double normSq(const LFArray& x, const Sub& s) { return cg_detail::norm2(x, s); }
inline double innerReal(const LF& x, const LF& y, const Sub& s) {
  return cg_detail::innerProductReal(x, y, s);
}
inline double innerReal(const LFArray& x, const LFArray& y, const Sub& s) {
  return cg_detail::innerProductReal(x, y, s);
}
inline Cd inner(const LF& x, const LF& y, const Sub& s) { return cd(ZAM::innerProduct(x, y, s)); }
inline Cd inner(const LFArray& x, const LFArray& y, const Sub& s) {
  Cd c(0, 0);
  for (int n = 0; n < x.size(); ++n) c += inner(x[n], y[n], s);
  return c;
}
inline void addScaled(LF& z, const Cd& c, const LF& x, const Sub& s) { z[s] += zc(c) * x; }
inline void addScaled(LFArray& z, const Cd& c, const LFArray& x, const Sub& s) {
  const ZAM::Complex k = zc(c);
  for (int n = 0; n < x.size(); ++n) z[n][s] += k * x[n];
}
template <class V, class Set>
void project(V& x, const Set& set, int n, const Sub& s) {
  projectSet<V>({&x}, set, n, s);
}
template <class V, class Set>
void project(V& x, V& y, const Set& set, int n, const Sub& s) {
  projectSet<V>({&x, &y}, set, n, s);
}
template <class V>
void projectOne(V& x, const V& v, const Sub& s) {
  fused::projectOut(fused::vectorsOf<V>({&x}, s), fused::vectorsOf<V>({&v}, s));
}

template <class Op, class Set>
void projectedMatrix(const Op& A, Set& set, int N, ZAM::multi1d<ZAM::Complex>& off, const Sub& s,
                     ZAM::multi1d<ZAM::Real>* diag = nullptr) {
  auto Av = workVector(set);
  std::vector<Cd> column(N);
  for (int i = 0; i < N; ++i) {
    A(Av, member(set, i), PLUS);
    innerProducts(column.data(), Av, set, i + 1, s);
    if (diag) (*diag)[i] = rl(column[i].real());
    for (int j = 0; j < i; ++j) off[i * (i - 1) / 2 + j] = zc(column[j]);
  }
}

inline int jacobi(LFArray& set, int N, ZAM::multi1d<ZAM::Real>& lambda,
                  ZAM::multi1d<ZAM::Complex>& off, const ZAM::Real& tol, const Sub& s) {
  return SN_Jacob(set, N, lambda, off, tol, 50, s);
}
inline int jacobi(LFRows& set, int N, ZAM::multi1d<ZAM::Real>& lambda,
                  ZAM::multi1d<ZAM::Complex>& off, const ZAM::Real& tol, const Sub& s) {
  return SN_Jacob_Array(set, N, lambda, off, tol, 50, s);
}

}  // namespace eig_detail
}  // namespace Veltra

#endif
