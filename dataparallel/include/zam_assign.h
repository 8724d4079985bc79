// Compound assignments of fields, one-value containers and subset views,
// the named assignment, and the lattice pokes.
//
// Each hands the destination, an assignment tag, the right-hand side as an
// expression and a subset to evaluate (zam_evaluate.h); the path is chosen
// from the static types alone. A bare field or one-value container on the
// right is wrapped in PETE_identity, a plain number (of the destination's
// word type) becomes a one-value leaf.
//
// Whole field or one-value container d (subset all; a one-value destination
// is computed once, its right-hand side must be one-value):
//   d += r  OpAddAssign          d -= r  OpSubtractAssign
//   d *= r  OpMultiplyAssign     d /= r  OpDivideAssign (each component
//                                        divided, not multiplied by 1/r)
//   d |= r  OpBitwiseOrAssign    d &= r  OpBitwiseAndAssign (booleans)
//   d >>= r OpRightShiftAssign (integers, arithmetic shift)
//   each returns d. assign(d, r): d = r through evaluate with OpAssign.
// Subset view x[s] (s ordered or unordered): the same compound operators
// over the sites of s only; sites outside s are neither read nor written.
// The plain = of fields, one-value containers and views is with the
// containers (zam_outer.h).
// Pokes (only the addressed component of each destination site changes):
//   pokeColor(x, v, row, col)  FnPokeColorMatrix   v complex
//   pokeColor(x, v, row)       FnPokeColorVector   v complex
//   pokeSpin(x, v, row, col)   FnPokeSpinMatrix    v one spin element
//   pokeSpin(x, v, row)        FnPokeSpinVector    v one spin component
//   on a whole field (over all; returns the field) or a view x[s] (over s).
// Nothing is checked: poke indices must lie inside the site type's extents.
#ifndef ZAM_ASSIGN_H
#define ZAM_ASSIGN_H

#include "zam_evaluate.h"

namespace ZAM {

namespace detail {

// The right-hand side as an expression: itself, PETE_identity of a bare
// operand, or an identity node over a one-value leaf holding a number.
template <class T, class C>
inline const ZAMExpr<T, C>& asExpr(const ZAMExpr<T, C>& e) {
  return e;
}
template <class T, class C>
inline ZAMExpr<UnaryNode<OpIdentity, Reference<C>>, C> asExpr(const ZAMType<T, C>& x) {
  return PETE_identity(x);
}
template <class W>
inline ZAMExpr<UnaryNode<OpIdentity, typename SimpleScalar<W>::Type_t>,
               typename SimpleScalar<W>::Type_t>
numberExpr(const W& w) {
  typedef typename SimpleScalar<W>::Type_t S;
  return ZAMExpr<UnaryNode<OpIdentity, S>, S>(UnaryNode<OpIdentity, S>(S(w)));
}

}  // namespace detail

#define ZAM_DEFINE_COMPOUND_ASSIGN(OP, TAG)                                        \
  template <class T, class C, class T1, class C1>                                  \
  inline C& operator OP(ZAMType<T, C>& d, const ZAMExpr<T1, C1>& r) {              \
    evaluate(d.derived(), TAG(), r, all);                                          \
    return d.derived();                                                            \
  }                                                                                \
  template <class T, class C, class T1, class C1>                                  \
  inline C& operator OP(ZAMType<T, C>& d, const ZAMType<T1, C1>& r) {              \
    evaluate(d.derived(), TAG(), PETE_identity(r), all);                           \
    return d.derived();                                                            \
  }                                                                                \
  template <class T, class C>                                                      \
  inline C& operator OP(ZAMType<T, C>& d, const typename WordType<C>::Type_t& w) { \
    evaluate(d.derived(), TAG(), detail::numberExpr(w), all);                      \
    return d.derived();                                                            \
  }                                                                                \
  template <class T, class S, class T1, class C1>                                  \
  inline void operator OP(const OSubLattice<T, S>& d, const ZAMExpr<T1, C1>& r) {  \
    evaluate(d.field(), TAG(), r, d.subset());                                     \
  }                                                                                \
  template <class T, class S, class T1, class C1>                                  \
  inline void operator OP(const OSubLattice<T, S>& d, const ZAMType<T1, C1>& r) {  \
    evaluate(d.field(), TAG(), PETE_identity(r), d.subset());                      \
  }                                                                                \
  template <class T, class S>                                                      \
  inline void operator OP(const OSubLattice<T, S>& d,                              \
                          const typename WordType<OLattice<T>>::Type_t& w) {       \
    evaluate(d.field(), TAG(), detail::numberExpr(w), d.subset());                 \
  }
ZAM_DEFINE_COMPOUND_ASSIGN(+=, OpAddAssign)
ZAM_DEFINE_COMPOUND_ASSIGN(-=, OpSubtractAssign)
ZAM_DEFINE_COMPOUND_ASSIGN(*=, OpMultiplyAssign)
ZAM_DEFINE_COMPOUND_ASSIGN(/=, OpDivideAssign)
ZAM_DEFINE_COMPOUND_ASSIGN(|=, OpBitwiseOrAssign)
ZAM_DEFINE_COMPOUND_ASSIGN(&=, OpBitwiseAndAssign)
ZAM_DEFINE_COMPOUND_ASSIGN(>>=, OpRightShiftAssign)
#undef ZAM_DEFINE_COMPOUND_ASSIGN

// d = r through evaluate, for a field, one-value container or expression r.
template <class T, class C, class R>
inline C& assign(ZAMType<T, C>& d, const R& r) {
  evaluate(d.derived(), OpAssign(), detail::asExpr(r), all);
  return d.derived();
}

// ---- Pokes ------------------------------------------------------------------------------------
#define ZAM_DEFINE_POKE(FN, TAG, PARAMS, ARGS)                                   \
  template <class T, class T1, class C1>                                         \
  inline OLattice<T>& FN(OLattice<T>& d, const ZAMExpr<T1, C1>& v, PARAMS) {     \
    evaluate(d, TAG ARGS, v, all);                                               \
    return d;                                                                    \
  }                                                                              \
  template <class T, class T1, class C1>                                         \
  inline OLattice<T>& FN(OLattice<T>& d, const ZAMType<T1, C1>& v, PARAMS) {     \
    evaluate(d, TAG ARGS, PETE_identity(v), all);                                \
    return d;                                                                    \
  }                                                                              \
  template <class T, class S, class T1, class C1>                                \
  inline void FN(const OSubLattice<T, S>& d, const ZAMExpr<T1, C1>& v, PARAMS) { \
    evaluate(d.field(), TAG ARGS, v, d.subset());                                \
  }                                                                              \
  template <class T, class S, class T1, class C1>                                \
  inline void FN(const OSubLattice<T, S>& d, const ZAMType<T1, C1>& v, PARAMS) { \
    evaluate(d.field(), TAG ARGS, PETE_identity(v), d.subset());                 \
  }
#define ZAM_ONE_INDEX int row
#define ZAM_TWO_INDICES int row, int col
ZAM_DEFINE_POKE(pokeColor, FnPokeColorVector, ZAM_ONE_INDEX, (row))
ZAM_DEFINE_POKE(pokeColor, FnPokeColorMatrix, ZAM_TWO_INDICES, (row, col))
ZAM_DEFINE_POKE(pokeSpin, FnPokeSpinVector, ZAM_ONE_INDEX, (row))
ZAM_DEFINE_POKE(pokeSpin, FnPokeSpinMatrix, ZAM_TWO_INDICES, (row, col))
#undef ZAM_ONE_INDEX
#undef ZAM_TWO_INDICES
#undef ZAM_DEFINE_POKE

}  // namespace ZAM

// The LatticeFermion fast paths are overloads of evaluate that must be
// visible wherever these assignments are instantiated.
#include "zam_fastpaths.h"

#endif
