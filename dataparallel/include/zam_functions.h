// Site functions applied to fields, one-value containers and expressions:
// each returns an expression tree (zam_expr.h) and computes nothing; the
// value at a site is the site function of the same name (zam_types.h).
//
//   adj FnAdjoint, conj FnConjugate, transpose FnTranspose, transposeSpin
//   FnTransposeSpin, real FnReal, imag FnImag, cmplx(re, im) FnCmplx,
//   timesI FnTimesI, timesMinusI FnTimesMinusI;
//   trace FnTrace, traceColor FnTraceColor, traceSpin FnTraceSpin;
//   traceMultiply(a, b) FnTraceMultiply (the same node as trace(a * b));
//   localNorm2 FnLocalNorm2, localInnerProduct FnLocalInnerProduct,
//   localInnerProductReal FnLocalInnerProductReal, outerProduct
//   FnOuterProduct;
//   sqrt FnSqrt, cos FnCos, sin FnSin, exp FnExp, fabs FnFabs, floor
//   FnFloor, acos FnArcCos, atan2 FnArcTan2, pow(a, n) FnPow;
//   where(c, a, b) FnWhere: a where c is true (a number c: non-zero), else
//     b; every operand evaluated at every site; c, a and b each a field,
//     expression or plain number;
//   peekColor(x, row) FnPeekColorVector, peekColor(x, row, col)
//   FnPeekColorMatrix, peekSpin(x, row) FnPeekSpinVector, peekSpin(x, row,
//   col) FnPeekSpinMatrix: the tag carries the indices;
//   colorContract(a, b, c) FnColorContract, quarkContract12/13/14/24
//   FnQuarkContract12/13/14/24, chiralProjectPlus/Minus
//   FnChiralProjectPlus/Minus.
// Numbers (cmplx, atan2, pow) take the word type of the other operand.
//
// Rewrites, decided by the top node of an expression operand, each with the
// container of the expression it replaces:
//   trace(OpAdjMultiply(p, q))       -> FnLocalInnerProduct(p, q)
//   trace(OpMultiply(x, y))          -> FnTraceMultiply(x, y)
//   traceColor(OpMultiply(x, y))     -> FnTraceColorMultiply(x, y)
//   traceSpin(OpMultiply(x, y))      -> FnTraceSpinMultiply(x, y)
//   traceSpin(FnOuterProduct(a, b))  -> FnTraceSpinOuterProduct(a, b)
//   real(FnTrace(x))                 -> FnRealTrace(x)
//   real(FnLocalInnerProduct(p, q))  -> FnLocalInnerProductReal(p, q)
// Nothing else is rewritten: trace(a * adj(b)), real(trace(a * b)) and
// traceColor(adj(a) * b) keep the general node.
//
// A site selection with branches of different site types (a complex and a
// real number, say) yields the type of their sum, the other branch assigned
// into it: where(c, z, 1) on a complex z gives 1 + 0i where c is false.
#ifndef ZAM_FUNCTIONS_H
#define ZAM_FUNCTIONS_H

#include <type_traits>

#include "zam_builders.h"

namespace ZAM {

// ---- Adjoints, transposes, complex parts ------------------------------------------------------
ZAM_DEFINE_UNARY_BUILDER(adj, FnAdjoint)
ZAM_DEFINE_UNARY_BUILDER(conj, FnConjugate)
ZAM_DEFINE_UNARY_BUILDER(transpose, FnTranspose)
ZAM_DEFINE_UNARY_BUILDER(transposeSpin, FnTransposeSpin)
ZAM_DEFINE_UNARY_BUILDER(real, FnReal)
ZAM_DEFINE_UNARY_BUILDER(imag, FnImag)
ZAM_DEFINE_BINARY_BUILDER(cmplx, FnCmplx)
ZAM_DEFINE_UNARY_BUILDER(timesI, FnTimesI)
ZAM_DEFINE_UNARY_BUILDER(timesMinusI, FnTimesMinusI)

// ---- Traces -----------------------------------------------------------------------------------
ZAM_DEFINE_UNARY_BUILDER(trace, FnTrace)
ZAM_DEFINE_UNARY_BUILDER(traceColor, FnTraceColor)
ZAM_DEFINE_UNARY_BUILDER(traceSpin, FnTraceSpin)
ZAM_DEFINE_BINARY_BUILDER_FE(traceMultiply, FnTraceMultiply)

// ---- Norms, inner and outer products ----------------------------------------------------------
ZAM_DEFINE_UNARY_BUILDER(localNorm2, FnLocalNorm2)
ZAM_DEFINE_BINARY_BUILDER_FE(localInnerProduct, FnLocalInnerProduct)
ZAM_DEFINE_BINARY_BUILDER_FE(localInnerProductReal, FnLocalInnerProductReal)
ZAM_DEFINE_BINARY_BUILDER_FE(outerProduct, FnOuterProduct)

// ---- Mathematical functions -------------------------------------------------------------------
ZAM_DEFINE_UNARY_BUILDER(sqrt, FnSqrt)
ZAM_DEFINE_UNARY_BUILDER(cos, FnCos)
ZAM_DEFINE_UNARY_BUILDER(sin, FnSin)
ZAM_DEFINE_UNARY_BUILDER(exp, FnExp)
ZAM_DEFINE_UNARY_BUILDER(fabs, FnFabs)
ZAM_DEFINE_UNARY_BUILDER(floor, FnFloor)
ZAM_DEFINE_UNARY_BUILDER(acos, FnArcCos)
ZAM_DEFINE_BINARY_BUILDER(atan2, FnArcTan2)
ZAM_DEFINE_BINARY_BUILDER(pow, FnPow)

// ---- Contractions and chiral projections ------------------------------------------------------
ZAM_DEFINE_BINARY_BUILDER_FE(quarkContract12, FnQuarkContract12)
ZAM_DEFINE_BINARY_BUILDER_FE(quarkContract13, FnQuarkContract13)
ZAM_DEFINE_BINARY_BUILDER_FE(quarkContract14, FnQuarkContract14)
ZAM_DEFINE_BINARY_BUILDER_FE(quarkContract24, FnQuarkContract24)
ZAM_DEFINE_UNARY_BUILDER(chiralProjectPlus, FnChiralProjectPlus)
ZAM_DEFINE_UNARY_BUILDER(chiralProjectMinus, FnChiralProjectMinus)

template <class A, class B, class C,
          std::enable_if_t<detail::Operand<A>::value && detail::Operand<B>::value &&
                               detail::Operand<C>::value,
                           int> = 0>
inline typename detail::TrinaryBuild<FnColorContract, typename detail::Operand<A>::Kind_t,
                                     typename detail::Operand<B>::Kind_t,
                                     typename detail::Operand<C>::Kind_t>::Expression_t
colorContract(const A& a, const B& b, const C& c) {
  return detail::TrinaryBuild<
      FnColorContract, typename detail::Operand<A>::Kind_t, typename detail::Operand<B>::Kind_t,
      typename detail::Operand<C>::Kind_t>::make(detail::Operand<A>::wrap(a),
                                                 detail::Operand<B>::wrap(b),
                                                 detail::Operand<C>::wrap(c));
}

// ---- Selection --------------------------------------------------------------------------------
// The condition, if a plain number, keeps its own type; a number in a branch takes the other
// branch's word type.
template <class C, class A, class B,
          std::enable_if_t<(detail::Operand<C>::value || detail::Operand<A>::value ||
                            detail::Operand<B>::value) &&
                               detail::isOperandOrNumber<C>() && detail::isOperandOrNumber<A>() &&
                               detail::isOperandOrNumber<B>(),
                           int> = 0>
inline typename detail::TrinaryBuild<FnWhere, typename detail::ArgOf<C, void>::Kind_t,
                                     typename detail::ArgOf<A, B>::Kind_t,
                                     typename detail::ArgOf<B, A>::Kind_t>::Expression_t
where(const C& c, const A& a, const B& b) {
  return detail::TrinaryBuild<
      FnWhere, typename detail::ArgOf<C, void>::Kind_t, typename detail::ArgOf<A, B>::Kind_t,
      typename detail::ArgOf<B, A>::Kind_t>::make(detail::ArgOf<C, void>::wrap(c),
                                                  detail::ArgOf<A, B>::wrap(a),
                                                  detail::ArgOf<B, A>::wrap(b));
}

// Site selection between branches of different site types.
template <class W, class T1, class T2, std::enable_if_t<!std::is_same<T1, T2>::value, int> = 0>
inline detail::AddT<T1, T2> where(const PScalar<PScalar<RScalar<W>>>& c, const T1& a, const T2& b) {
  detail::AddT<T1, T2> r;
  if (toBool(c))
    r = a;
  else
    r = b;
  return r;
}

// ---- Component access -------------------------------------------------------------------------
// FN(x, row) and FN(x, row, col) of a field or expression x: the unary node
// whose tag (VECTOR_TAG or MATRIX_TAG) carries the indices.
#define ZAM_DEFINE_PEEK(FN, VECTOR_TAG, MATRIX_TAG, KIND)                                   \
  template <class T1, class C1>                                                             \
  inline typename detail::UnaryBuild<VECTOR_TAG, KIND<T1, C1>>::Expression_t FN(            \
      const KIND<T1, C1>& x, int row) {                                                     \
    return detail::UnaryBuild<VECTOR_TAG, KIND<T1, C1>>::make(VECTOR_TAG(row), x);          \
  }                                                                                         \
  template <class T1, class C1>                                                             \
  inline typename detail::UnaryBuild<MATRIX_TAG, KIND<T1, C1>>::Expression_t FN(            \
      const KIND<T1, C1>& x, int row, int col) {                                            \
    return detail::UnaryBuild<MATRIX_TAG, KIND<T1, C1>>::make(MATRIX_TAG(row, col), x);     \
  }
ZAM_DEFINE_PEEK(peekColor, FnPeekColorVector, FnPeekColorMatrix, ZAMType)
ZAM_DEFINE_PEEK(peekColor, FnPeekColorVector, FnPeekColorMatrix, ZAMExpr)
ZAM_DEFINE_PEEK(peekSpin, FnPeekSpinVector, FnPeekSpinMatrix, ZAMType)
ZAM_DEFINE_PEEK(peekSpin, FnPeekSpinVector, FnPeekSpinMatrix, ZAMExpr)
#undef ZAM_DEFINE_PEEK

// ---- Rewrites ---------------------------------------------------------------------------------
#define ZAM_DEFINE_PRODUCT_REWRITE(FN, FROM, TO, RESULT_TAG)                     \
  template <class A, class B, class C>                                           \
  inline typename detail::RewriteBuild<BinaryNode<TO, A, B>,                     \
                                       UnaryReturn<C, RESULT_TAG>>::Expression_t \
  FN(const ZAMExpr<BinaryNode<FROM, A, B>, C>& e) {                              \
    typedef BinaryNode<TO, A, B> Tree_t;                                         \
    return detail::RewriteBuild<Tree_t, UnaryReturn<C, RESULT_TAG>>::make(       \
        Tree_t(e.expression().left(), e.expression().right()));                  \
  }
// trace(adj(p') * q): the local inner product; the left child keeps its
// OpIdentity wrapper.
ZAM_DEFINE_PRODUCT_REWRITE(trace, OpAdjMultiply, FnLocalInnerProduct, FnTrace)
ZAM_DEFINE_PRODUCT_REWRITE(trace, OpMultiply, FnTraceMultiply, FnTrace)
ZAM_DEFINE_PRODUCT_REWRITE(traceColor, OpMultiply, FnTraceColorMultiply, FnTraceColor)
ZAM_DEFINE_PRODUCT_REWRITE(traceSpin, OpMultiply, FnTraceSpinMultiply, FnTraceSpin)
ZAM_DEFINE_PRODUCT_REWRITE(traceSpin, FnOuterProduct, FnTraceSpinOuterProduct, FnTraceSpin)
ZAM_DEFINE_PRODUCT_REWRITE(real, FnLocalInnerProduct, FnLocalInnerProductReal, FnReal)
#undef ZAM_DEFINE_PRODUCT_REWRITE

// real(trace(x'))
template <class A, class C>
inline
    typename detail::RewriteBuild<UnaryNode<FnRealTrace, A>, UnaryReturn<C, FnReal>>::Expression_t
    real(const ZAMExpr<UnaryNode<FnTrace, A>, C>& e) {
  typedef UnaryNode<FnRealTrace, A> Tree_t;
  return detail::RewriteBuild<Tree_t, UnaryReturn<C, FnReal>>::make(Tree_t(e.expression().child()));
}

}  // namespace ZAM

#endif
