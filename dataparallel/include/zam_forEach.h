// The tree walk: the value of an expression tree at one site of this node,
// or the single value of a tree of one-value operands.
//
// forEach(tree, leafTag, combineTag) walks a tree (a ZAMExpr, a node, a leaf
// or a bare field or one-value container) and returns
// ForEach<Tree, LeafTag, CombineTag>::Type_t:
//   - a node: its children are walked first, in operand order, each to
//     completion; then Combine1/2/3 apply the node's own operation object
//     to their results (OpCombine), giving a new site value;
//   - a leaf: LeafFunctor<Leaf, LeafTag>.
// Leaf tags:
//   EvalLeaf1(i): site i of this node (on-node linear index). A Reference to
//     a field gives a reference to its site i; a one-value leaf (a Reference
//     to an OScalar or an OScalar held in the tree) its single value, the
//     same at every i; a gamma leaf itself.
//   ElemLeaf(): the single value of one-value leaves (trees of one-value and
//     gamma leaves only; a field under ElemLeaf does not compile).
// Leaves never copy: the walk of a leaf is a const reference into the field
// or into the tree. Every node yields a fresh value (OpIdentity a copy of
// its operand). Operations are applied exactly as the tree nests them, so
// an integer meets a real or complex operand, and is converted, at the node
// where they meet. Every operand of every node is evaluated.
//
// The walk reads nothing but element i of the fields it refers to, the
// one-value leaves and the data held in the tree; it keeps no state, checks
// nothing and allocates nothing. The caller guarantees a site index inside
// the node's site array and allocated fields.
#ifndef ZAM_FOREACH_H
#define ZAM_FOREACH_H

#include <type_traits>
#include <utility>

#include "zam_expr.h"

// The walk's own functions only pass values on; they are always expanded
// in place so that a site loop sees the whole tree as one body of code.
#if defined(__GNUC__)
#define ZAM_WALK_INLINE __attribute__((always_inline)) inline
#else
#define ZAM_WALK_INLINE inline
#endif

namespace ZAM {

// ---- Leaf and combiner tags
// ----------------------------------------------------------------------
class EvalLeaf1 {
 public:
  explicit EvalLeaf1(int i) : i_(i) {}
  int val1() const { return i_; }

 private:
  int i_;
};

struct ElemLeaf {};

struct OpCombine {};

// ---- Leaves
// --------------------------------------------------------------------------------------
template <class Leaf, class Tag>
struct LeafFunctor {};

template <class T>
struct LeafFunctor<OLattice<T>, EvalLeaf1> {
  typedef const T& Type_t;
  ZAM_WALK_INLINE static Type_t apply(const OLattice<T>& a, const EvalLeaf1& f) {
    return a.elem(f.val1());
  }
};
template <class T>
struct LeafFunctor<OScalar<T>, EvalLeaf1> {
  typedef const T& Type_t;
  ZAM_WALK_INLINE static Type_t apply(const OScalar<T>& a, const EvalLeaf1&) { return a.elem(); }
};
template <class T>
struct LeafFunctor<OScalar<T>, ElemLeaf> {
  typedef const T& Type_t;
  ZAM_WALK_INLINE static Type_t apply(const OScalar<T>& a, const ElemLeaf&) { return a.elem(); }
};
template <class C, class Tag>
struct LeafFunctor<Reference<C>, Tag> {
  typedef typename LeafFunctor<C, Tag>::Type_t Type_t;
  ZAM_WALK_INLINE static Type_t apply(const Reference<C>& r, const Tag& f) {
    return LeafFunctor<C, Tag>::apply(r.reference(), f);
  }
};
template <int N, class Tag>
struct LeafFunctor<GammaType<N>, Tag> {
  typedef const GammaType<N>& Type_t;
  ZAM_WALK_INLINE static Type_t apply(const GammaType<N>& g, const Tag&) { return g; }
};
template <int N, int m, class Tag>
struct LeafFunctor<GammaConst<N, m>, Tag> {
  typedef GammaConst<N, m> Type_t;
  ZAM_WALK_INLINE static Type_t apply(const GammaConst<N, m>& g, const Tag&) { return g; }
};

// ---- Combiners
// -------------------------------------------------------------------------------------
template <class A, class Op, class Tag>
struct Combine1 {};
template <class A, class Op>
struct Combine1<A, Op, OpCombine> {
  typedef std::decay_t<decltype(std::declval<const Op&>()(std::declval<const A&>()))> Type_t;
  ZAM_WALK_INLINE static Type_t combine(const A& a, const Op& op, OpCombine) { return op(a); }
};

template <class A, class B, class Op, class Tag>
struct Combine2 {};
template <class A, class B, class Op>
struct Combine2<A, B, Op, OpCombine> {
  typedef std::decay_t<decltype(std::declval<const Op&>()(std::declval<const A&>(),
                                                          std::declval<const B&>()))>
      Type_t;
  ZAM_WALK_INLINE static Type_t combine(const A& a, const B& b, const Op& op, OpCombine) {
    return op(a, b);
  }
};

template <class A, class B, class C, class Op, class Tag>
struct Combine3 {};
template <class A, class B, class C, class Op>
struct Combine3<A, B, C, Op, OpCombine> {
  typedef std::decay_t<decltype(std::declval<const Op&>()(
      std::declval<const A&>(), std::declval<const B&>(), std::declval<const C&>()))>
      Type_t;
  ZAM_WALK_INLINE static Type_t combine(const A& a, const B& b, const C& c, const Op& op,
                                        OpCombine) {
    return op(a, b, c);
  }
};

// ---- The walk
// ---------------------------------------------------------------------------------------- A leaf,
// or a bare field or one-value container walked as a tree of one leaf.
template <class Expr, class FTag, class CTag>
struct ForEach {
  typedef typename LeafFunctor<Expr, FTag>::Type_t Type_t;
  ZAM_WALK_INLINE static Type_t apply(const Expr& e, const FTag& f, const CTag&) {
    return LeafFunctor<Expr, FTag>::apply(e, f);
  }
};

template <class T, class C, class FTag, class CTag>
struct ForEach<ZAMExpr<T, C>, FTag, CTag> {
  typedef typename ForEach<T, FTag, CTag>::Type_t Type_t;
  ZAM_WALK_INLINE static Type_t apply(const ZAMExpr<T, C>& e, const FTag& f, const CTag& c) {
    return ForEach<T, FTag, CTag>::apply(e.expression(), f, c);
  }
};

template <class Op, class A, class FTag, class CTag>
struct ForEach<UnaryNode<Op, A>, FTag, CTag> {
  typedef ForEach<A, FTag, CTag> WalkA;
  typedef Combine1<typename WalkA::Type_t, Op, CTag> Comb;
  typedef typename Comb::Type_t Type_t;
  ZAM_WALK_INLINE static Type_t apply(const UnaryNode<Op, A>& e, const FTag& f, const CTag& c) {
    return Comb::combine(WalkA::apply(e.child(), f, c), e.operation(), c);
  }
};

template <class Op, class A, class B, class FTag, class CTag>
struct ForEach<BinaryNode<Op, A, B>, FTag, CTag> {
  typedef ForEach<A, FTag, CTag> WalkA;
  typedef ForEach<B, FTag, CTag> WalkB;
  typedef Combine2<typename WalkA::Type_t, typename WalkB::Type_t, Op, CTag> Comb;
  typedef typename Comb::Type_t Type_t;
  // The left operand is evaluated to completion before the right one.
  ZAM_WALK_INLINE static Type_t apply(const BinaryNode<Op, A, B>& e, const FTag& f, const CTag& c) {
    typename WalkA::Type_t a = WalkA::apply(e.left(), f, c);
    typename WalkB::Type_t b = WalkB::apply(e.right(), f, c);
    return Comb::combine(a, b, e.operation(), c);
  }
};

template <class Op, class A, class B, class C, class FTag, class CTag>
struct ForEach<TrinaryNode<Op, A, B, C>, FTag, CTag> {
  typedef ForEach<A, FTag, CTag> WalkA;
  typedef ForEach<B, FTag, CTag> WalkB;
  typedef ForEach<C, FTag, CTag> WalkC;
  typedef Combine3<typename WalkA::Type_t, typename WalkB::Type_t, typename WalkC::Type_t, Op, CTag>
      Comb;
  typedef typename Comb::Type_t Type_t;
  ZAM_WALK_INLINE static Type_t apply(const TrinaryNode<Op, A, B, C>& e, const FTag& f,
                                      const CTag& c) {
    typename WalkA::Type_t a = WalkA::apply(e.left(), f, c);
    typename WalkB::Type_t b = WalkB::apply(e.middle(), f, c);
    typename WalkC::Type_t d = WalkC::apply(e.right(), f, c);
    return Comb::combine(a, b, d, e.operation(), c);
  }
};

template <class Expr, class FTag, class CTag>
ZAM_WALK_INLINE typename ForEach<Expr, FTag, CTag>::Type_t forEach(const Expr& e, const FTag& f,
                                                                   const CTag& c) {
  return ForEach<Expr, FTag, CTag>::apply(e, f, c);
}

}  // namespace ZAM

#endif
