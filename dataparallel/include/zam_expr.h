// Expression trees of whole-lattice arithmetic: the node templates, the
// leaves, the wrapper ZAMExpr and the traits that build trees and name the
// container of their value.
//
// An operator or site function applied to fields computes nothing: it
// returns a ZAMExpr<Tree, C>, a small value holding a tree of nodes over
// leaves, whose container type C (an OLattice or OScalar of the result site
// type) exists only as a type. The tree is consumed within the statement
// that builds it (evaluate, a constructor, a reduction, a shift); it refers
// to its fields without owning them, so every referenced field, including a
// temporary returned by a shift or a reduction, must outlive that statement.
//
// Nodes (plain values, no virtual functions, no heap storage), members in
// this order:
//   UnaryNode<Op, A>          the tag, the child
//   BinaryNode<Op, A, B>      the tag, the left child, the right child
//   TrinaryNode<Op, A, B, C>  the tag, the left, middle and right children
// A child is a nested node (held by value) or a leaf. Each node is made from
// its children alone (the tag default-constructed) or from a tag carrying
// indices and the children; operation() and child()/left()/middle()/right()
// read them.
//
// Leaves:
//   Reference<C>   the address of a field or named one-value container C
//                  (never copied; the operand is read when the tree is
//                  walked);
//   OScalar<T>     a one-value container held by value (what a plain
//                  number becomes: SimpleScalar<W>::Type_t);
//   GammaType<4>   a gamma matrix chosen at run time, its number by value;
//   GammaConst<4, n>  a gamma matrix fixed in the type (gamma_5 is n = 15).
// A lattice field is never held by value inside a tree.
//
// Traits:
//   CreateLeaf<X>::Leaf_t, make(x): the leaf for an operand: a Reference for
//     a field or named one-value container (ZAMType), the tree of a ZAMExpr,
//     a copy of an OScalar passed as a container or of a gamma matrix.
//   MakeReturn<Tree, C>::Expression_t, make(tree): the ZAMExpr of a tree.
//   UnaryReturn / BinaryReturn / TrinaryReturn over containers: the
//     container rule. The result is an OLattice when any operand is one, an
//     OScalar otherwise; its site type is the site-level result of the tag
//     (zam_word.h). A gamma matrix's container is the gamma type itself and
//     the result takes the other operand's container. Where the site level
//     has no result the trait has no Type_t, so the builder that asks for it
//     drops out of overload resolution and the expression cannot be written.
//     The reduction tags (FnSum, FnSumMulti, FnNorm2, FnInnerProduct,
//     FnInnerProductReal) give a one-value container also for fields.
//
// PETE_identity(x): the expression form of a bare field or one-value
// container, an OpIdentity node over a Reference to x.
#ifndef ZAM_EXPR_H
#define ZAM_EXPR_H

#include <type_traits>

#include "zam_gamma.h"
#include "zam_optags.h"
#include "zam_outer.h"

namespace ZAM {

// ---- Leaves ------------------------------------------------------------------------------------
template <class T>
class Reference {
 public:
  explicit Reference(const T& r) : p_(&r) {}
  const T& reference() const { return *p_; }
  operator const T&() const { return *p_; }

 private:
  const T* p_;
};

// ---- Nodes -------------------------------------------------------------------------------------
template <class Op, class A>
class UnaryNode {
 public:
  typedef Op Op_t;
  typedef A Child_t;

  explicit UnaryNode(const A& a) : op_(), a_(a) {}
  UnaryNode(const Op& op, const A& a) : op_(op), a_(a) {}
  UnaryNode(const UnaryNode&) = default;
  ~UnaryNode() = default;

  const Op& operation() const { return op_; }
  const A& child() const { return a_; }

 private:
  Op op_;
  A a_;
};

template <class Op, class A, class B>
class BinaryNode {
 public:
  typedef Op Op_t;
  typedef A Left_t;
  typedef B Right_t;

  BinaryNode(const A& a, const B& b) : op_(), a_(a), b_(b) {}
  BinaryNode(const Op& op, const A& a, const B& b) : op_(op), a_(a), b_(b) {}
  BinaryNode(const BinaryNode&) = default;
  ~BinaryNode() = default;

  const Op& operation() const { return op_; }
  const A& left() const { return a_; }
  const B& right() const { return b_; }

 private:
  Op op_;
  A a_;
  B b_;
};

template <class Op, class A, class B, class C>
class TrinaryNode {
 public:
  typedef Op Op_t;
  typedef A Left_t;
  typedef B Middle_t;
  typedef C Right_t;

  TrinaryNode(const A& a, const B& b, const C& c) : op_(), a_(a), b_(b), c_(c) {}
  TrinaryNode(const Op& op, const A& a, const B& b, const C& c) : op_(op), a_(a), b_(b), c_(c) {}
  TrinaryNode(const TrinaryNode&) = default;
  ~TrinaryNode() = default;

  const Op& operation() const { return op_; }
  const A& left() const { return a_; }
  const B& middle() const { return b_; }
  const C& right() const { return c_; }

 private:
  Op op_;
  A a_;
  B b_;
  C c_;
};

// ---- The expression wrapper
// ----------------------------------------------------------------------
template <class T, class C>
class ZAMExpr {
 public:
  typedef T Expression_t;
  typedef C Container_t;

  explicit ZAMExpr(const T& t) : tree_(t) {}
  ZAMExpr(const ZAMExpr&) = default;

  const T& expression() const { return tree_; }

 private:
  T tree_;
};

// ---- CreateLeaf and MakeReturn
// -------------------------------------------------------------------
template <class X>
struct CreateLeaf {};

template <class T, class C>
struct CreateLeaf<ZAMType<T, C>> {
  typedef Reference<C> Leaf_t;
  static Leaf_t make(const ZAMType<T, C>& a) { return Leaf_t(a.derived()); }
};
template <class T>
struct CreateLeaf<OLattice<T>> {
  typedef Reference<OLattice<T>> Leaf_t;
  static Leaf_t make(const OLattice<T>& a) { return Leaf_t(a); }
};
template <class T, class C>
struct CreateLeaf<ZAMExpr<T, C>> {
  typedef T Leaf_t;
  static const Leaf_t& make(const ZAMExpr<T, C>& a) { return a.expression(); }
};
template <class T>
struct CreateLeaf<OScalar<T>> {
  typedef OScalar<T> Leaf_t;
  static const Leaf_t& make(const OScalar<T>& a) { return a; }
};
template <int N>
struct CreateLeaf<GammaType<N>> {
  typedef GammaType<N> Leaf_t;
  static const Leaf_t& make(const GammaType<N>& a) { return a; }
};
template <int N, int m>
struct CreateLeaf<GammaConst<N, m>> {
  typedef GammaConst<N, m> Leaf_t;
  static Leaf_t make(const GammaConst<N, m>& a) { return a; }
};

template <class T, class C>
struct MakeReturn {
  typedef ZAMExpr<T, C> Expression_t;
  static Expression_t make(const T& a) { return Expression_t(a); }
};

// ---- The container rule
// ------------------------------------------------------------------------------
namespace detail {

// What a container contributes to the rule: its kind (2 a field, 1 a
// one-value container, 0 a gamma matrix, which takes the other operand's
// container) and the site type that the site-level traits see.
template <class C>
struct OuterOf;
template <class T>
struct OuterOf<OLattice<T>> {
  static constexpr int kind = 2;
  typedef T Site_t;
};
template <class T>
struct OuterOf<OScalar<T>> {
  static constexpr int kind = 1;
  typedef T Site_t;
};
template <int N>
struct OuterOf<GammaType<N>> {
  static constexpr int kind = 0;
  typedef GammaType<N> Site_t;
};
template <int N, int m>
struct OuterOf<GammaConst<N, m>> {
  static constexpr int kind = 0;
  typedef GammaConst<N, m> Site_t;
};

template <int kind, class S>
struct ContainerFor {
  typedef OScalar<S> Type_t;
};
template <class S>
struct ContainerFor<2, S> {
  typedef OLattice<S> Type_t;
};

constexpr int maxKind(int a, int b) { return a > b ? a : b; }

template <class R, int kind, class = void>
struct WrapSite {};
template <class R, int kind>
struct WrapSite<R, kind, std::void_t<typename R::Type_t>> {
  typedef typename ContainerFor<kind, typename R::Type_t>::Type_t Type_t;
};

template <class C, class Op>
struct UnaryContainer : WrapSite<UnaryReturn<typename OuterOf<C>::Site_t, Op>, OuterOf<C>::kind> {};
template <class C1, class C2, class Op>
struct BinaryContainer
    : WrapSite<BinaryReturn<typename OuterOf<C1>::Site_t, typename OuterOf<C2>::Site_t, Op>,
               maxKind(OuterOf<C1>::kind, OuterOf<C2>::kind)> {};
template <class C1, class C2, class C3, class Op>
struct TrinaryContainer
    : WrapSite<TrinaryReturn<typename OuterOf<C1>::Site_t, typename OuterOf<C2>::Site_t,
                             typename OuterOf<C3>::Site_t, Op>,
               maxKind(maxKind(OuterOf<C1>::kind, OuterOf<C2>::kind), OuterOf<C3>::kind)> {};

// A reduction: the site-level result in a one-value container.
template <class C, class Op>
struct ReductionContainer : WrapSite<UnaryReturn<typename OuterOf<C>::Site_t, Op>, 1> {};
template <class C1, class C2, class Op>
struct BinaryReductionContainer
    : WrapSite<BinaryReturn<typename OuterOf<C1>::Site_t, typename OuterOf<C2>::Site_t, Op>, 1> {};

}  // namespace detail

template <class T, class Op>
struct UnaryReturn<OLattice<T>, Op> : detail::UnaryContainer<OLattice<T>, Op> {};
template <class T, class Op>
struct UnaryReturn<OScalar<T>, Op> : detail::UnaryContainer<OScalar<T>, Op> {};

#define ZAM_REDUCTION_RETURN(TAG)                                                         \
  template <class T>                                                                      \
  struct UnaryReturn<OLattice<T>, TAG> : detail::ReductionContainer<OLattice<T>, TAG> {}; \
  template <class T>                                                                      \
  struct UnaryReturn<OScalar<T>, TAG> : detail::ReductionContainer<OScalar<T>, TAG> {};
ZAM_REDUCTION_RETURN(FnSum)
ZAM_REDUCTION_RETURN(FnSumMulti)
ZAM_REDUCTION_RETURN(FnNorm2)
#undef ZAM_REDUCTION_RETURN

#define ZAM_CONTAINER_BINARY(C1, C2)      \
  template <class T1, class T2, class Op> \
  struct BinaryReturn<C1<T1>, C2<T2>, Op> : detail::BinaryContainer<C1<T1>, C2<T2>, Op> {};
ZAM_CONTAINER_BINARY(OLattice, OLattice)
ZAM_CONTAINER_BINARY(OLattice, OScalar)
ZAM_CONTAINER_BINARY(OScalar, OLattice)
ZAM_CONTAINER_BINARY(OScalar, OScalar)
#undef ZAM_CONTAINER_BINARY

#define ZAM_REDUCTION_BINARY(C1, C2, TAG)  \
  template <class T1, class T2>            \
  struct BinaryReturn<C1<T1>, C2<T2>, TAG> \
      : detail::BinaryReductionContainer<C1<T1>, C2<T2>, TAG> {};
ZAM_REDUCTION_BINARY(OLattice, OLattice, FnInnerProduct)
ZAM_REDUCTION_BINARY(OLattice, OLattice, FnInnerProductReal)
ZAM_REDUCTION_BINARY(OScalar, OScalar, FnInnerProduct)
ZAM_REDUCTION_BINARY(OScalar, OScalar, FnInnerProductReal)
#undef ZAM_REDUCTION_BINARY

template <int N, class T, class Op>
struct BinaryReturn<GammaType<N>, OLattice<T>, Op>
    : detail::BinaryContainer<GammaType<N>, OLattice<T>, Op> {};
template <int N, class T, class Op>
struct BinaryReturn<GammaType<N>, OScalar<T>, Op>
    : detail::BinaryContainer<GammaType<N>, OScalar<T>, Op> {};
template <int N, class T, class Op>
struct BinaryReturn<OLattice<T>, GammaType<N>, Op>
    : detail::BinaryContainer<OLattice<T>, GammaType<N>, Op> {};
template <int N, class T, class Op>
struct BinaryReturn<OScalar<T>, GammaType<N>, Op>
    : detail::BinaryContainer<OScalar<T>, GammaType<N>, Op> {};
template <int N, int m, class T, class Op>
struct BinaryReturn<GammaConst<N, m>, OLattice<T>, Op>
    : detail::BinaryContainer<GammaConst<N, m>, OLattice<T>, Op> {};
template <int N, int m, class T, class Op>
struct BinaryReturn<GammaConst<N, m>, OScalar<T>, Op>
    : detail::BinaryContainer<GammaConst<N, m>, OScalar<T>, Op> {};

#define ZAM_CONTAINER_TRINARY(C1, C2, C3)           \
  template <class T1, class T2, class T3, class Op> \
  struct TrinaryReturn<C1<T1>, C2<T2>, C3<T3>, Op>  \
      : detail::TrinaryContainer<C1<T1>, C2<T2>, C3<T3>, Op> {};
ZAM_CONTAINER_TRINARY(OLattice, OLattice, OLattice)
ZAM_CONTAINER_TRINARY(OLattice, OLattice, OScalar)
ZAM_CONTAINER_TRINARY(OLattice, OScalar, OLattice)
ZAM_CONTAINER_TRINARY(OLattice, OScalar, OScalar)
ZAM_CONTAINER_TRINARY(OScalar, OLattice, OLattice)
ZAM_CONTAINER_TRINARY(OScalar, OLattice, OScalar)
ZAM_CONTAINER_TRINARY(OScalar, OScalar, OLattice)
ZAM_CONTAINER_TRINARY(OScalar, OScalar, OScalar)
#undef ZAM_CONTAINER_TRINARY

// ---- The bare operand as an expression
// -----------------------------------------------------------
template <class T, class C>
inline ZAMExpr<UnaryNode<OpIdentity, Reference<C>>, C> PETE_identity(const ZAMType<T, C>& x) {
  return ZAMExpr<UnaryNode<OpIdentity, Reference<C>>, C>(
      UnaryNode<OpIdentity, Reference<C>>(Reference<C>(x.derived())));
}

}  // namespace ZAM

#endif
