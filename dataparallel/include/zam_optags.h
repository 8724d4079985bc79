// Operation tags of whole-lattice expressions, with what each computes at
// one site.
//
// A tag is a small value type; most carry nothing, the peek and poke tags
// carry their component indices (row, then column). Applied to site values,
// a tag calls the site function of its operation:
//  - node tags: op(a), op(a, b) or op(a, b, c) returns a new site value
//    (e.g. OpMultiply()(a, b) is a * b, FnTrace()(a) is trace(a),
//    FnPeekSpinVector(s)(x) is peekSpin(x, s));
//  - assignment tags: op(d, v) stores v into the destination site d
//    (OpAssign d = v, OpAddAssign d += v, ..., the poke tags write one
//    component of d);
//  - result-type tags of the reductions (FnSum, FnSumMulti, FnNorm2,
//    FnInnerProduct, FnInnerProductReal) and of site functions
//    (FnQuarkContractXX, FnSeedToFloat): they give the site type of a
//    per-site contribution.
// Each tag's call operator exists exactly for the operand site types that
// have the operation, so UnaryReturn / BinaryReturn / TrinaryReturn
// (zam_word.h) of a tag give its result site type, and no Type_t where the
// operation is not defined.
#ifndef ZAM_OPTAGS_H
#define ZAM_OPTAGS_H

#include "zam_word.h"

namespace ZAM {

#define ZAM_UNARY_TAG(TAG, EXPR)                                     \
  struct TAG {                                                       \
    template <class A>                                               \
    auto operator()(const A& a) const -> decltype(EXPR) {            \
      return EXPR;                                                   \
    }                                                                \
  };
#define ZAM_BINARY_TAG(TAG, EXPR)                                      \
  struct TAG {                                                         \
    template <class A, class B>                                        \
    auto operator()(const A& a, const B& b) const -> decltype(EXPR) {  \
      return EXPR;                                                     \
    }                                                                  \
  };
#define ZAM_TRINARY_TAG(TAG, EXPR)                                                   \
  struct TAG {                                                                       \
    template <class A, class B, class C>                                             \
    auto operator()(const A& a, const B& b, const C& c) const -> decltype(EXPR) {    \
      return EXPR;                                                                   \
    }                                                                                \
  };
#define ZAM_ASSIGN_TAG(TAG, EXPR)                                            \
  struct TAG {                                                               \
    template <class A, class B>                                              \
    auto operator()(A& d, const B& v) const -> decltype(void(EXPR)) {        \
      EXPR;                                                                  \
    }                                                                        \
  };

// ---- Arithmetic and identity -----------------------------------------------------------------
ZAM_BINARY_TAG(OpAdd, a + b)
ZAM_BINARY_TAG(OpSubtract, a - b)
ZAM_BINARY_TAG(OpMultiply, a * b)
ZAM_BINARY_TAG(OpDivide, a / b)
ZAM_BINARY_TAG(OpMod, a % b)
ZAM_UNARY_TAG(OpUnaryMinus, -a)
ZAM_UNARY_TAG(OpUnaryPlus, +a)
ZAM_UNARY_TAG(OpIdentity, A(a))

// ---- Products with adjoints and gamma matrices -------------------------------------------------
ZAM_BINARY_TAG(OpAdjMultiply, adjMultiply(a, b))
ZAM_BINARY_TAG(OpMultiplyAdj, multiplyAdj(a, b))
ZAM_BINARY_TAG(OpAdjMultiplyAdj, adjMultiplyAdj(a, b))
// (GammaType, x): Gamma(n) x;  (x, GammaType): x Gamma(n);  (GammaConst, x).
ZAM_BINARY_TAG(OpGammaTypeMultiply, a * b)
ZAM_BINARY_TAG(OpMultiplyGammaType, a * b)
ZAM_BINARY_TAG(OpGammaConstMultiply, a * b)

// ---- Comparisons, logic and bit operations ----------------------------------------------------------
ZAM_BINARY_TAG(OpEQ, a == b)
ZAM_BINARY_TAG(OpNE, a != b)
ZAM_BINARY_TAG(OpLT, a < b)
ZAM_BINARY_TAG(OpLE, a <= b)
ZAM_BINARY_TAG(OpGT, a > b)
ZAM_BINARY_TAG(OpGE, a >= b)
ZAM_BINARY_TAG(OpAnd, a && b)
ZAM_UNARY_TAG(OpNot, !a)
ZAM_BINARY_TAG(OpBitwiseAnd, a & b)
ZAM_BINARY_TAG(OpBitwiseOr, a | b)
ZAM_BINARY_TAG(OpLeftShift, a << b)

// ---- Adjoints, transposes, complex parts -----------------------------------------------------------
ZAM_UNARY_TAG(FnAdjoint, adj(a))
ZAM_UNARY_TAG(FnConjugate, conj(a))
ZAM_UNARY_TAG(FnTranspose, transpose(a))
ZAM_UNARY_TAG(FnTransposeSpin, transposeSpin(a))
ZAM_UNARY_TAG(FnReal, real(a))
ZAM_UNARY_TAG(FnImag, imag(a))
ZAM_BINARY_TAG(FnCmplx, cmplx(a, b))
ZAM_UNARY_TAG(FnTimesI, timesI(a))
ZAM_UNARY_TAG(FnTimesMinusI, timesMinusI(a))

// ---- Traces ------------------------------------------------------------------------------------
ZAM_UNARY_TAG(FnTrace, trace(a))
ZAM_UNARY_TAG(FnTraceColor, traceColor(a))
ZAM_UNARY_TAG(FnTraceSpin, traceSpin(a))
ZAM_UNARY_TAG(FnRealTrace, realTrace(a))
ZAM_BINARY_TAG(FnTraceMultiply, traceMultiply(a, b))
ZAM_BINARY_TAG(FnTraceColorMultiply, traceColorMultiply(a, b))
ZAM_BINARY_TAG(FnTraceSpinMultiply, traceSpinMultiply(a, b))
ZAM_BINARY_TAG(FnTraceSpinOuterProduct, traceSpinOuterProduct(a, b))

// ---- Norms, inner and outer products ------------------------------------------------------------
ZAM_UNARY_TAG(FnLocalNorm2, localNorm2(a))
ZAM_BINARY_TAG(FnLocalInnerProduct, localInnerProduct(a, b))
ZAM_BINARY_TAG(FnLocalInnerProductReal, localInnerProductReal(a, b))
ZAM_BINARY_TAG(FnOuterProduct, outerProduct(a, b))
// Reductions: the site type of one site's contribution.
ZAM_UNARY_TAG(FnSum, A(a))
ZAM_UNARY_TAG(FnSumMulti, A(a))
ZAM_UNARY_TAG(FnNorm2, localNorm2(a))
ZAM_BINARY_TAG(FnInnerProduct, localInnerProduct(a, b))
ZAM_BINARY_TAG(FnInnerProductReal, localInnerProductReal(a, b))

// ---- Mathematical functions ------------------------------------------------------------------------
ZAM_UNARY_TAG(FnSqrt, sqrt(a))
ZAM_UNARY_TAG(FnCos, cos(a))
ZAM_UNARY_TAG(FnSin, sin(a))
ZAM_UNARY_TAG(FnExp, exp(a))
ZAM_UNARY_TAG(FnLog, log(a))
ZAM_UNARY_TAG(FnFabs, fabs(a))
ZAM_UNARY_TAG(FnFloor, floor(a))
ZAM_UNARY_TAG(FnArcCos, acos(a))
ZAM_BINARY_TAG(FnArcTan2, atan2(a, b))
ZAM_BINARY_TAG(FnPow, pow(a, b))

// ---- Selection, colour and spin contractions, projections, seeds --------------------------------------
ZAM_TRINARY_TAG(FnWhere, where(a, b, c))
ZAM_TRINARY_TAG(FnColorContract, colorContract(a, b, c))
ZAM_BINARY_TAG(FnQuarkContract12, quarkContract12(a, b))
ZAM_BINARY_TAG(FnQuarkContract13, quarkContract13(a, b))
ZAM_BINARY_TAG(FnQuarkContract14, quarkContract14(a, b))
ZAM_BINARY_TAG(FnQuarkContract24, quarkContract24(a, b))
ZAM_BINARY_TAG(FnQuarkContractXX, quarkContractXX(a, b))
ZAM_UNARY_TAG(FnChiralProjectPlus, chiralProjectPlus(a))
ZAM_UNARY_TAG(FnChiralProjectMinus, chiralProjectMinus(a))
ZAM_UNARY_TAG(FnSeedToFloat, seedToFloat(a))

// ---- Assignment ------------------------------------------------------------------------------------
ZAM_ASSIGN_TAG(OpAssign, d = v)
ZAM_ASSIGN_TAG(OpAddAssign, d += v)
ZAM_ASSIGN_TAG(OpSubtractAssign, d -= v)
ZAM_ASSIGN_TAG(OpMultiplyAssign, d *= v)
ZAM_ASSIGN_TAG(OpDivideAssign, d /= v)
ZAM_ASSIGN_TAG(OpBitwiseOrAssign, d |= v)
ZAM_ASSIGN_TAG(OpBitwiseAndAssign, d &= v)
ZAM_ASSIGN_TAG(OpRightShiftAssign, d >>= v)

#undef ZAM_UNARY_TAG
#undef ZAM_BINARY_TAG
#undef ZAM_TRINARY_TAG
#undef ZAM_ASSIGN_TAG

// ---- Component tags ----------------------------------------------------------------------------
// Each carries the indices of its component: a row, or a row and a column.
namespace detail {
struct RowIndex {
  explicit RowIndex(int row) : row_(row) {}
  int row() const { return row_; }

 private:
  int row_;
};
struct RowColIndex {
  RowColIndex(int row, int col) : row_(row), col_(col) {}
  int row() const { return row_; }
  int col() const { return col_; }

 private:
  int row_, col_;
};
}  // namespace detail

#define ZAM_PEEK_TAG(NAME, INDICES, CALL)                                       \
  struct NAME : detail::INDICES {                                               \
    using detail::INDICES::INDICES;                                             \
    template <class A>                                                          \
    auto operator()(const A& a) const -> decltype(CALL) { return CALL; }        \
  };
#define ZAM_POKE_TAG(NAME, INDICES, CALL)                                       \
  struct NAME : detail::INDICES {                                               \
    using detail::INDICES::INDICES;                                             \
    template <class A, class B>                                                 \
    auto operator()(A& d, const B& v) const -> decltype(void(CALL)) { CALL; }   \
  };

ZAM_PEEK_TAG(FnPeekColorVector, RowIndex, peekColor(a, row()))
ZAM_PEEK_TAG(FnPeekColorMatrix, RowColIndex, peekColor(a, row(), col()))
ZAM_PEEK_TAG(FnPeekSpinVector, RowIndex, peekSpin(a, row()))
ZAM_PEEK_TAG(FnPeekSpinMatrix, RowColIndex, peekSpin(a, row(), col()))
ZAM_POKE_TAG(FnPokeColorVector, RowIndex, pokeColor(d, v, row()))
ZAM_POKE_TAG(FnPokeColorMatrix, RowColIndex, pokeColor(d, v, row(), col()))
ZAM_POKE_TAG(FnPokeSpinVector, RowIndex, pokeSpin(d, v, row()))
ZAM_POKE_TAG(FnPokeSpinMatrix, RowColIndex, pokeSpin(d, v, row(), col()))

#undef ZAM_PEEK_TAG
#undef ZAM_POKE_TAG

}  // namespace ZAM

#endif
