// evaluate: an expression computed into a destination over a subset.
//
// evaluate(dest, op, expr, subset) combines, at every site i of the subset,
// the destination's site value with the expression's value at i under the
// assignment tag op (OpAssign, OpAddAssign, ..., or a poke tag carrying its
// indices). The form is chosen when the statement is compiled, from the
// static types of destination, expression container and subset:
//
//   form  destination   expression     subset
//    1    OLattice<T>   OLattice<T1>   OrderedSubset    sites start()..end()
//    2    OLattice<T>   OScalar<T1>    OrderedSubset    (increasing index)
//    3    OLattice<T>   OLattice<T1>   UnorderedSubset  sites of siteTable(),
//    4    OLattice<T>   OScalar<T1>    UnorderedSubset  in table order
//    5    OScalar<T>    OScalar<T1>    OrderedSubset    once; subset not read
//
// At each site the whole expression value is formed in a site temporary
// (the tree walk, zam_forEach.h, with EvalLeaf1(i)) before the destination
// site is read or written, and no site's value depends on another site, so
// the destination may be an operand of its own expression (u = u * v,
// u = adj(u)): every site sees its old value. A one-value subtree inside a
// lattice statement is computed again at every site. Form 5 walks the tree
// once with ElemLeaf. T1 may differ from T where the tag can store a T1
// into a T (int to double, real to complex, real to the unit matrix times
// it, double to the nearest float, ...).
//
// evaluate never communicates and checks nothing: the caller guarantees an
// allocated destination, subset indices inside 0..Layout::sitesOnNode()-1
// (every subset of zam_subset.h satisfies this) and poke indices inside the
// site type's extents. It allocates nothing; the subset's bounds or table
// length are read once per call. An ordered subset whose end lies below
// its start, or an empty table, touches nothing.
#ifndef ZAM_EVALUATE_H
#define ZAM_EVALUATE_H

#include "zam_forEach.h"
#include "zam_subset.h"

namespace ZAM {

namespace detail {

template <class T, class Op, class RHS>
inline void evaluateRange(T* d, const Op& op, const RHS& tree, int start, int end) {
  for (int i = start; i <= end; ++i) op(d[i], forEach(tree, EvalLeaf1(i), OpCombine()));
}

template <class T, class Op, class RHS>
inline void evaluateTable(T* d, const Op& op, const RHS& tree, const UnorderedSubset& s) {
  const multi1d<int>& table = s.siteTable();
  const int n = s.numSiteTable();
  const int* sites = table.slice();
  for (int j = 0; j < n; ++j) {
    const int i = sites[j];
    op(d[i], forEach(tree, EvalLeaf1(i), OpCombine()));
  }
}

}  // namespace detail

// Form 1: a lattice expression over an ordered subset.
template <class T, class T1, class Op, class RHS>
inline void evaluate(OLattice<T>& dest, const Op& op, const ZAMExpr<RHS, OLattice<T1>>& rhs,
                     const OrderedSubset& s) {
  detail::evaluateRange(dest.getF(), op, rhs.expression(), s.start(), s.end());
}

// Form 2: a one-value expression into every site of an ordered subset.
template <class T, class T1, class Op, class RHS>
inline void evaluate(OLattice<T>& dest, const Op& op, const ZAMExpr<RHS, OScalar<T1>>& rhs,
                     const OrderedSubset& s) {
  detail::evaluateRange(dest.getF(), op, rhs.expression(), s.start(), s.end());
}

// Form 3: a lattice expression over the site table of an unordered subset.
template <class T, class T1, class Op, class RHS>
inline void evaluate(OLattice<T>& dest, const Op& op, const ZAMExpr<RHS, OLattice<T1>>& rhs,
                     const UnorderedSubset& s) {
  detail::evaluateTable(dest.getF(), op, rhs.expression(), s);
}

// Form 4: a one-value expression into every site of an unordered subset.
template <class T, class T1, class Op, class RHS>
inline void evaluate(OLattice<T>& dest, const Op& op, const ZAMExpr<RHS, OScalar<T1>>& rhs,
                     const UnorderedSubset& s) {
  detail::evaluateTable(dest.getF(), op, rhs.expression(), s);
}

// Form 5: a one-value destination, computed once.
template <class T, class T1, class Op, class RHS>
inline void evaluate(OScalar<T>& dest, const Op& op, const ZAMExpr<RHS, OScalar<T1>>& rhs,
                     const OrderedSubset&) {
  op(dest.elem(), forEach(rhs.expression(), ElemLeaf(), OpCombine()));
}

}  // namespace ZAM

#endif
