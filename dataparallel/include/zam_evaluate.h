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
// once with ElemLeaf; toBool(e) of a one-value Boolean expression walks it
// the same way. T1 may differ from T where the tag can store a T1
// into a T (int to double, real to complex, real to the unit matrix times
// it, double to the nearest float, ...).
//
// evaluate never communicates and checks nothing: the caller guarantees an
// allocated destination, subset indices inside 0..Layout::sitesOnNode()-1
// (every subset of zam_subset.h satisfies this) and poke indices inside the
// site type's extents. It allocates nothing; the subset's bounds or table
// length are read once per call. An ordered subset whose end lies below
// its start, or an empty table, touches nothing. A plain assignment whose
// tree does not read the destination builds each site value directly in
// its destination site (one pass over the tree's leaves, before the loop,
// decides this); that gives the same values without the site temporary.
#ifndef ZAM_EVALUATE_H
#define ZAM_EVALUATE_H

#include <new>
#include <type_traits>

#include "zam_forEach.h"
#include "zam_subset.h"

namespace ZAM {

namespace detail {

// Leaf tag of the alias test: does a tree refer to the site array at `data`?
struct AliasLeaf {
  explicit AliasLeaf(const void* data) : data(data) {}
  const void* data;
};
// Combiner of the alias test: a node refers to the array if a child does.
struct OrCombine {};

}  // namespace detail

// Only a reference to a field can read the destination's sites.
template <class C>
struct LeafFunctor<Reference<C>, detail::AliasLeaf> {
  typedef bool Type_t;
  static bool apply(const Reference<C>&, const detail::AliasLeaf&) { return false; }
};
template <class T>
struct LeafFunctor<OScalar<T>, detail::AliasLeaf> {
  typedef bool Type_t;
  static bool apply(const OScalar<T>&, const detail::AliasLeaf&) { return false; }
};
template <int N>
struct LeafFunctor<GammaType<N>, detail::AliasLeaf> {
  typedef bool Type_t;
  static bool apply(const GammaType<N>&, const detail::AliasLeaf&) { return false; }
};
template <int N, int m>
struct LeafFunctor<GammaConst<N, m>, detail::AliasLeaf> {
  typedef bool Type_t;
  static bool apply(const GammaConst<N, m>&, const detail::AliasLeaf&) { return false; }
};
template <class T>
struct LeafFunctor<Reference<OLattice<T>>, detail::AliasLeaf> {
  typedef bool Type_t;
  static bool apply(const Reference<OLattice<T>>& r, const detail::AliasLeaf& f) {
    return static_cast<const void*>(r.reference().getF()) == f.data;
  }
};
template <class A, class Op>
struct Combine1<A, Op, detail::OrCombine> {
  typedef bool Type_t;
  static bool combine(bool a, const Op&, detail::OrCombine) { return a; }
};
template <class A, class B, class Op>
struct Combine2<A, B, Op, detail::OrCombine> {
  typedef bool Type_t;
  static bool combine(bool a, bool b, const Op&, detail::OrCombine) { return a || b; }
};
template <class A, class B, class C, class Op>
struct Combine3<A, B, C, Op, detail::OrCombine> {
  typedef bool Type_t;
  static bool combine(bool a, bool b, bool c, const Op&, detail::OrCombine) { return a || b || c; }
};

namespace detail {

template <class RHS>
inline bool refersTo(const RHS& tree, const void* data) {
  return forEach(tree, AliasLeaf(data), OrCombine());
}

// The site value of the tree at site i.
template <class RHS>
using SiteValue = typename ForEach<RHS, EvalLeaf1, OpCombine>::Type_t;

// A plain assignment whose site value has the destination's very type can
// build that value in the destination site itself, provided no leaf of the
// tree reads the destination: then no site value depends on a site that
// is being written. Otherwise the value is formed in a site temporary and
// stored whole.
template <class T, class Op, class RHS>
struct BuildsInPlace : std::integral_constant<bool, std::is_same<Op, OpAssign>::value &&
                                                        std::is_same<SiteValue<RHS>, T>::value> {};

// Each site loop is a function of its own, so that the compiler gives the
// whole tree walk of a site its full inlining budget.
#if defined(__GNUC__)
#define ZAM_SITE_LOOP __attribute__((noinline))
#else
#define ZAM_SITE_LOOP
#endif

// Site temporary, then the tag: the tree may read the destination.
template <class T, class Op, class RHS>
ZAM_SITE_LOOP void loopRange(T* d, const Op& op, const RHS& tree, int start, int end) {
  for (int i = start; i <= end; ++i) op(d[i], forEach(tree, EvalLeaf1(i), OpCombine()));
}
template <class T, class Op, class RHS>
ZAM_SITE_LOOP void loopTable(T* d, const Op& op, const RHS& tree, const int* sites, int n) {
  for (int j = 0; j < n; ++j) {
    const int i = sites[j];
    op(d[i], forEach(tree, EvalLeaf1(i), OpCombine()));
  }
}

// Values built in the destination sites: the tree does not read the
// destination, which the restrict qualifier passes on to the compiler.
template <class T, class RHS>
ZAM_SITE_LOOP void buildRange(T* __restrict d, const RHS& tree, int start, int end) {
  for (int i = start; i <= end; ++i)
    ::new (static_cast<void*>(d + i)) T(forEach(tree, EvalLeaf1(i), OpCombine()));
}
template <class T, class RHS>
ZAM_SITE_LOOP void buildTable(T* __restrict d, const RHS& tree, const int* sites, int n) {
  for (int j = 0; j < n; ++j) {
    const int i = sites[j];
    ::new (static_cast<void*>(d + i)) T(forEach(tree, EvalLeaf1(i), OpCombine()));
  }
}

template <class T, class Op, class RHS>
inline void evaluateRange(T* d, const Op& op, const RHS& tree, int start, int end) {
  if (end < start) return;
  if constexpr (BuildsInPlace<T, Op, RHS>::value) {
    if (!refersTo(tree, d)) {
      buildRange(d, tree, start, end);
      return;
    }
  }
  loopRange(d, op, tree, start, end);
}

template <class T, class Op, class RHS>
inline void evaluateTable(T* d, const Op& op, const RHS& tree, const UnorderedSubset& s) {
  const int n = s.numSiteTable();
  if (n <= 0) return;
  const int* sites = s.siteTable().slice();
  if constexpr (BuildsInPlace<T, Op, RHS>::value) {
    if (!refersTo(tree, d)) {
      buildTable(d, tree, sites, n);
      return;
    }
  }
  loopTable(d, op, tree, sites, n);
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

// The truth value of a one-value Boolean (or number) expression, walked once
// as in form 5: toBool(fabs(a - b) > tol), toBool(a != b).
template <class RHS, class W>
inline bool toBool(const ZAMExpr<RHS, OScalar<SimpleSite<W>>>& e) {
  return toBool(forEach(e.expression(), ElemLeaf(), OpCombine()));
}

}  // namespace ZAM

#endif
