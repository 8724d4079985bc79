// The fused and blocked vector passes of the eigensolvers, for both shapes
// of vector they work on (a LatticeFermion, or a multi1d of N5 slices; a
// set is a multi1d of the first or a multi2d with one vector per row). All
// act on the contiguous site range of an ordered subset s only; the sums
// over the slices of a vector are taken before the global sum, and every
// function that reduces makes exactly one global sum, so all nodes get the
// same values. The site range is walked in blocks small enough for the
// caches, so that a pass over several vectors reads each from memory once.
//
//  projectSet({&x, &y, ...}, set, n, s)  Gram-Schmidt of each target
//      against vectors 0..n-1 of the (orthonormal) set: all coefficients
//      <v_j, x> from the unprojected targets in one pass and one global
//      sum, then x -= sum_j <v_j, x> v_j in one pass. n <= 0 does nothing.
//  innerProducts(out, x, set, n, s)  out[j] = <v_j, x> for j < n (complex,
//      conjugate-linear in v_j), one pass and one global sum.
//  transformBasis(set, N, U, s)  v_k = sum_j v_j U[j + N k] for k < N, all
//      at once (U an N x N complex matrix by columns): one blocked pass
//      over the N vectors instead of one per rotation.
//  innerAndNorm(p, q, s)  {Re<p, q>, |p|^2}, one pass and one global sum.
//  ritzRotation(psi, Apsi, p, Ap, c, t, mu, s)  the update of one Ritz step
//      in one pass: psi = t p + c psi, Apsi = t Ap + c Apsi, then Ap is
//      overwritten by the gradient g = Apsi - mu psi; returns
//      {|g|^2, <psi, p>} of the new psi, with one global sum.
//  directionUpdate(p, g, psi, beta, c, s)  p = g + beta (p - c psi) in one
//      pass, c complex; no communication.
#ifndef VELTRA_EIG_FUSED_H
#define VELTRA_EIG_FUSED_H

#include <complex>
#include <initializer_list>
#include <vector>

#include "zam.h"

namespace Veltra {
namespace eig_detail {

// A list of vectors of equal slice count, as the words of their slices
// from the first site of the range on: slice k of vector v at at[v * slices
// + k]. `sites` is the length of the range.
struct Slices {
  int slices = 1;
  int sites = 0;
  std::vector<double*> at;
  int count() const { return slices > 0 ? static_cast<int>(at.size()) / slices : 0; }
  double* operator()(int v, int k) const { return at[static_cast<size_t>(v) * slices + k]; }
};

struct RitzSums {
  double g2;
  std::complex<double> psi_p;
};

namespace fused {
// The kernels on word ranges (eig_fused.cc).
void projectOut(const Slices& targets, const Slices& vecs);
void innerProducts(std::complex<double>* out, const Slices& x, const Slices& vecs);
void transformBasis(const Slices& vecs, const std::complex<double>* U);
std::vector<double> innerAndNorm(const Slices& p, const Slices& q);
RitzSums ritzRotation(const Slices& fields, double c, double t, double mu);
void directionUpdate(const Slices& fields, double beta, std::complex<double> c);

inline double* words(const ZAM::LatticeFermion& f, const ZAM::OrderedSubset& s) {
  return reinterpret_cast<double*>(const_cast<ZAM::LatticeFermion&>(f).getF() + s.start());
}
inline Slices empty(int slices, const ZAM::OrderedSubset& s) {
  Slices out;
  out.slices = slices;
  out.sites = s.end() - s.start() + 1;
  return out;
}
inline void append(Slices& to, const ZAM::LatticeFermion& x, const ZAM::OrderedSubset& s) {
  to.at.push_back(words(x, s));
}
inline void append(Slices& to, const ZAM::multi1d<ZAM::LatticeFermion>& x,
                   const ZAM::OrderedSubset& s) {
  for (int k = 0; k < to.slices; ++k) to.at.push_back(words(x[k], s));
}
inline int slicesOf(const ZAM::LatticeFermion&) { return 1; }
inline int slicesOf(const ZAM::multi1d<ZAM::LatticeFermion>& x) { return x.size(); }

// Vectors 0..n-1 of a set.
inline Slices setOf(const ZAM::multi1d<ZAM::LatticeFermion>& set, int n,
                    const ZAM::OrderedSubset& s) {
  Slices out = empty(1, s);
  for (int j = 0; j < n; ++j) append(out, set[j], s);
  return out;
}
inline Slices setOf(const ZAM::multi2d<ZAM::LatticeFermion>& set, int n,
                    const ZAM::OrderedSubset& s) {
  Slices out = empty(set.size1(), s);
  for (int j = 0; j < n; ++j)
    for (int k = 0; k < set.size1(); ++k) out.at.push_back(words(set(j, k), s));
  return out;
}
template <class V>
Slices vectorsOf(std::initializer_list<const V*> xs, const ZAM::OrderedSubset& s) {
  Slices out = empty(slicesOf(**xs.begin()), s);
  for (const V* x : xs) append(out, *x, s);
  return out;
}
}  // namespace fused

template <class V, class Set>
void projectSet(std::initializer_list<const V*> targets, const Set& set, int n,
                const ZAM::OrderedSubset& s) {
  if (n <= 0) return;
  fused::projectOut(fused::vectorsOf(targets, s), fused::setOf(set, n, s));
}

template <class V, class Set>
void innerProducts(std::complex<double>* out, const V& x, const Set& set, int n,
                   const ZAM::OrderedSubset& s) {
  fused::innerProducts(out, fused::vectorsOf({&x}, s), fused::setOf(set, n, s));
}

template <class Set>
void transformBasis(Set& set, int N, const std::vector<std::complex<double>>& U,
                    const ZAM::OrderedSubset& s) {
  if (N > 0) fused::transformBasis(fused::setOf(set, N, s), U.data());
}

template <class V>
std::vector<double> innerAndNorm(const V& p, const V& q, const ZAM::OrderedSubset& s) {
  return fused::innerAndNorm(fused::vectorsOf({&p}, s), fused::vectorsOf({&q}, s));
}

template <class V>
RitzSums ritzRotation(V& psi, V& Apsi, const V& p, V& Ap, double c, double t, double mu,
                      const ZAM::OrderedSubset& s) {
  return fused::ritzRotation(fused::vectorsOf<V>({&psi, &Apsi, &p, &Ap}, s), c, t, mu);
}

template <class V>
void directionUpdate(V& p, const V& g, const V& psi, double beta, std::complex<double> c,
                     const ZAM::OrderedSubset& s) {
  fused::directionUpdate(fused::vectorsOf<V>({&p, &g, &psi}, s), beta, c);
}

}  // namespace eig_detail
}  // namespace Veltra

#endif
