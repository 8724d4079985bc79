// Expression trees as built: the node each builder makes, the result
// container of the container rule, the leaves (references, numbers held by
// value at the right word type, gamma matrices by value), the rewrites and
// the cases that are not rewritten. Most checks are on types, at compile
// time; the values held in trees are checked at run time.
#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

#include "expr_test_util.h"

using namespace ZAM;

namespace {

// Operands in unevaluated contexts.
template <class T>
const T& op();

// The container an expression evaluates to. The decay removes const and reference, so the alias
// also works on operands that come as const references.
template <class E>
using Cont = typename std::decay_t<E>::Container_t;
// The node type of the tree itself, which shows how a builder arranged its operands and whether a
// rewrite took place.
template <class E>
using Tree = typename std::decay_t<E>::Expression_t;

// Shortens the many type checks below. Being constexpr, it can stand in a static_assert.
template <class A, class B>
constexpr bool same() {
  return std::is_same<A, B>::value;
}

typedef LatticeColorMatrix LCM;
typedef LatticeFermion LF;
typedef LatticePropagator LP;
typedef LatticeComplex LC;
typedef LatticeReal LR;
typedef LatticeInteger LI;
typedef LatticeBoolean LB;

// The leaf for a container operand: it refers to the container and holds no copy.
template <class C>
using Ref = Reference<C>;
// The wrapper left around an operand whose adjoint was absorbed into a product node. PETE_identity
// makes the same node.
template <class A>
using Id = UnaryNode<OpIdentity, A>;
// The leaf for a plain number beside real or complex words. Unlike Ref it holds the value itself,
// since the number may be a temporary.
typedef OScalar<site::Real<double>> RealLeaf;
typedef OScalar<site::Integer> IntLeaf;

// ---- Result containers of every builder ---------------------------------------------------------
// Arithmetic and identity.
static_assert(same<Cont<decltype(op<LF>() + op<LF>())>, LF>(), "");
static_assert(same<Cont<decltype(1.0 + op<LR>())>, LR>(), "");
static_assert(same<Cont<decltype(op<LCM>() - 2.0)>, LCM>(), "");
static_assert(same<Cont<decltype(op<LCM>() * op<LF>())>, LF>(), "");
static_assert(same<Cont<decltype(op<Real>() * op<LF>())>, LF>(), "");
// The two operands settle different things: the field makes the result a lattice, and the Real
// makes its words real.
static_assert(same<Cont<decltype(op<LI>() * op<Real>())>, LR>(), "");
static_assert(same<Cont<decltype(op<LR>() * op<LC>())>, LC>(), "");
// A colour matrix per site times one spin matrix joins both index structures into a propagator.
static_assert(same<Cont<decltype(op<LCM>() * op<SpinMatrix>())>, LP>(), "");
static_assert(same<Cont<decltype(op<LatticeSeed>() * op<LatticeSeed>())>, LatticeSeed>(), "");
static_assert(same<Cont<decltype(op<LC>() / op<LR>())>, LC>(), "");
// Real over complex is complex, the same container as complex over real.
static_assert(same<Cont<decltype(op<LR>() / op<LC>())>, LC>(), "");
static_assert(same<Cont<decltype(2.0 / op<Real>())>, Real>(), "");
static_assert(same<Cont<decltype(op<LI>() % 2)>, LI>(), "");
static_assert(same<Cont<decltype(-op<LP>())>, LP>(), "");
static_assert(same<Cont<decltype(PETE_identity(op<LCM>()))>, LCM>(), "");
static_assert(same<Tree<decltype(PETE_identity(op<LCM>()))>, Id<Ref<LCM>>>(), "");
// One-value operands only: a one-value expression.
static_assert(same<Cont<decltype(op<Real>() * op<Real>())>, Real>(), "");
static_assert(same<Cont<decltype(sqrt(op<Real>()))>, Real>(), "");
static_assert(same<Cont<decltype(op<Complex>() * op<Real>())>, Complex>(), "");

// Products with adjoints and gamma matrices.
static_assert(same<Cont<decltype(adj(op<LCM>()) * op<LF>())>, LF>(), "");
// These three cases have an adjoint on the right, or on both sides with a one-value second
// operand. The result container must not depend on the special product nodes.
static_assert(same<Cont<decltype(op<LCM>() * adj(op<LCM>()))>, LCM>(), "");
static_assert(same<Cont<decltype(adj(op<LCM>()) * adj(op<ColorMatrix>()))>, LCM>(), "");
static_assert(same<Cont<decltype(op<Gamma>() * op<LF>())>, LF>(), "");
static_assert(same<Cont<decltype(op<Gamma>() * op<LP>())>, LP>(), "");
static_assert(same<Cont<decltype(op<Gamma>() * op<SpinMatrix>())>, SpinMatrix>(), "");
static_assert(same<Cont<decltype(op<LP>() * op<Gamma>())>, LP>(), "");
static_assert(same<Cont<decltype(op<GammaConst<4, 15>>() * op<LF>())>, LF>(), "");
// The right operand is itself an expression here, not a container.
static_assert(same<Cont<decltype(op<GammaConst<4, 15>>() * (op<LF>() - op<LF>()))>, LF>(), "");

// Comparisons.
static_assert(same<Cont<decltype(op<LI>() == 0)>, LB>(), "");
static_assert(same<Cont<decltype(op<LI>() < op<Integer>())>, LB>(), "");
static_assert(same<Cont<decltype(op<LR>() > op<Real>())>, LB>(), "");
static_assert(same<Cont<decltype(op<LR>() <= 0.5)>, LB>(), "");
// With no field among the operands the answer is one Boolean, not one per site.
static_assert(same<Cont<decltype(op<Real>() >= op<Real>())>, Boolean>(), "");
static_assert(same<Cont<decltype(op<Real>() != 1.0)>, Boolean>(), "");
static_assert(same<Cont<decltype(op<LatticeSeed>() == op<LatticeSeed>())>, LB>(), "");

// Logic and bits.
static_assert(same<Cont<decltype(op<LB>() && (op<LI>() == 1))>, LB>(), "");
// The same operator gives booleans for boolean operands and, in the next line, integers for
// integer ones.
static_assert(same<Cont<decltype(op<LB>() & (op<LI>() == 1))>, LB>(), "");
static_assert(same<Cont<decltype(op<LI>() & 3)>, LI>(), "");
static_assert(same<Cont<decltype(op<LB>() | op<LB>())>, LB>(), "");
// The parentheses only make the grouping plain, as multiplication already binds tighter than the
// bitwise or.
static_assert(same<Cont<decltype((op<Seed>() * op<Seed>()) | 5)>, Seed>(), "");
static_assert(same<Cont<decltype(op<Seed>() << 3)>, Seed>(), "");

// Adjoints, transposes, complex parts.
static_assert(same<Cont<decltype(adj(op<LCM>()))>, LCM>(), "");
static_assert(same<Cont<decltype(conj(op<LC>()))>, LC>(), "");
static_assert(same<Cont<decltype(transpose(op<LCM>()))>, LCM>(), "");
static_assert(same<Cont<decltype(transposeSpin(op<LP>()))>, LP>(), "");
static_assert(same<Cont<decltype(real(op<LC>()))>, LR>(), "");
static_assert(same<Cont<decltype(imag(op<Complex>()))>, Real>(), "");
static_assert(same<Cont<decltype(cmplx(op<LR>(), op<LR>()))>, LC>(), "");
// Both parts are unevaluated expressions; the complex builder takes them as it takes fields.
static_assert(same<Cont<decltype(cmplx(cos(op<LR>()), sin(op<LR>())))>, LC>(), "");
static_assert(same<Cont<decltype(cmplx(op<Real>(), 0.0))>, Complex>(), "");
static_assert(same<Cont<decltype(timesI(op<LCM>()))>, LCM>(), "");
static_assert(same<Cont<decltype(timesMinusI(op<LF>()))>, LF>(), "");

// Traces.
static_assert(same<Cont<decltype(trace(op<LCM>()))>, LC>(), "");
// A propagator has spin and colour indices. The full trace removes both and leaves a complex
// number per site.
static_assert(same<Cont<decltype(trace(op<LP>()))>, LC>(), "");
// Tracing colour alone leaves the spin matrix; tracing spin alone, in the next line, leaves the
// colour matrix.
static_assert(same<Cont<decltype(traceColor(op<LP>()))>, LatticeSpinMatrix>(), "");
static_assert(same<Cont<decltype(traceSpin(op<LP>()))>, LCM>(), "");
static_assert(same<Cont<decltype(traceColor(op<LP>() * op<LP>()))>, LatticeSpinMatrix>(), "");
static_assert(same<Cont<decltype(traceSpin(op<LP>() * op<LP>()))>, LCM>(), "");
// The outer product of two fermions is a propagator, so its spin trace is a colour matrix.
static_assert(same<Cont<decltype(traceSpin(outerProduct(op<LF>(), op<LF>())))>, LCM>(), "");
static_assert(same<Cont<decltype(real(trace(op<LCM>())))>, LR>(), "");

// Norms, inner and outer products.
static_assert(same<Cont<decltype(localNorm2(op<LC>()))>, LR>(), "");
// Whatever the site type, the local norm is one real number per site.
static_assert(same<Cont<decltype(localNorm2(op<LF>()))>, LR>(), "");
static_assert(same<Cont<decltype(localNorm2(op<LatticeStaggeredFermion>()))>, LR>(), "");
static_assert(same<Cont<decltype(localNorm2(op<LP>()))>, LR>(), "");
static_assert(same<Cont<decltype(localInnerProduct(op<LF>(), op<LF>()))>, LC>(), "");
static_assert(same<Cont<decltype(localInnerProductReal(op<LP>(), op<LP>()))>, LR>(), "");
static_assert(same<Cont<decltype(outerProduct(op<LF>(), op<LF>()))>, LP>(), "");

// Mathematical functions.
static_assert(same<Cont<decltype(cos(op<LR>()))>, LR>(), "");
static_assert(same<Cont<decltype(exp(op<LR>()))>, LR>(), "");
static_assert(same<Cont<decltype(fabs(op<Real>()))>, Real>(), "");
static_assert(same<Cont<decltype(floor(op<LR>() * 2.0))>, LR>(), "");
static_assert(same<Cont<decltype(acos(op<LR>()))>, LR>(), "");
// The factor 1.0 and the added 0.0 are there to turn fields into expressions, so the builder is
// tried with expression operands.
static_assert(same<Cont<decltype(atan2(op<LR>() * 1.0, op<LR>() + 0.0))>, LR>(), "");
static_assert(same<Cont<decltype(pow(op<LR>(), 2.0))>, LR>(), "");
static_assert(same<Cont<decltype(pow(op<Real>(), 3.0))>, Real>(), "");

// Selection and components.
static_assert(same<Cont<decltype(where(op<LB>(), op<LR>(), op<LR>()))>, LR>(), "");
// One choice is a field and the other a single value, and the result is a field.
static_assert(same<Cont<decltype(where(op<LB>(), op<LR>(), op<Real>()))>, LR>(), "");
static_assert(same<Cont<decltype(where(op<Boolean>(), op<Real>(), 2.0))>, Real>(), "");
// A plain number may serve as the condition; the choices then make the result a lattice.
static_assert(same<Cont<decltype(where(1, op<LF>(), op<LF>()))>, LF>(), "");
// Both choices are single values, so here the condition alone makes the result a lattice.
static_assert(same<Cont<decltype(where(op<LI>() == 1, op<Integer>(), op<Integer>()))>, LI>(), "");
// A Complex and a plain number meet in the complex type.
static_assert(same<Cont<decltype(where(op<LI>() == 1, op<Complex>(), 1.0))>, LC>(), "");
static_assert(same<Cont<decltype(peekColor(op<LCM>(), 1, 2))>, LC>(), "");
static_assert(same<Cont<decltype(peekColor(op<ColorMatrix>(), 1, 2))>, Complex>(), "");
static_assert(same<Cont<decltype(peekColor(op<LatticeColorVector>(), 1))>, LC>(), "");
static_assert(same<Cont<decltype(peekSpin(op<LP>(), 1, 2))>, LCM>(), "");
static_assert(same<Cont<decltype(peekSpin(op<LatticeStaggeredPropagator>(), 0, 0))>, LCM>(), "");
// A fermion has one spin index and takes one argument, where the propagator above takes a row and
// a column.
static_assert(same<Cont<decltype(peekSpin(op<LF>(), 3))>, LatticeColorVector>(), "");
static_assert(
    same<Cont<decltype(peekSpin(op<LatticeStaggeredFermion>(), 0))>, LatticeColorVector>(), "");

// Contractions and projections.
static_assert(same<Cont<decltype(colorContract(op<LatticeColorVector>(), op<LatticeColorVector>(),
                                               op<LatticeColorVector>()))>,
                   LC>(),
              "");
// Multiplying by 1.0 again makes expressions out of fields, to try the contraction on operands
// that are not containers.
static_assert(
    same<Cont<decltype(colorContract(op<LCM>() * 1.0, op<LCM>() * 1.0, op<LCM>() * 1.0))>, LC>(),
    "");
static_assert(same<Cont<decltype(quarkContract12(op<LP>(), op<LP>()))>, LP>(), "");
// One operand is an expression and the other a field, a mix the builder must accept too.
static_assert(same<Cont<decltype(quarkContract13(op<LP>() * 1.0, op<LP>()))>, LP>(), "");
static_assert(same<Cont<decltype(quarkContract14(op<LP>(), op<LP>()))>, LP>(), "");
static_assert(same<Cont<decltype(quarkContract24(op<LP>(), op<LP>()))>, LP>(), "");
static_assert(same<Cont<decltype(chiralProjectPlus(op<LF>()))>, LF>(), "");
static_assert(same<Cont<decltype(chiralProjectMinus(op<LP>()))>, LP>(), "");

// Result-type tags of reductions and site functions.
static_assert(same<UnaryReturn<LF, FnNorm2>::Type_t, Real>(), "");
// A sum over sites keeps the site's structure but gives up the lattice, so a field of colour
// matrices becomes one colour matrix.
static_assert(same<UnaryReturn<LCM, FnSum>::Type_t, ColorMatrix>(), "");
static_assert(same<UnaryReturn<LR, FnSumMulti>::Type_t, Real>(), "");
static_assert(same<BinaryReturn<LF, LF, FnInnerProduct>::Type_t, Complex>(), "");
static_assert(same<BinaryReturn<LF, LF, FnInnerProductReal>::Type_t, Real>(), "");
// The result stays a lattice, but in single precision.
static_assert(same<UnaryReturn<LatticeSeed, FnSeedToFloat>::Type_t, LatticeRealF>(), "");
// The tags work on bare site types as well as on containers.
static_assert(same<BinaryReturn<site::ColorMatrix<double>, site::ColorMatrix<double>,
                                FnQuarkContractXX>::Type_t,
                   site::ColorMatrix<double>>(),
              "");

// ---- Operations the site types do not define have no builder -----------------------------------
template <class A, class B, class = void>
struct CanAdd : std::false_type {};
// Chosen only if the sum is a valid expression. Otherwise substitution fails without an error and
// the general template above answers false.
template <class A, class B>
struct CanAdd<A, B, std::void_t<decltype(op<A>() + op<B>())>> : std::true_type {};
template <class A, class B, class = void>
struct CanMultiply : std::false_type {};
// The same detection for products. The operand order is kept, since A times B may exist where B
// times A does not.
template <class A, class B>
struct CanMultiply<A, B, std::void_t<decltype(op<A>() * op<B>())>> : std::true_type {};
template <class A, class = void>
struct CanTrace : std::false_type {};
// The same detection for the trace, with a single operand that may also be an expression type.
template <class A>
struct CanTrace<A, std::void_t<decltype(trace(op<A>()))>> : std::true_type {};
// A case that must be found. Without it a detector that always said false would pass the checks on
// addition.
static_assert(CanAdd<LCM, LCM>::value, "");
static_assert(!CanAdd<LCM, LF>::value, "a colour matrix plus a fermion");
// The other order, matrix times fermion, is defined and checked above; only this one must be
// refused.
static_assert(!CanMultiply<LF, LCM>::value, "a fermion times a colour matrix");
static_assert(!CanTrace<LF>::value, "the trace of a fermion");
// The product evaluates to a fermion, so it must be refused just as a plain fermion is.
static_assert(!CanTrace<decltype(op<LCM>() * op<LF>())>::value, "the trace of u * psi");

// ---- Node shapes: the general builders
// --------------------------------------------------------------
static_assert(same<Tree<decltype(op<LF>() + op<LF>())>, BinaryNode<OpAdd, Ref<LF>, Ref<LF>>>(), "");
// The product binds tighter than the sum, so it becomes the left child of the addition node.
static_assert(same<Tree<decltype(op<LCM>() * op<LCM>() + op<LCM>())>,
                   BinaryNode<OpAdd, BinaryNode<OpMultiply, Ref<LCM>, Ref<LCM>>, Ref<LCM>>>(),
              "a + b + c is (a + b) + c");
static_assert(same<Tree<decltype(2 * op<LR>())>, BinaryNode<OpMultiply, RealLeaf, Ref<LR>>>(),
              "2 * x on a real field holds 2 as a Real");
// The same literal 2 gives another leaf than in the check above: the word type of the other
// operand decides, not the type of the number.
static_assert(same<Tree<decltype(2 * op<LI>())>, BinaryNode<OpMultiply, IntLeaf, Ref<LI>>>(),
              "2 * x on an integer field holds an int");
static_assert(same<Tree<decltype(op<LI>() % 2)>, BinaryNode<OpMod, Ref<LI>, IntLeaf>>(), "");
static_assert(same<Tree<decltype(op<LI>() == 0)>, BinaryNode<OpEQ, Ref<LI>, IntLeaf>>(), "");
static_assert(same<Tree<decltype(op<LI>() < 3)>, BinaryNode<OpLT, Ref<LI>, IntLeaf>>(), "");
static_assert(same<Tree<decltype(2.0 * op<LF>())>, BinaryNode<OpMultiply, RealLeaf, Ref<LF>>>(),
              "a number beside a fermion is a double Real");
// The condition 0 stays an integer leaf, while the two choices are references to fields.
static_assert(same<Tree<decltype(where(0, op<LR>(), op<LR>()))>,
                   TrinaryNode<FnWhere, IntLeaf, Ref<LR>, Ref<LR>>>(),
              "a number condition is a one-value leaf");
// The gamma matrix is stored directly in the node, not through a Ref.
static_assert(
    same<Tree<decltype(op<Gamma>() * op<LF>())>, BinaryNode<OpGammaTypeMultiply, Gamma, Ref<LF>>>(),
    "");
static_assert(same<Tree<decltype(op<GammaConst<4, 15>>() * op<LF>())>,
                   BinaryNode<OpGammaConstMultiply, GammaConst<4, 15>, Ref<LF>>>(),
              "");
// The spin index does not appear in the type. It travels in the operation object, which
// PeekTagsCarryTheirIndices reads at run time.
static_assert(same<Tree<decltype(peekSpin(op<LF>(), 1))>, UnaryNode<FnPeekSpinVector, Ref<LF>>>(),
              "");

// ---- Rewrites -----------------------------------------------------------------------------------
// 1. adj(a) * b
static_assert(same<decltype(adj(op<LCM>()) * op<LCM>()),
                   ZAMExpr<BinaryNode<OpAdjMultiply, Id<Ref<LCM>>, Ref<LCM>>, LCM>>(),
              "");
// The rewrite touches only the top node; the product on the right stays an ordinary child.
static_assert(
    same<Tree<decltype(adj(op<LCM>()) * (op<LCM>() * op<LCM>()))>,
         BinaryNode<OpAdjMultiply, Id<Ref<LCM>>, BinaryNode<OpMultiply, Ref<LCM>, Ref<LCM>>>>(),
    "");
// The adjoint of a product is not expanded into adjoints of its factors. The whole product sits
// inside the identity wrapper.
static_assert(
    same<Tree<decltype(adj(op<LCM>() * op<LCM>()) * op<LF>())>,
         BinaryNode<OpAdjMultiply, Id<BinaryNode<OpMultiply, Ref<LCM>, Ref<LCM>>>, Ref<LF>>>(),
    "");
// 2. a * adj(b), also with a product on the left
static_assert(same<decltype(op<LCM>() * adj(op<LCM>())),
                   ZAMExpr<BinaryNode<OpMultiplyAdj, Ref<LCM>, Id<Ref<LCM>>>, LCM>>(),
              "");
// Since a * b * adj(c) groups as (a * b) * adj(c), the adjoint meets the finished left product and
// the rewrite applies there.
static_assert(
    same<Tree<decltype(op<LCM>() * op<LCM>() * adj(op<LCM>()))>,
         BinaryNode<OpMultiplyAdj, BinaryNode<OpMultiply, Ref<LCM>, Ref<LCM>>, Id<Ref<LCM>>>>(),
    "");
// 3. adj(a) * adj(b)
static_assert(same<decltype(adj(op<LCM>()) * adj(op<LCM>())),
                   ZAMExpr<BinaryNode<OpAdjMultiplyAdj, Id<Ref<LCM>>, Id<Ref<LCM>>>, LCM>>(),
              "");
// The benchmark's chain u1 * u2 * adj(u3) * adj(u4).
static_assert(same<Tree<decltype(op<LCM>() * op<LCM>() * adj(op<LCM>()) * adj(op<LCM>()))>,
                   BinaryNode<OpMultiplyAdj,
                              BinaryNode<OpMultiplyAdj, BinaryNode<OpMultiply, Ref<LCM>, Ref<LCM>>,
                                         Id<Ref<LCM>>>,
                              Id<Ref<LCM>>>>(),
              "");
// 4. trace(adj(p) * q): the left child keeps its identity wrapper.
static_assert(same<decltype(trace(adj(op<LP>()) * op<LP>())),
                   ZAMExpr<BinaryNode<FnLocalInnerProduct, Id<Ref<LP>>, Ref<LP>>, LC>>(),
              "");
// 5. - 7. traces of products
static_assert(same<decltype(trace(op<LCM>() * op<LCM>())),
                   ZAMExpr<BinaryNode<FnTraceMultiply, Ref<LCM>, Ref<LCM>>, LC>>(),
              "");
// The trace and the product merge into one node with the two fields as direct children; no
// separate product node remains below it.
static_assert(
    same<decltype(traceColor(op<LP>() * op<LP>())),
         ZAMExpr<BinaryNode<FnTraceColorMultiply, Ref<LP>, Ref<LP>>, LatticeSpinMatrix>>(),
    "");
// The same merging for the spin trace, with a node of its own because a different index is left
// over.
static_assert(same<decltype(traceSpin(op<LP>() * op<LP>())),
                   ZAMExpr<BinaryNode<FnTraceSpinMultiply, Ref<LP>, Ref<LP>>, LCM>>(),
              "");
// 8. traceSpin(outerProduct(a, b))
static_assert(same<decltype(traceSpin(outerProduct(op<LF>(), op<LF>()))),
                   ZAMExpr<BinaryNode<FnTraceSpinOuterProduct, Ref<LF>, Ref<LF>>, LCM>>(),
              "");
// 9. real(trace(x))
static_assert(
    same<decltype(real(trace(op<LCM>()))), ZAMExpr<UnaryNode<FnRealTrace, Ref<LCM>>, LR>>(), "");
// 10. real of a local inner product, made directly or by rule 4
static_assert(same<decltype(real(localInnerProduct(op<LF>(), op<LF>()))),
                   ZAMExpr<BinaryNode<FnLocalInnerProductReal, Ref<LF>, Ref<LF>>, LR>>(),
              "");
// Two rewrites follow each other: the trace of adj(a) * b first becomes a local inner product,
// then real turns that into its real form. The identity wrapper on the left survives both.
static_assert(same<decltype(real(trace(adj(op<LP>()) * op<LP>()))),
                   ZAMExpr<BinaryNode<FnLocalInnerProductReal, Id<Ref<LP>>, Ref<LP>>, LR>>(),
              "");
// 11. gamma products are never adjoint products
static_assert(same<Tree<decltype(adj(op<LP>()) * op<Gamma>())>,
                   BinaryNode<OpMultiplyGammaType, UnaryNode<FnAdjoint, Ref<LP>>, Gamma>>(),
              "");
// The adjoint remains a real FnAdjoint node here. An identity wrapper would mean that the product
// node takes the adjoint itself, which the gamma node does not express.
static_assert(same<Tree<decltype(op<Gamma>() * adj(op<LP>()))>,
                   BinaryNode<OpGammaTypeMultiply, Gamma, UnaryNode<FnAdjoint, Ref<LP>>>>(),
              "");

// ---- Not rewritten
// ---------------------------------------------------------------------------------
static_assert(same<Tree<decltype(2.0 * adj(op<LC>()))>,
                   BinaryNode<OpMultiply, RealLeaf, UnaryNode<FnAdjoint, Ref<LC>>>>(),
              "a number times adj(z)");
// Skipping the rewrite must not change the container: a number times an adjoint complex field is
// still a complex field.
static_assert(same<Cont<decltype(2.0 * adj(op<LC>()))>, LC>(), "");
// Only an adjoint on the left makes an inner product. Here the product is still rewritten by the
// second rule, but the trace stays a general node above it.
static_assert(same<Tree<decltype(trace(op<LCM>() * adj(op<LCM>())))>,
                   UnaryNode<FnTrace, BinaryNode<OpMultiplyAdj, Ref<LCM>, Id<Ref<LCM>>>>>(),
              "trace(a * adj(b))");
// The gamma product has its own operation type, so the rules that merge a trace with an ordinary
// product do not match it.
static_assert(same<Tree<decltype(trace(op<Gamma>() * op<LP>()))>,
                   UnaryNode<FnTrace, BinaryNode<OpGammaTypeMultiply, Gamma, Ref<LP>>>>(),
              "trace of a gamma product");
// The inner call has already merged trace and product into FnTraceMultiply. There is no FnTrace
// node left for rule 9 to match, so a general real node is put on top.
static_assert(same<Tree<decltype(real(trace(op<LCM>() * op<LCM>())))>,
                   UnaryNode<FnReal, BinaryNode<FnTraceMultiply, Ref<LCM>, Ref<LCM>>>>(),
              "real(trace(a * b))");
// The inner call gives an adjoint product, not an OpMultiply node, so the colour trace cannot
// merge with it and wraps it instead.
static_assert(same<Tree<decltype(traceColor(adj(op<LP>()) * op<LP>()))>,
                   UnaryNode<FnTraceColor, BinaryNode<OpAdjMultiply, Id<Ref<LP>>, Ref<LP>>>>(),
              "traceColor(adj(a) * b)");
// The adjoint stays a node of its own, because the right operand is a number and not a matrix or
// expression.
static_assert(same<Tree<decltype(adj(op<LCM>()) * 2.0)>,
                   BinaryNode<OpMultiply, UnaryNode<FnAdjoint, Ref<LCM>>, RealLeaf>>(),
              "adj(a) times a number");

// Holds no state; it groups the run-time checks of tree contents under one name.
class ExprBuild : public ::testing::Test {};

// ---- Leaves at run time
// ---------------------------------------------------------------------------
TEST_F(ExprBuild, FieldsAreReferencedNotCopied) {
  LF psi, chi;
  LCM u;
  // The inner node u * psi is a temporary that ends with this statement, so e must hold it by
  // value. The fields are only referred to and have to outlive e.
  const auto e = u * psi + chi;
  // Comparing addresses tells a reference from a copy, which comparing values could not.
  EXPECT_EQ(&e.expression().left().left().reference(), &u);
  EXPECT_EQ(&e.expression().left().right().reference(), &psi);
  EXPECT_EQ(&e.expression().right().reference(), &chi);
  Real a(2.0);
  // A Real container is referred to like a field. Only plain numbers are held by value.
  const auto s = a * psi;
  EXPECT_EQ(&s.expression().left().reference(), &a);
}

TEST_F(ExprBuild, NumbersAreHeldByValueAtTheWordTypeOfTheOtherOperand) {
  // The fields get no values: the test reads the number leaves of the trees and never evaluates
  // them over the lattice.
  LR x;
  LI k;
  const auto e = 2 * x;
  EXPECT_EQ(expr_test::re(e.expression().left().elem()), 2.0);
  const auto f = 2 * k;
  EXPECT_EQ(expr_test::ival(f.expression().left().elem()), 2);
  const auto g = k % 7;
  EXPECT_EQ(expr_test::ival(g.expression().right().elem()), 7);
  const auto h = x < 2.5;
  EXPECT_EQ(expr_test::re(h.expression().right().elem()), 2.5);
  // The children are condition, first choice and second choice. The condition keeps the value 3
  // and is not reduced to a truth value, while 1.5 takes the real word type of x.
  const auto w = where(3, x, 1.5);
  EXPECT_EQ(expr_test::ival(w.expression().left().elem()), 3);
  EXPECT_EQ(expr_test::re(w.expression().right().elem()), 1.5);
}

TEST_F(ExprBuild, GammaMatrixIsHeldByValue) {
  LF psi;
  // The Gamma temporary is gone after this statement; the tree keeps n.
  const auto e = Gamma(5) * psi;
  EXPECT_EQ(e.expression().left().elem(), 5);
  LP p;
  // The same rule for a gamma matrix on the right: its number is read from the tree after the
  // temporary has gone.
  const auto h = p * Gamma(11);
  EXPECT_EQ(h.expression().right().elem(), 11);
}

TEST_F(ExprBuild, PeekTagsCarryTheirIndices) {
  LCM u;
  LF psi;
  const auto e = peekColor(u, 1, 2);
  EXPECT_EQ(e.expression().operation().row(), 1);
  EXPECT_EQ(e.expression().operation().col(), 2);
  // A peek with a single index keeps it in the row. The operand is an expression, which must not
  // affect the index.
  const auto f = peekSpin(psi * 2.0, 3);
  EXPECT_EQ(f.expression().operation().row(), 3);
}

TEST_F(ExprBuild, RewrittenNodesKeepTheOperandsOfTheAdjoints) {
  LCM u, v, w;
  const auto e = adj(u) * adj(v * w);
  // The call to child() steps through the identity wrapper to reach the reference to u.
  EXPECT_EQ(&e.expression().left().child().reference(), &u);
  // The wrapper on the right holds the product v * w in its written order. The order is not
  // reversed, since the node as a whole still stands for the adjoint.
  EXPECT_EQ(&e.expression().right().child().left().reference(), &v);
  EXPECT_EQ(&e.expression().right().child().right().reference(), &w);
  // Rules 4 and 10 applied to colour matrices. After both, u must still be found under the wrapper
  // and v as a bare reference.
  const auto t = real(trace(adj(u) * v));
  EXPECT_EQ(&t.expression().left().child().reference(), &u);
  EXPECT_EQ(&t.expression().right().reference(), &v);
}

}  // namespace
