// The bottom of every site type: the word types and the result traits.
//
// Site values are nested levels over one of four words: double (all
// arithmetic), float (file input and output only), int (integers, seed
// limbs) and bool (masks). This header holds what every level shares:
//
//  Zero, zero: the zero marker. Constructing or assigning a site value or a
//    container from it sets every word to zero (+0.0, 0, false).
//  UnaryReturn<T, Op>, BinaryReturn<T1, T2, Op>, TrinaryReturn<T1, T2, T3, Op>:
//    the site type that the operation tag Op (zam_optags.h) gives for the
//    operand site types, as the member Type_t. At the site level they are
//    computed from the site function the tag calls, so they exist exactly
//    for the operand combinations the site types define (and are empty,
//    without Type_t, otherwise). Container levels add their own partial
//    specialisations.
//  WordType<T>::Type_t: the word at the bottom of a site type (each level
//    adds its specialisation next to its definition).
#ifndef ZAM_WORD_H
#define ZAM_WORD_H

#include <type_traits>
#include <utility>

// Loops over the compile-time extents of a level are unrolled in full.
#define ZAM_UNROLL _Pragma("GCC unroll 16")

namespace ZAM {

// The zero marker.
struct Zero {};
inline constexpr Zero zero{};

// ---- Result traits ------------------------------------------------------------
namespace detail {

template <class T, class Op, class = void>
struct UnarySite {};
template <class T, class Op>
struct UnarySite<T, Op, std::void_t<decltype(std::declval<const Op&>()(std::declval<const T&>()))>> {
  typedef std::decay_t<decltype(std::declval<const Op&>()(std::declval<const T&>()))> Type_t;
};

template <class T1, class T2, class Op, class = void>
struct BinarySite {};
template <class T1, class T2, class Op>
struct BinarySite<T1, T2, Op,
                  std::void_t<decltype(std::declval<const Op&>()(std::declval<const T1&>(),
                                                                  std::declval<const T2&>()))>> {
  typedef std::decay_t<decltype(std::declval<const Op&>()(std::declval<const T1&>(),
                                                          std::declval<const T2&>()))>
      Type_t;
};

template <class T1, class T2, class T3, class Op, class = void>
struct TrinarySite {};
template <class T1, class T2, class T3, class Op>
struct TrinarySite<T1, T2, T3, Op,
                   std::void_t<decltype(std::declval<const Op&>()(std::declval<const T1&>(),
                                                                   std::declval<const T2&>(),
                                                                   std::declval<const T3&>()))>> {
  typedef std::decay_t<decltype(std::declval<const Op&>()(
      std::declval<const T1&>(), std::declval<const T2&>(), std::declval<const T3&>()))>
      Type_t;
};

// Result types of the element operations that the levels combine; each is
// found by argument-dependent lookup when a level template is instantiated,
// and a missing operation removes the overload that uses it.
template <class A>
using NegT = std::decay_t<decltype(-std::declval<const A&>())>;
template <class A, class B>
using AddT = std::decay_t<decltype(std::declval<const A&>() + std::declval<const B&>())>;
template <class A, class B>
using SubT = std::decay_t<decltype(std::declval<const A&>() - std::declval<const B&>())>;
template <class A, class B>
using MulT = std::decay_t<decltype(std::declval<const A&>() * std::declval<const B&>())>;
template <class A, class B>
using DivT = std::decay_t<decltype(std::declval<const A&>() / std::declval<const B&>())>;
template <class A, class B>
using AdjMulT = std::decay_t<decltype(adjMultiply(std::declval<const A&>(), std::declval<const B&>()))>;
template <class A, class B>
using MulAdjT = std::decay_t<decltype(multiplyAdj(std::declval<const A&>(), std::declval<const B&>()))>;
template <class A, class B>
using AdjMulAdjT =
    std::decay_t<decltype(adjMultiplyAdj(std::declval<const A&>(), std::declval<const B&>()))>;
template <class A>
using ConjT = std::decay_t<decltype(conj(std::declval<const A&>()))>;
template <class A>
using AdjT = std::decay_t<decltype(adj(std::declval<const A&>()))>;
template <class A>
using TransposeT = std::decay_t<decltype(transpose(std::declval<const A&>()))>;
template <class A>
using RealT = std::decay_t<decltype(real(std::declval<const A&>()))>;
template <class A>
using ImagT = std::decay_t<decltype(imag(std::declval<const A&>()))>;
template <class A>
using TimesIT = std::decay_t<decltype(timesI(std::declval<const A&>()))>;
template <class A>
using TimesMinusIT = std::decay_t<decltype(timesMinusI(std::declval<const A&>()))>;
template <class A>
using TraceT = std::decay_t<decltype(trace(std::declval<const A&>()))>;
template <class A>
using TraceColorT = std::decay_t<decltype(traceColor(std::declval<const A&>()))>;
template <class A>
using RealTraceT = std::decay_t<decltype(realTrace(std::declval<const A&>()))>;
template <class A>
using LocalNorm2T = std::decay_t<decltype(localNorm2(std::declval<const A&>()))>;
template <class A, class B>
using LocalInnerProductT =
    std::decay_t<decltype(localInnerProduct(std::declval<const A&>(), std::declval<const B&>()))>;
template <class A, class B>
using LocalInnerProductRealT = std::decay_t<decltype(
    localInnerProductReal(std::declval<const A&>(), std::declval<const B&>()))>;
template <class A, class B>
using TraceMultiplyT =
    std::decay_t<decltype(traceMultiply(std::declval<const A&>(), std::declval<const B&>()))>;
template <class A, class B>
using TraceColorMultiplyT = std::decay_t<decltype(
    traceColorMultiply(std::declval<const A&>(), std::declval<const B&>()))>;
template <class A, class B>
using OuterProductT =
    std::decay_t<decltype(outerProduct(std::declval<const A&>(), std::declval<const B&>()))>;

}  // namespace detail

template <class T, class Op>
struct UnaryReturn : detail::UnarySite<T, Op> {};

template <class T1, class T2, class Op>
struct BinaryReturn : detail::BinarySite<T1, T2, Op> {};

template <class T1, class T2, class T3, class Op>
struct TrinaryReturn : detail::TrinarySite<T1, T2, T3, Op> {};

// ---- Word type ------------------------------------------------------------------
template <class T>
struct WordType {};
template <>
struct WordType<double> {
  typedef double Type_t;
};
template <>
struct WordType<float> {
  typedef float Type_t;
};
template <>
struct WordType<int> {
  typedef int Type_t;
};
template <>
struct WordType<bool> {
  typedef bool Type_t;
};

}  // namespace ZAM

#endif
