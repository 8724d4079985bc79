// Global reductions: sum, sumMulti, norm2, innerProduct, innerProductReal,
// and the masked copy copymask.
//
// Each reduction accumulates this node's sites in double precision (a
// 32-bit int for integer expressions), then makes exactly one global sum,
// also on a node that holds none of the subset's sites, so the result is
// the same on every node. All are collective: every node calls the same
// reductions in the same order. A failed global sum ends the job.
//
// sum(e)              over all sites; sum(e, s) over the site table of s.
// sum of a one-value expression is that value; it does not communicate.
// sumMulti(e, set)    one sum per subset of the set, in one pass and one
//                     global sum.
// norm2, innerProduct, innerProductReal of LatticeFermion fields (and of
// arrays of them) over ordered ranges use the vector kernels; every other
// case reduces localNorm2 / localInnerProduct / localInnerProductReal site
// by site, in site order (over the site table for a subset).
// Fused updates of the conjugate-gradient solvers on LatticeFermion fields
// over the range of an ordered subset, one pass each:
//  axpyNorm2(z, a, x, y, s)  z = a*x + y on s (z may be y), and returns
//      |z|^2 over s: the words of z[s] = y + a*x followed by norm2(z, s),
//      bit for bit, with the one global sum of the norm.
//  nodeAxpyNorm2(z, a, x, y, s), nodeNorm2(x, s)  the same update and norm,
//      and the norm of x over s, without the global sum: this node's part,
//      for a caller that sums several reductions in one global sum
//      (Internal::globalSumArray); summed, they are axpyNorm2 and norm2.
//  axpbyNorm2(z, a, x, b, y, s)  z = a*x + b*y on s (z may be x or y),
//      returning |z|^2 over s: the words of z[s] = a*x + b*y followed by
//      norm2(z, s), bit for bit (an operator's last pass with the norm
//      the solver takes of its output).
//  axpbyAxpyNorm2(r, c, a, x, b, y, s)  r = c*(a*x + b*y) + r on s (r may
//      be x or y), returning |r|^2 over s, with a*x + b*y not stored: the
//      words of t[s] = a*x + b*y followed by axpyNorm2(r, c, t, r, s).
//  cgUpdate(psi, p, a, b, r, s)  psi = psi + a*p, then p = b*p + r on s:
//      the words of the two statements in that order; no communication.
//      r must be a field other than psi and p.
// copymask(dest, mask, src): dest = src where mask is true; no
// communication.
#ifndef ZAM_REDUCTION_H
#define ZAM_REDUCTION_H

#include <limits>
#include <type_traits>

#include "zam_evaluate.h"
#include "zam_expr.h"
#include "zam_forEach.h"
#include "zam_functions.h"
#include "zam_init.h"
#include "zam_internal.h"
#include "zam_layout.h"
#include "zam_multi.h"
#include "zam_subset.h"
#include "zam_types.h"
#include "zam_vkernels.h"

namespace ZAM {

namespace ReductionDetail {

// One global sum over the words of a one-value result: ints for an integer
// result, doubles otherwise.
template <class S>
inline void globalSumSite(S& v) {
  typedef typename WordType<S>::Type_t W;
  static_assert(std::is_same<W, double>::value || std::is_same<W, int>::value,
                "sums accumulate doubles or ints");
  if constexpr (std::is_same<W, int>::value) {
    static_assert(sizeof(S) == sizeof(int), "an integer sum is one int");
    Internal::globalSum(*reinterpret_cast<int*>(&v));
  } else {
    Internal::globalSumArray(reinterpret_cast<double*>(&v), static_cast<int>(sizeof(S) / sizeof(double)));
  }
}

template <class RHS>
inline auto siteValue(const RHS& tree, int i) {
  return forEach(tree, EvalLeaf1(i), OpCombine());
}

template <class C>
using SumSite_t = typename UnaryReturn<C, FnSum>::Type_t::Subtype_t;

}  // namespace ReductionDetail

// ---- sum -----------------------------------------------------------------------------------
template <class RHS, class T>
typename UnaryReturn<OLattice<T>, FnSum>::Type_t sum(const ZAMExpr<RHS, OLattice<T>>& e) {
  typedef typename UnaryReturn<OLattice<T>, FnSum>::Type_t Ret;
  Ret d;
  zero_rep(d.elem());
  const RHS& tree = e.expression();
  for (int i = 0; i < Layout::sitesOnNode(); ++i) d.elem() += ReductionDetail::siteValue(tree, i);
  ReductionDetail::globalSumSite(d.elem());
  return d;
}

template <class T>
typename UnaryReturn<OLattice<T>, FnSum>::Type_t sum(const OLattice<T>& x) {
  typedef typename UnaryReturn<OLattice<T>, FnSum>::Type_t Ret;
  Ret d;
  zero_rep(d.elem());
  for (int i = 0; i < Layout::sitesOnNode(); ++i) d.elem() += x.elem(i);
  ReductionDetail::globalSumSite(d.elem());
  return d;
}

template <class RHS, class T>
typename UnaryReturn<OLattice<T>, FnSum>::Type_t sum(const ZAMExpr<RHS, OLattice<T>>& e,
                                                     const Subset& s) {
  typedef typename UnaryReturn<OLattice<T>, FnSum>::Type_t Ret;
  Ret d;
  zero_rep(d.elem());
  const RHS& tree = e.expression();
  const multi1d<int>& table = s.siteTable();
  for (int k = 0; k < s.numSiteTable(); ++k) d.elem() += ReductionDetail::siteValue(tree, table[k]);
  ReductionDetail::globalSumSite(d.elem());
  return d;
}

template <class T>
typename UnaryReturn<OLattice<T>, FnSum>::Type_t sum(const OLattice<T>& x, const Subset& s) {
  typedef typename UnaryReturn<OLattice<T>, FnSum>::Type_t Ret;
  Ret d;
  zero_rep(d.elem());
  const multi1d<int>& table = s.siteTable();
  for (int k = 0; k < s.numSiteTable(); ++k) d.elem() += x.elem(table[k]);
  ReductionDetail::globalSumSite(d.elem());
  return d;
}

// The sum of a one-value expression is its value, computed once.
template <class RHS, class T>
OScalar<T> sum(const ZAMExpr<RHS, OScalar<T>>& e) {
  OScalar<T> d;
  d = e;
  return d;
}

template <class T>
OScalar<T> sum(const OScalar<T>& x) {
  return x;
}

// ---- sumMulti --------------------------------------------------------------------------------
template <class RHS, class T>
multi1d<typename UnaryReturn<OLattice<T>, FnSum>::Type_t> sumMulti(
    const ZAMExpr<RHS, OLattice<T>>& e, const Set& ss) {
  typedef typename UnaryReturn<OLattice<T>, FnSum>::Type_t Ret;
  typedef typename Ret::Subtype_t S;
  typedef typename WordType<S>::Type_t W;
  static_assert(std::is_same<W, double>::value, "sumMulti accumulates doubles");
  // The entries lie back to back in the array, each exactly its site value,
  // so the whole array is one block of doubles for the global sum.
  static_assert(sizeof(Ret) == sizeof(S) && std::is_standard_layout<Ret>::value,
                "a one-value container holds exactly its site value");
  const int n = ss.numSubsets();
  const int words = static_cast<int>(sizeof(S) / sizeof(double));
  if (n > std::numeric_limits<int>::max() / words)
    ZAM_error_exit("sumMulti: %d subsets of %d doubles are too many for one global sum", n,
                   words);
  multi1d<Ret> dest(n);
  for (int c = 0; c < n; ++c) zero_rep(dest[c].elem());
  const multi1d<int>& colour = ss.latticeColoring();
  const RHS& tree = e.expression();
  for (int i = 0; i < Layout::sitesOnNode(); ++i)
    dest[colour[i]].elem() += ReductionDetail::siteValue(tree, i);
  // One global sum of the whole array, in place.
  double none = 0;
  double* first = n > 0 ? reinterpret_cast<double*>(&dest[0].elem()) : &none;
  Internal::globalSumArray(first, n * words);
  return dest;
}

template <class T>
auto sumMulti(const OLattice<T>& x, const Set& ss) {
  return sumMulti(ZAMExpr<Reference<OLattice<T>>, OLattice<T>>(Reference<OLattice<T>>(x)), ss);
}

// ---- norm2 and inner products -----------------------------------------------------------------
namespace ReductionDetail {
typedef LatticeFermion::Subtype_t FermionSite;
inline const double* fermionRange(const LatticeFermion& x, int start) {
  return reinterpret_cast<const double*>(x.getF() + start);
}
}  // namespace ReductionDetail

// Generic fields and expressions: the site sum of the local quantity.
template <class T>
Real norm2(const OLattice<T>& x) {
  return Real(sum(localNorm2(x)));
}
template <class T>
Real norm2(const OLattice<T>& x, const Subset& s) {
  return Real(sum(localNorm2(x), s));
}
template <class RHS, class T>
Real norm2(const ZAMExpr<RHS, OLattice<T>>& e) {
  return Real(sum(localNorm2(e)));
}
template <class RHS, class T>
Real norm2(const ZAMExpr<RHS, OLattice<T>>& e, const Subset& s) {
  return Real(sum(localNorm2(e), s));
}

template <class T1, class T2>
Complex innerProduct(const OLattice<T1>& x, const OLattice<T2>& y) {
  return Complex(sum(localInnerProduct(x, y)));
}
template <class T1, class T2>
Complex innerProduct(const OLattice<T1>& x, const OLattice<T2>& y, const Subset& s) {
  return Complex(sum(localInnerProduct(x, y), s));
}
template <class T1, class T2>
Real innerProductReal(const OLattice<T1>& x, const OLattice<T2>& y) {
  return Real(sum(localInnerProductReal(x, y)));
}
template <class T1, class T2>
Real innerProductReal(const OLattice<T1>& x, const OLattice<T2>& y, const Subset& s) {
  return Real(sum(localInnerProductReal(x, y), s));
}

// LatticeFermion: the vector kernels over contiguous ranges.
Real norm2(const LatticeFermion& x);
Real norm2(const LatticeFermion& x, const Subset& s);
Real norm2(const multi1d<LatticeFermion>& xs, const OrderedSubset& s);
// Sum over k = 0 .. x.size()-1 of the real inner product of x[k] and y[k]
// over the range of s: one zam_lcdotr per array position, the local values
// added in k order, then one global sum for the whole array (also for an
// empty array, which gives 0). y shorter than x is fatal.
Real innerProductReal(const multi1d<LatticeFermion>& x, const multi1d<LatticeFermion>& y,
                      const OrderedSubset& s);
Complex innerProduct(const LatticeFermion& x, const LatticeFermion& y);
Complex innerProduct(const LatticeFermion& x, const LatticeFermion& y, const Subset& s);
Real innerProductReal(const LatticeFermion& x, const LatticeFermion& y);
Real innerProductReal(const LatticeFermion& x, const LatticeFermion& y, const Subset& s);

// ---- fused conjugate-gradient updates ----------------------------------------------------------
Real axpyNorm2(LatticeFermion& z, const Real& a, const LatticeFermion& x, const LatticeFermion& y,
               const OrderedSubset& s);
double nodeAxpyNorm2(LatticeFermion& z, const Real& a, const LatticeFermion& x,
                     const LatticeFermion& y, const OrderedSubset& s);
double nodeNorm2(const LatticeFermion& x, const OrderedSubset& s);
Real axpbyNorm2(LatticeFermion& z, const Real& a, const LatticeFermion& x, const Real& b,
                const LatticeFermion& y, const OrderedSubset& s);
Real axpbyAxpyNorm2(LatticeFermion& r, const Real& c, const Real& a, const LatticeFermion& x,
                    const Real& b, const LatticeFermion& y, const OrderedSubset& s);
void cgUpdate(LatticeFermion& psi, LatticeFermion& p, const Real& a, const Real& b,
              const LatticeFermion& r, const OrderedSubset& s);

// ---- copymask ---------------------------------------------------------------------------------
template <class T>
void copymask(OLattice<T>& dest, const LatticeBoolean& mask, const OLattice<T>& src) {
  for (int i = 0; i < Layout::sitesOnNode(); ++i)
    if (toBool(mask.elem(i))) dest.elem(i) = src.elem(i);
}

}  // namespace ZAM

#endif
