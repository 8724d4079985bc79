// The pattern every builder of an operator or site function follows, and
// the macros that stamp out its overload families (zam_operators.h,
// zam_functions.h).
//
// A builder turns each operand into a leaf (CreateLeaf): a field or named
// one-value container (passed as its ZAMType) into a Reference, an
// expression into a copy of its tree, a plain number into a one-value
// container of the word type of the other operand's container (so 2 * psi
// holds 2.0, x % 2 on a LatticeInteger holds the int 2), a gamma matrix
// into a copy. It puts the tag (default-constructed, or carrying indices)
// and the leaves into a node, in operand order, and returns the ZAMExpr of
// the node with the result container of the container rule (zam_expr.h).
// No arithmetic, no allocation, no virtual call.
//
// UnaryBuild<Op, A>, BinaryBuild<Op, A, B>, TrinaryBuild<Op, A, B, C>: A, B,
// C are the operand kinds: ZAMType<T, C> (a field or named one-value
// container), ZAMExpr<T, C>, OScalar<T> (a plain number already made a
// one-value container), GammaType<N> or GammaConst<N, n>. Each has
// Expression_t and make() exactly when the container rule gives a result,
// so a builder whose return type names it drops out of overload resolution
// for operands that the site types do not combine.
#ifndef ZAM_BUILDERS_H
#define ZAM_BUILDERS_H

#include <type_traits>

#include "zam_expr.h"

namespace ZAM {
namespace detail {

// The container an operand kind contributes to the container rule.
template <class X>
struct OperandContainer {};
template <class T, class C>
struct OperandContainer<ZAMType<T, C>> {
  typedef C Type_t;
};
template <class T, class C>
struct OperandContainer<ZAMExpr<T, C>> {
  typedef C Type_t;
};
template <class T>
struct OperandContainer<OScalar<T>> {
  typedef OScalar<T> Type_t;
};
template <int N>
struct OperandContainer<GammaType<N>> {
  typedef GammaType<N> Type_t;
};
template <int N, int m>
struct OperandContainer<GammaConst<N, m>> {
  typedef GammaConst<N, m> Type_t;
};

template <class X>
using ContainerOf = typename OperandContainer<X>::Type_t;
template <class X>
using LeafOf = typename CreateLeaf<X>::Leaf_t;

// The one-value container that a plain number beside an operand of
// container C becomes.
template <class C>
using NumberOf = typename SimpleScalar<typename WordType<C>::Type_t>::Type_t;

template <class Op, class A, class = void>
struct UnaryBuild {};
template <class Op, class A>
struct UnaryBuild<Op, A, std::void_t<typename UnaryReturn<ContainerOf<A>, Op>::Type_t>> {
  typedef UnaryNode<Op, LeafOf<A>> Tree_t;
  typedef typename UnaryReturn<ContainerOf<A>, Op>::Type_t Container_t;
  typedef typename MakeReturn<Tree_t, Container_t>::Expression_t Expression_t;
  static Expression_t make(const A& a) {
    return MakeReturn<Tree_t, Container_t>::make(Tree_t(CreateLeaf<A>::make(a)));
  }
  static Expression_t make(const Op& op, const A& a) {
    return MakeReturn<Tree_t, Container_t>::make(Tree_t(op, CreateLeaf<A>::make(a)));
  }
};

template <class Op, class A, class B, class = void>
struct BinaryBuild {};
template <class Op, class A, class B>
struct BinaryBuild<Op, A, B,
                   std::void_t<typename BinaryReturn<ContainerOf<A>, ContainerOf<B>, Op>::Type_t>> {
  typedef BinaryNode<Op, LeafOf<A>, LeafOf<B>> Tree_t;
  typedef typename BinaryReturn<ContainerOf<A>, ContainerOf<B>, Op>::Type_t Container_t;
  typedef typename MakeReturn<Tree_t, Container_t>::Expression_t Expression_t;
  static Expression_t make(const A& a, const B& b) {
    return MakeReturn<Tree_t, Container_t>::make(
        Tree_t(CreateLeaf<A>::make(a), CreateLeaf<B>::make(b)));
  }
};

template <class Op, class A, class B, class C, class = void>
struct TrinaryBuild {};
template <class Op, class A, class B, class C>
struct TrinaryBuild<Op, A, B, C,
                    std::void_t<typename TrinaryReturn<ContainerOf<A>, ContainerOf<B>,
                                                       ContainerOf<C>, Op>::Type_t>> {
  typedef TrinaryNode<Op, LeafOf<A>, LeafOf<B>, LeafOf<C>> Tree_t;
  typedef typename TrinaryReturn<ContainerOf<A>, ContainerOf<B>, ContainerOf<C>, Op>::Type_t
      Container_t;
  typedef typename MakeReturn<Tree_t, Container_t>::Expression_t Expression_t;
  static Expression_t make(const A& a, const B& b, const C& c) {
    return MakeReturn<Tree_t, Container_t>::make(
        Tree_t(CreateLeaf<A>::make(a), CreateLeaf<B>::make(b), CreateLeaf<C>::make(c)));
  }
};

// A rewritten node: the tree is given whole, the container is the one of
// the expression it replaces.
template <class Tree, class R, class = void>
struct RewriteBuild {};
template <class Tree, class R>
struct RewriteBuild<Tree, R, std::void_t<typename R::Type_t>> {
  typedef typename MakeReturn<Tree, typename R::Type_t>::Expression_t Expression_t;
  static Expression_t make(const Tree& t) { return MakeReturn<Tree, typename R::Type_t>::make(t); }
};

// Operands of the builders written as one template over deduced argument
// types (where, colorContract): a field, a one-value container or an
// expression.
template <class X>
struct Operand {
  static constexpr bool value = false;
};
template <class T>
struct Operand<OLattice<T>> {
  static constexpr bool value = true;
  typedef ZAMType<T, OLattice<T>> Kind_t;
  typedef OLattice<T> Container_t;
  static const Kind_t& wrap(const OLattice<T>& x) { return x; }
};
template <class T>
struct Operand<OScalar<T>> {
  static constexpr bool value = true;
  typedef ZAMType<T, OScalar<T>> Kind_t;
  typedef OScalar<T> Container_t;
  static const Kind_t& wrap(const OScalar<T>& x) { return x; }
};
template <class T, class C>
struct Operand<ZAMExpr<T, C>> {
  static constexpr bool value = true;
  typedef ZAMExpr<T, C> Kind_t;
  typedef C Container_t;
  static const Kind_t& wrap(const ZAMExpr<T, C>& x) { return x; }
};

template <class X>
constexpr bool isOperandOrNumber() {
  return Operand<X>::value || std::is_arithmetic<X>::value;
}

// One argument of such a builder: an operand as it is; a plain number beside
// an operand takes that operand's word type, and otherwise its own.
template <class X, class Other, bool = Operand<X>::value, bool = Operand<Other>::value>
struct ArgOf {
  typedef typename Operand<X>::Kind_t Kind_t;
  static const Kind_t& wrap(const X& x) { return Operand<X>::wrap(x); }
};
template <class X, class Other>
struct ArgOf<X, Other, false, true> {
  typedef typename WordType<typename Operand<Other>::Container_t>::Type_t W;
  typedef typename SimpleScalar<W>::Type_t Kind_t;
  static Kind_t wrap(const X& x) { return Kind_t(static_cast<W>(x)); }
};
template <class X, class Other>
struct ArgOf<X, Other, false, false> {
  typedef typename SimpleScalar<X>::Type_t Kind_t;
  static Kind_t wrap(const X& x) { return Kind_t(x); }
};

}  // namespace detail
}  // namespace ZAM

// ---- Overload families
// ----------------------------------------------------------------------------- One operand: a
// field or one-value container, or an expression.
#define ZAM_DEFINE_UNARY_BUILDER(FN, TAG)                                                  \
  template <class T1, class C1>                                                            \
  inline typename ::ZAM::detail::UnaryBuild<TAG, ::ZAM::ZAMType<T1, C1>>::Expression_t FN( \
      const ::ZAM::ZAMType<T1, C1>& a) {                                                   \
    return ::ZAM::detail::UnaryBuild<TAG, ::ZAM::ZAMType<T1, C1>>::make(a);                \
  }                                                                                        \
  template <class T1, class C1>                                                            \
  inline typename ::ZAM::detail::UnaryBuild<TAG, ::ZAM::ZAMExpr<T1, C1>>::Expression_t FN( \
      const ::ZAM::ZAMExpr<T1, C1>& a) {                                                   \
    return ::ZAM::detail::UnaryBuild<TAG, ::ZAM::ZAMExpr<T1, C1>>::make(a);                \
  }

// Two operands, each a field, one-value container or expression.
#define ZAM_DEFINE_BINARY_BUILDER_FE(FN, TAG)                                                     \
  template <class T1, class C1, class T2, class C2>                                               \
  inline typename ::ZAM::detail::BinaryBuild<TAG, ::ZAM::ZAMType<T1, C1>,                         \
                                             ::ZAM::ZAMType<T2, C2>>::Expression_t                \
  FN(const ::ZAM::ZAMType<T1, C1>& a, const ::ZAM::ZAMType<T2, C2>& b) {                          \
    return ::ZAM::detail::BinaryBuild<TAG, ::ZAM::ZAMType<T1, C1>, ::ZAM::ZAMType<T2, C2>>::make( \
        a, b);                                                                                    \
  }                                                                                               \
  template <class T1, class C1, class T2, class C2>                                               \
  inline typename ::ZAM::detail::BinaryBuild<TAG, ::ZAM::ZAMType<T1, C1>,                         \
                                             ::ZAM::ZAMExpr<T2, C2>>::Expression_t                \
  FN(const ::ZAM::ZAMType<T1, C1>& a, const ::ZAM::ZAMExpr<T2, C2>& b) {                          \
    return ::ZAM::detail::BinaryBuild<TAG, ::ZAM::ZAMType<T1, C1>, ::ZAM::ZAMExpr<T2, C2>>::make( \
        a, b);                                                                                    \
  }                                                                                               \
  template <class T1, class C1, class T2, class C2>                                               \
  inline typename ::ZAM::detail::BinaryBuild<TAG, ::ZAM::ZAMExpr<T1, C1>,                         \
                                             ::ZAM::ZAMType<T2, C2>>::Expression_t                \
  FN(const ::ZAM::ZAMExpr<T1, C1>& a, const ::ZAM::ZAMType<T2, C2>& b) {                          \
    return ::ZAM::detail::BinaryBuild<TAG, ::ZAM::ZAMExpr<T1, C1>, ::ZAM::ZAMType<T2, C2>>::make( \
        a, b);                                                                                    \
  }                                                                                               \
  template <class T1, class C1, class T2, class C2>                                               \
  inline typename ::ZAM::detail::BinaryBuild<TAG, ::ZAM::ZAMExpr<T1, C1>,                         \
                                             ::ZAM::ZAMExpr<T2, C2>>::Expression_t                \
  FN(const ::ZAM::ZAMExpr<T1, C1>& a, const ::ZAM::ZAMExpr<T2, C2>& b) {                          \
    return ::ZAM::detail::BinaryBuild<TAG, ::ZAM::ZAMExpr<T1, C1>, ::ZAM::ZAMExpr<T2, C2>>::make( \
        a, b);                                                                                    \
  }

// A plain number on the right of a field, one-value container or expression.
#define ZAM_DEFINE_BINARY_BUILDER_RIGHT_NUMBER(FN, TAG)                                           \
  template <class T1, class C1>                                                                   \
  inline typename ::ZAM::detail::BinaryBuild<TAG, ::ZAM::ZAMType<T1, C1>,                         \
                                             ::ZAM::detail::NumberOf<C1>>::Expression_t           \
  FN(const ::ZAM::ZAMType<T1, C1>& a, const typename ::ZAM::WordType<C1>::Type_t& b) {            \
    return ::ZAM::detail::BinaryBuild<TAG, ::ZAM::ZAMType<T1, C1>, ::ZAM::detail::NumberOf<C1>>:: \
        make(a, ::ZAM::detail::NumberOf<C1>(b));                                                  \
  }                                                                                               \
  template <class T1, class C1>                                                                   \
  inline typename ::ZAM::detail::BinaryBuild<TAG, ::ZAM::ZAMExpr<T1, C1>,                         \
                                             ::ZAM::detail::NumberOf<C1>>::Expression_t           \
  FN(const ::ZAM::ZAMExpr<T1, C1>& a, const typename ::ZAM::WordType<C1>::Type_t& b) {            \
    return ::ZAM::detail::BinaryBuild<TAG, ::ZAM::ZAMExpr<T1, C1>, ::ZAM::detail::NumberOf<C1>>:: \
        make(a, ::ZAM::detail::NumberOf<C1>(b));                                                  \
  }

// A plain number on the left.
#define ZAM_DEFINE_BINARY_BUILDER_LEFT_NUMBER(FN, TAG)                                            \
  template <class T2, class C2>                                                                   \
  inline typename ::ZAM::detail::BinaryBuild<TAG, ::ZAM::detail::NumberOf<C2>,                    \
                                             ::ZAM::ZAMType<T2, C2>>::Expression_t                \
  FN(const typename ::ZAM::WordType<C2>::Type_t& a, const ::ZAM::ZAMType<T2, C2>& b) {            \
    return ::ZAM::detail::BinaryBuild<TAG, ::ZAM::detail::NumberOf<C2>, ::ZAM::ZAMType<T2, C2>>:: \
        make(::ZAM::detail::NumberOf<C2>(a), b);                                                  \
  }                                                                                               \
  template <class T2, class C2>                                                                   \
  inline typename ::ZAM::detail::BinaryBuild<TAG, ::ZAM::detail::NumberOf<C2>,                    \
                                             ::ZAM::ZAMExpr<T2, C2>>::Expression_t                \
  FN(const typename ::ZAM::WordType<C2>::Type_t& a, const ::ZAM::ZAMExpr<T2, C2>& b) {            \
    return ::ZAM::detail::BinaryBuild<TAG, ::ZAM::detail::NumberOf<C2>, ::ZAM::ZAMExpr<T2, C2>>:: \
        make(::ZAM::detail::NumberOf<C2>(a), b);                                                  \
  }

// Every combination: fields, expressions and numbers on either side.
#define ZAM_DEFINE_BINARY_BUILDER(FN, TAG)        \
  ZAM_DEFINE_BINARY_BUILDER_FE(FN, TAG)           \
  ZAM_DEFINE_BINARY_BUILDER_RIGHT_NUMBER(FN, TAG) \
  ZAM_DEFINE_BINARY_BUILDER_LEFT_NUMBER(FN, TAG)

#endif
