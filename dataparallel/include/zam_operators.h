// Operators on fields, one-value containers and expressions: each returns
// an expression tree (zam_expr.h) and computes nothing.
//
// Arithmetic (fields F, expressions E, plain numbers N on either side; a
// number takes the word type of the other operand's container):
//   a + b  OpAdd        a - b  OpSubtract    a * b  OpMultiply
//   a / b  OpDivide     a % b  OpMod         -a     OpUnaryMinus
// Comparisons, giving Boolean or LatticeBoolean:
//   == OpEQ   != OpNE   < OpLT   <= OpLE   > OpGT   >= OpGE
// Logic and bits: a && b OpAnd (both operands always evaluated), !a OpNot
//   (so !(fabs(x - y) <= tol) is true also where the difference is not a
//   number, unlike fabs(x - y) > tol), a & b
//   OpBitwiseAnd, a | b OpBitwiseOr, a << n OpLeftShift (a number n on the
//   right).
// Products with adjoints (decided by the top node of an expression operand):
//   adj(a) * b       one OpAdjMultiply node (OpIdentity(a), b)
//   a * adj(b)       one OpMultiplyAdj node (a, OpIdentity(b)); a may itself
//                    be a product
//   adj(a) * adj(b)  one OpAdjMultiplyAdj node (OpIdentity(a), OpIdentity(b))
//   each with the container of the product it replaces. A number times
//   adj(a) stays OpMultiply(number, FnAdjoint(a)).
// Products with gamma matrices, whatever the other operand is:
//   Gamma(n) * b  OpGammaTypeMultiply   a * Gamma(n)  OpMultiplyGammaType
//   GammaConst<4, n>() * b  OpGammaConstMultiply
//   with the other operand's container (adj(a) * Gamma(n) is
//   OpMultiplyGammaType(FnAdjoint(a), Gamma(n))).
// An operator exists for exactly the operands whose site types combine; any
// other combination does not compile.
#ifndef ZAM_OPERATORS_H
#define ZAM_OPERATORS_H

#include "zam_builders.h"

namespace ZAM {

// ---- Arithmetic
// ----------------------------------------------------------------------------------
ZAM_DEFINE_BINARY_BUILDER(operator+, OpAdd)
ZAM_DEFINE_BINARY_BUILDER(operator-, OpSubtract)
ZAM_DEFINE_BINARY_BUILDER(operator*, OpMultiply)
ZAM_DEFINE_BINARY_BUILDER(operator/, OpDivide)
ZAM_DEFINE_BINARY_BUILDER(operator%, OpMod)
ZAM_DEFINE_UNARY_BUILDER(operator-, OpUnaryMinus)

// ---- Comparisons
// -----------------------------------------------------------------------------------
ZAM_DEFINE_BINARY_BUILDER(operator==, OpEQ)
ZAM_DEFINE_BINARY_BUILDER(operator!=, OpNE)
ZAM_DEFINE_BINARY_BUILDER(operator<, OpLT)
ZAM_DEFINE_BINARY_BUILDER(operator<=, OpLE)
ZAM_DEFINE_BINARY_BUILDER(operator>, OpGT)
ZAM_DEFINE_BINARY_BUILDER(operator>=, OpGE)

// ---- Logic and bit operations
// ------------------------------------------------------------------------
ZAM_DEFINE_BINARY_BUILDER_FE(operator&&, OpAnd)
ZAM_DEFINE_UNARY_BUILDER(operator!, OpNot)
ZAM_DEFINE_BINARY_BUILDER_FE(operator&, OpBitwiseAnd)
ZAM_DEFINE_BINARY_BUILDER_RIGHT_NUMBER(operator&, OpBitwiseAnd)
ZAM_DEFINE_BINARY_BUILDER_FE(operator|, OpBitwiseOr)
ZAM_DEFINE_BINARY_BUILDER_RIGHT_NUMBER(operator|, OpBitwiseOr)
ZAM_DEFINE_BINARY_BUILDER_RIGHT_NUMBER(operator<<, OpLeftShift)

// ---- Products with adjoints
// ---------------------------------------------------------------------------
namespace detail {

template <class A>
using IdentityOf = UnaryNode<OpIdentity, A>;

// The container of the product that an adjoint product replaces.
template <class C1, class C2>
using ProductReturn = BinaryReturn<C1, C2, OpMultiply>;

}  // namespace detail

// adj(a') * b
template <class A1, class C1, class T2, class C2>
inline
    typename detail::RewriteBuild<BinaryNode<OpAdjMultiply, detail::IdentityOf<A1>, Reference<C2>>,
                                  detail::ProductReturn<C1, C2>>::Expression_t
    operator*(const ZAMExpr<UnaryNode<FnAdjoint, A1>, C1>& a, const ZAMType<T2, C2>& b) {
  typedef BinaryNode<OpAdjMultiply, detail::IdentityOf<A1>, Reference<C2>> Tree_t;
  return detail::RewriteBuild<Tree_t, detail::ProductReturn<C1, C2>>::make(
      Tree_t(detail::IdentityOf<A1>(a.expression().child()), Reference<C2>(b.derived())));
}
template <class A1, class C1, class T2, class C2>
inline typename detail::RewriteBuild<BinaryNode<OpAdjMultiply, detail::IdentityOf<A1>, T2>,
                                     detail::ProductReturn<C1, C2>>::Expression_t
operator*(const ZAMExpr<UnaryNode<FnAdjoint, A1>, C1>& a, const ZAMExpr<T2, C2>& b) {
  typedef BinaryNode<OpAdjMultiply, detail::IdentityOf<A1>, T2> Tree_t;
  return detail::RewriteBuild<Tree_t, detail::ProductReturn<C1, C2>>::make(
      Tree_t(detail::IdentityOf<A1>(a.expression().child()), b.expression()));
}

// a * adj(b')
template <class T1, class C1, class A2, class C2>
inline
    typename detail::RewriteBuild<BinaryNode<OpMultiplyAdj, Reference<C1>, detail::IdentityOf<A2>>,
                                  detail::ProductReturn<C1, C2>>::Expression_t
    operator*(const ZAMType<T1, C1>& a, const ZAMExpr<UnaryNode<FnAdjoint, A2>, C2>& b) {
  typedef BinaryNode<OpMultiplyAdj, Reference<C1>, detail::IdentityOf<A2>> Tree_t;
  return detail::RewriteBuild<Tree_t, detail::ProductReturn<C1, C2>>::make(
      Tree_t(Reference<C1>(a.derived()), detail::IdentityOf<A2>(b.expression().child())));
}
template <class T1, class C1, class A2, class C2>
inline typename detail::RewriteBuild<BinaryNode<OpMultiplyAdj, T1, detail::IdentityOf<A2>>,
                                     detail::ProductReturn<C1, C2>>::Expression_t
operator*(const ZAMExpr<T1, C1>& a, const ZAMExpr<UnaryNode<FnAdjoint, A2>, C2>& b) {
  typedef BinaryNode<OpMultiplyAdj, T1, detail::IdentityOf<A2>> Tree_t;
  return detail::RewriteBuild<Tree_t, detail::ProductReturn<C1, C2>>::make(
      Tree_t(a.expression(), detail::IdentityOf<A2>(b.expression().child())));
}

// adj(a') * adj(b')
template <class A1, class C1, class A2, class C2>
inline typename detail::RewriteBuild<
    BinaryNode<OpAdjMultiplyAdj, detail::IdentityOf<A1>, detail::IdentityOf<A2>>,
    detail::ProductReturn<C1, C2>>::Expression_t
operator*(const ZAMExpr<UnaryNode<FnAdjoint, A1>, C1>& a,
          const ZAMExpr<UnaryNode<FnAdjoint, A2>, C2>& b) {
  typedef BinaryNode<OpAdjMultiplyAdj, detail::IdentityOf<A1>, detail::IdentityOf<A2>> Tree_t;
  return detail::RewriteBuild<Tree_t, detail::ProductReturn<C1, C2>>::make(
      Tree_t(detail::IdentityOf<A1>(a.expression().child()),
             detail::IdentityOf<A2>(b.expression().child())));
}

// ---- Products with gamma matrices
// ---------------------------------------------------------------------
template <int N, class T2, class C2>
inline
    typename detail::BinaryBuild<OpGammaTypeMultiply, GammaType<N>, ZAMType<T2, C2>>::Expression_t
    operator*(const GammaType<N>& g, const ZAMType<T2, C2>& b) {
  return detail::BinaryBuild<OpGammaTypeMultiply, GammaType<N>, ZAMType<T2, C2>>::make(g, b);
}
template <int N, class T2, class C2>
inline
    typename detail::BinaryBuild<OpGammaTypeMultiply, GammaType<N>, ZAMExpr<T2, C2>>::Expression_t
    operator*(const GammaType<N>& g, const ZAMExpr<T2, C2>& b) {
  return detail::BinaryBuild<OpGammaTypeMultiply, GammaType<N>, ZAMExpr<T2, C2>>::make(g, b);
}
template <int N, class T1, class C1>
inline
    typename detail::BinaryBuild<OpMultiplyGammaType, ZAMType<T1, C1>, GammaType<N>>::Expression_t
    operator*(const ZAMType<T1, C1>& a, const GammaType<N>& g) {
  return detail::BinaryBuild<OpMultiplyGammaType, ZAMType<T1, C1>, GammaType<N>>::make(a, g);
}
template <int N, class T1, class C1>
inline
    typename detail::BinaryBuild<OpMultiplyGammaType, ZAMExpr<T1, C1>, GammaType<N>>::Expression_t
    operator*(const ZAMExpr<T1, C1>& a, const GammaType<N>& g) {
  return detail::BinaryBuild<OpMultiplyGammaType, ZAMExpr<T1, C1>, GammaType<N>>::make(a, g);
}
template <int N, int m, class T2, class C2>
inline typename detail::BinaryBuild<OpGammaConstMultiply, GammaConst<N, m>,
                                    ZAMType<T2, C2>>::Expression_t
operator*(const GammaConst<N, m>& g, const ZAMType<T2, C2>& b) {
  return detail::BinaryBuild<OpGammaConstMultiply, GammaConst<N, m>, ZAMType<T2, C2>>::make(g, b);
}
template <int N, int m, class T2, class C2>
inline typename detail::BinaryBuild<OpGammaConstMultiply, GammaConst<N, m>,
                                    ZAMExpr<T2, C2>>::Expression_t
operator*(const GammaConst<N, m>& g, const ZAMExpr<T2, C2>& b) {
  return detail::BinaryBuild<OpGammaConstMultiply, GammaConst<N, m>, ZAMExpr<T2, C2>>::make(g, b);
}

}  // namespace ZAM

#endif
