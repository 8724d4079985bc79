// LatticeFermion fast paths: assignments of a fixed list of expression
// shapes that hand the contiguous range of an OrderedSubset to one vector
// kernel (zam_vkernels.h) instead of walking the tree site by site.
//
// Each shape is an overload of evaluate (zam_evaluate.h) for a
// LatticeFermion destination, one assignment tag, one exact tree type and
// an OrderedSubset; being an ordinary function it is preferred over the
// generic templates, so the whole-field operators (over all), the subset
// views x[s], the constructors and every other caller of evaluate with such
// a tree take it. The shape is matched from the static type alone: every
// coefficient must be a reference to a named (or explicitly constructed)
// Real or Complex, every operand a reference to a LatticeFermion, nested
// exactly as listed. A plain number as coefficient, a coefficient that is
// itself an expression (sqrt(a), a*b, -a), another nesting (a*(y - z)), a
// run-time Gamma(n), an unordered subset or another site type takes the
// generic site loop, with the same values.
//
// x the destination, y and z LatticeFermion, a and b Real, c Complex,
// G5 = GammaConst<4, 15> = gamma_5 = diag(1, 1, -1, -1); kernels over the
// range start..end of the subset, in colour vectors (nc = 4 per site) or,
// for the chiral and gamma_5 forms, in sites (ns):
//   x = a*y, x = y*a          zam_vscal3(x, a, y, nc)
//   x *= a                    zam_vscal3(x, a, x, nc)
//   x += y, x -= y            zam_vadd3 / zam_vsub3(x, x, y, nc)
//   x = y - z                 zam_vaxmy3(x, 1.0, y, z, nc)
//   x += a*y, x += y*a        zam_vaxpy3(x, a, y, x, nc)
//   x -= a*y                  zam_vaxpy3(x, -a, y, x, nc)
//   x = y + a*z               zam_vaxpy3(x, a, z, y, nc)
//   x = y - z*a               zam_vaxpy3(x, -a, z, y, nc)
//   x = a*y + b*z, a*y - b*z  zam_vaxpby3 / zam_vaxmby3(x, a, y, b, z, nc)
//   x += c*y, x += y*c        vcaxpy3(x, c, y, x, nc)
//   x -= c*y, x -= y*c        vcaxpy3(x, -c, y, x, nc)
//   x -= chiralProjectPlus(y) (Minus)            zam_vsub_chp (chm)(x, x, y, ns)
//   x += a*chiralProjectPlus(y) (Minus)          zam_vxpay_chp (chm)(x, a, x, y, ns)
//   x -= a*chiralProjectPlus(y) (Minus)          zam_vxmay_chp (chm)(x, a, x, y, ns)
//   x = y - a*chiralProjectPlus(z) (Minus)       zam_vxmay_chp (chm)(x, a, y, z, ns)
//   x = a*y - chiralProjectPlus(z)               zam_vaxmy_chp(x, a, y, z, ns)
//   x = a*y + b*chiralProjectPlus(z) (Minus)     zam_vaxpby_chp (chm)(x, a, y, b, z, ns)
//   x = a*y - b*chiralProjectPlus(z) (Minus)     zam_vaxmby_chp (chm)(x, a, y, b, z, ns)
//   x = a*(G5*y)                                 zam_vscal_g5(x, a, y, ns)
//   x = a*y + b*(G5*z)                           zam_vaxpbg5y(x, a, y, b, z, ns)
//   x = y - a*(G5*z)                             zam_vxmag5y(x, a, y, z, ns)
//   x = G5*(a*y - b*z)                           zam_vg5axmby(x, a, y, b, z, ns)
//   x = a*y + b*(G5*timesI(z)), a*y - b*(...)    zam_vaxpbg5iy / zam_vaxmbg5iy(x, a, y, b, z, ns)
//   x += a*(G5*timesI(y)), x -= a*(...)          zam_vxpag5iy / zam_vxmag5iy(x, a, x, y, ns)
// and, on views of an ordered subset only (the whole-field forms divide and
// multiply through the generic loop):
//   x[s] *= w, w a plain number  zam_vscal3(x, w, x, nc)
//   x[s] /= a                    zam_vscal3(x, 1.0/a, x, nc): a multiplication
//                                by the reciprocal, which can differ in the
//                                last bit from the division of the generic path
//
// Every shape but x[s] /= a gives bit for bit the words of the generic
// loop: the kernels apply the same operations to the same words (a
// negated coefficient gives the exact negation of the product, a sum its
// operands in either order). The one exception beyond the division: where
// the generic loop adds a*0 for the projected-out half of a chiral form,
// the kernel keeps the word as it is, so a -0.0 there stays -0.0 and an
// infinite or NaN coefficient does not spoil that half.
//
// Each fast path copies its coefficients into locals, forms every
// operand's pointer at the subset's first site, and makes one kernel call
// over start..end; the kernels run element by element in increasing
// address order, so the destination may be one of the operands. An empty
// subset (end below start) gives a call of length 0, which changes
// nothing. A range too long for the kernels' int length (more than
// 2^29 - 1 sites) is handed over in consecutive calls. Nothing is checked
// and nothing communicates.
//
// FastPath::kernelCalls(): the number of kernel calls the fast paths have
// made in this process; tests use it to see which path a statement took.
#ifndef ZAM_FASTPATHS_H
#define ZAM_FASTPATHS_H

#include <climits>

#include "zam_assign.h"
#include "zam_evaluate.h"
#include "zam_functions.h"
#include "zam_operators.h"
#include "zam_types.h"
#include "zam_vkernels.h"

namespace ZAM {
namespace FastPath {
namespace detail {

inline unsigned long long kernelCallCount = 0;

static_assert(sizeof(site::Fermion<double>) == 24 * sizeof(double),
              "a LatticeFermion site must be 24 doubles without padding");

// ---- The tree types of the shapes ------------------------------------------------------------
typedef Reference<LatticeFermion> Fld;
typedef Reference<Real> Re;
typedef Reference<Complex> Cx;
typedef GammaConst<Ns, Ns * Ns - 1> G5;
template <class A>
using Id = UnaryNode<OpIdentity, A>;
template <class A, class B>
using Add = BinaryNode<OpAdd, A, B>;
template <class A, class B>
using Sub = BinaryNode<OpSubtract, A, B>;
template <class A, class B>
using Mul = BinaryNode<OpMultiply, A, B>;
template <class A>
using ChP = UnaryNode<FnChiralProjectPlus, A>;
template <class A>
using ChM = UnaryNode<FnChiralProjectMinus, A>;
template <class A>
using G5Of = BinaryNode<OpGammaConstMultiply, G5, A>;
template <class A>
using TimesI = UnaryNode<FnTimesI, A>;

// ---- Operands, coefficients, ranges ----------------------------------------------------------
// The destination as an operand of its own kernel call.
struct Self {};

// The words of the destination, or of an operand, from site i on.
inline double* at(LatticeFermion& f, int i) { return reinterpret_cast<double*>(f.getF() + i); }
inline const double* src(LatticeFermion&, const Fld& f, int i) {
  return reinterpret_cast<const double*>(f.reference().getF() + i);
}
inline const double* src(LatticeFermion& dest, Self, int i) { return at(dest, i); }

inline double value(const Re& a) { return a.reference().elem().elem().elem().elem(); }

// A complex coefficient as two doubles, both negated for the subtracting forms.
struct Complex2 {
  double w[2];
};
inline Complex2 value(const Cx& c, bool negate) {
  const RComplex<double>& v = c.reference().elem().elem().elem();
  return negate ? Complex2{{-v.real(), -v.imag()}} : Complex2{{v.real(), v.imag()}};
}

// Lengths in colour vectors (4 a site) or in sites.
constexpr int kColorVectors = 4;
constexpr int kSites = 1;

// Calls kernel(first site, length in units) over the range of s: once,
// with length 0 for an empty range; a range whose length in colour vectors
// would not fit an int is split into consecutive calls.
template <class K>
inline void run(const OrderedSubset& s, int unit, K kernel) {
  constexpr long long kMaxSites = INT_MAX / kColorVectors;
  int first = s.start();
  long long left = static_cast<long long>(s.end()) - first + 1;
  do {
    const long long m = left <= 0 ? 0 : (left < kMaxSites ? left : kMaxSites);
    ++kernelCallCount;
    kernel(first, static_cast<int>(m) * unit);
    first += static_cast<int>(m);
    left -= m;
  } while (left > 0);
}

// ---- Kernel calls, by kernel signature --------------------------------------------------------
typedef void (*Kernel1)(double*, const double*, const double*, int);
typedef void (*Kernel2)(double*, const double*, const double*, const double*, int);
typedef void (*Kernel3)(double*, const double*, const double*, const double*, const double*,
                        int);

// z = k(x, y): zam_vadd3, zam_vsub3, zam_vsub_chp, zam_vsub_chm.
template <class X, class Y>
inline void call(Kernel1 k, int unit, LatticeFermion& z, const X& x, const Y& y,
                 const OrderedSubset& s) {
  run(s, unit, [&](int i, int n) { k(at(z, i), src(z, x, i), src(z, y, i), n); });
}
// z = k(a, x): zam_vscal3, zam_vscal_g5.
template <class X>
inline void callA(Kernel1 k, int unit, LatticeFermion& z, double a, const X& x,
                  const OrderedSubset& s) {
  run(s, unit, [&](int i, int n) { k(at(z, i), &a, src(z, x, i), n); });
}
// z = k(a, x, y): zam_vaxpy3, zam_vxpay_chp and the like; vcaxpy3 with a
// complex coefficient, two doubles at a.
template <class X, class Y>
inline void callA(Kernel2 k, int unit, LatticeFermion& z, const double* a, const X& x,
                  const Y& y, const OrderedSubset& s) {
  run(s, unit, [&](int i, int n) { k(at(z, i), a, src(z, x, i), src(z, y, i), n); });
}
template <class X, class Y>
inline void callA(Kernel2 k, int unit, LatticeFermion& z, double a, const X& x, const Y& y,
                  const OrderedSubset& s) {
  callA(k, unit, z, &a, x, y, s);
}
// z = k(a, x, b, y): zam_vaxpby3, zam_vaxpbg5y and the like.
template <class X, class Y>
inline void callAB(Kernel3 k, int unit, LatticeFermion& z, double a, const X& x, double b,
                   const Y& y, const OrderedSubset& s) {
  run(s, unit, [&](int i, int n) { k(at(z, i), &a, src(z, x, i), &b, src(z, y, i), n); });
}

// ---- The shapes ------------------------------------------------------------------------------
// One overload per shape: the tag, the tree in parentheses, and the kernel
// call, which sees the destination x, the tree t and the subset s.
#define ZAM_UNPAREN(...) __VA_ARGS__
#define ZAM_FAST(TAG, TREE, ...)                                                  \
  inline void evaluate(LatticeFermion& x, const TAG&,                             \
                       const ZAMExpr<ZAM_UNPAREN TREE, LatticeFermion>& e,        \
                       const OrderedSubset& s) {                                  \
    const auto& t = e.expression();                                               \
    __VA_ARGS__;                                                                  \
  }

// Scaling, sums and differences, in colour vectors.
ZAM_FAST(OpAssign, (Mul<Re, Fld>),
         callA(&zam_vscal3, kColorVectors, x, value(t.left()), t.right(), s))
ZAM_FAST(OpAssign, (Mul<Fld, Re>),
         callA(&zam_vscal3, kColorVectors, x, value(t.right()), t.left(), s))
ZAM_FAST(OpAddAssign, (Id<Fld>), call(&zam_vadd3, kColorVectors, x, Self(), t.child(), s))
ZAM_FAST(OpSubtractAssign, (Id<Fld>), call(&zam_vsub3, kColorVectors, x, Self(), t.child(), s))
ZAM_FAST(OpAssign, (Sub<Fld, Fld>),
         callA(&zam_vaxmy3, kColorVectors, x, 1.0, t.left(), t.right(), s))
ZAM_FAST(OpAddAssign, (Mul<Re, Fld>),
         callA(&zam_vaxpy3, kColorVectors, x, value(t.left()), t.right(), Self(), s))
ZAM_FAST(OpAddAssign, (Mul<Fld, Re>),
         callA(&zam_vaxpy3, kColorVectors, x, value(t.right()), t.left(), Self(), s))
ZAM_FAST(OpSubtractAssign, (Mul<Re, Fld>),
         callA(&zam_vaxpy3, kColorVectors, x, -value(t.left()), t.right(), Self(), s))
ZAM_FAST(OpAssign, (Add<Fld, Mul<Re, Fld>>),
         callA(&zam_vaxpy3, kColorVectors, x, value(t.right().left()), t.right().right(),
               t.left(), s))
ZAM_FAST(OpAssign, (Sub<Fld, Mul<Fld, Re>>),
         callA(&zam_vaxpy3, kColorVectors, x, -value(t.right().right()), t.right().left(),
               t.left(), s))
ZAM_FAST(OpAssign, (Add<Mul<Re, Fld>, Mul<Re, Fld>>),
         callAB(&zam_vaxpby3, kColorVectors, x, value(t.left().left()), t.left().right(),
                value(t.right().left()), t.right().right(), s))
ZAM_FAST(OpAssign, (Sub<Mul<Re, Fld>, Mul<Re, Fld>>),
         callAB(&zam_vaxmby3, kColorVectors, x, value(t.left().left()), t.left().right(),
                value(t.right().left()), t.right().right(), s))

// A Complex multiple added or subtracted (vcaxpy3, in colour vectors).
ZAM_FAST(OpAddAssign, (Mul<Cx, Fld>),
         callA(&vcaxpy3, kColorVectors, x, value(t.left(), false).w, t.right(), Self(), s))
ZAM_FAST(OpAddAssign, (Mul<Fld, Cx>),
         callA(&vcaxpy3, kColorVectors, x, value(t.right(), false).w, t.left(), Self(), s))
ZAM_FAST(OpSubtractAssign, (Mul<Cx, Fld>),
         callA(&vcaxpy3, kColorVectors, x, value(t.left(), true).w, t.right(), Self(), s))
ZAM_FAST(OpSubtractAssign, (Mul<Fld, Cx>),
         callA(&vcaxpy3, kColorVectors, x, value(t.right(), true).w, t.left(), Self(), s))

// Chiral projections, in sites.
ZAM_FAST(OpSubtractAssign, (ChP<Fld>), call(&zam_vsub_chp, kSites, x, Self(), t.child(), s))
ZAM_FAST(OpSubtractAssign, (ChM<Fld>), call(&zam_vsub_chm, kSites, x, Self(), t.child(), s))
ZAM_FAST(OpAddAssign, (Mul<Re, ChP<Fld>>),
         callA(&zam_vxpay_chp, kSites, x, value(t.left()), Self(), t.right().child(), s))
ZAM_FAST(OpAddAssign, (Mul<Re, ChM<Fld>>),
         callA(&zam_vxpay_chm, kSites, x, value(t.left()), Self(), t.right().child(), s))
ZAM_FAST(OpSubtractAssign, (Mul<Re, ChP<Fld>>),
         callA(&zam_vxmay_chp, kSites, x, value(t.left()), Self(), t.right().child(), s))
ZAM_FAST(OpSubtractAssign, (Mul<Re, ChM<Fld>>),
         callA(&zam_vxmay_chm, kSites, x, value(t.left()), Self(), t.right().child(), s))
ZAM_FAST(OpAssign, (Sub<Fld, Mul<Re, ChP<Fld>>>),
         callA(&zam_vxmay_chp, kSites, x, value(t.right().left()), t.left(),
               t.right().right().child(), s))
ZAM_FAST(OpAssign, (Sub<Fld, Mul<Re, ChM<Fld>>>),
         callA(&zam_vxmay_chm, kSites, x, value(t.right().left()), t.left(),
               t.right().right().child(), s))
ZAM_FAST(OpAssign, (Sub<Mul<Re, Fld>, ChP<Fld>>),
         callA(&zam_vaxmy_chp, kSites, x, value(t.left().left()), t.left().right(),
               t.right().child(), s))
ZAM_FAST(OpAssign, (Add<Mul<Re, Fld>, Mul<Re, ChP<Fld>>>),
         callAB(&zam_vaxpby_chp, kSites, x, value(t.left().left()), t.left().right(),
                value(t.right().left()), t.right().right().child(), s))
ZAM_FAST(OpAssign, (Add<Mul<Re, Fld>, Mul<Re, ChM<Fld>>>),
         callAB(&zam_vaxpby_chm, kSites, x, value(t.left().left()), t.left().right(),
                value(t.right().left()), t.right().right().child(), s))
ZAM_FAST(OpAssign, (Sub<Mul<Re, Fld>, Mul<Re, ChP<Fld>>>),
         callAB(&zam_vaxmby_chp, kSites, x, value(t.left().left()), t.left().right(),
                value(t.right().left()), t.right().right().child(), s))
ZAM_FAST(OpAssign, (Sub<Mul<Re, Fld>, Mul<Re, ChM<Fld>>>),
         callAB(&zam_vaxmby_chm, kSites, x, value(t.left().left()), t.left().right(),
                value(t.right().left()), t.right().right().child(), s))

// gamma_5, in sites.
ZAM_FAST(OpAssign, (Mul<Re, G5Of<Fld>>),
         callA(&zam_vscal_g5, kSites, x, value(t.left()), t.right().right(), s))
ZAM_FAST(OpAssign, (Add<Mul<Re, Fld>, Mul<Re, G5Of<Fld>>>),
         callAB(&zam_vaxpbg5y, kSites, x, value(t.left().left()), t.left().right(),
                value(t.right().left()), t.right().right().right(), s))
ZAM_FAST(OpAssign, (Sub<Fld, Mul<Re, G5Of<Fld>>>),
         callA(&zam_vxmag5y, kSites, x, value(t.right().left()), t.left(),
               t.right().right().right(), s))
ZAM_FAST(OpAssign, (G5Of<Sub<Mul<Re, Fld>, Mul<Re, Fld>>>),
         callAB(&zam_vg5axmby, kSites, x, value(t.right().left().left()),
                t.right().left().right(), value(t.right().right().left()),
                t.right().right().right(), s))
ZAM_FAST(OpAssign, (Add<Mul<Re, Fld>, Mul<Re, G5Of<TimesI<Fld>>>>),
         callAB(&zam_vaxpbg5iy, kSites, x, value(t.left().left()), t.left().right(),
                value(t.right().left()), t.right().right().right().child(), s))
ZAM_FAST(OpAssign, (Sub<Mul<Re, Fld>, Mul<Re, G5Of<TimesI<Fld>>>>),
         callAB(&zam_vaxmbg5iy, kSites, x, value(t.left().left()), t.left().right(),
                value(t.right().left()), t.right().right().right().child(), s))
ZAM_FAST(OpAddAssign, (Mul<Re, G5Of<TimesI<Fld>>>),
         callA(&zam_vxpag5iy, kSites, x, value(t.left()), Self(), t.right().right().child(), s))
ZAM_FAST(OpSubtractAssign, (Mul<Re, G5Of<TimesI<Fld>>>),
         callA(&zam_vxmag5iy, kSites, x, value(t.left()), Self(), t.right().right().child(), s))

#undef ZAM_FAST
#undef ZAM_UNPAREN

// x *= a: the identity node of a Real, a one-value expression.
inline void evaluate(LatticeFermion& x, const OpMultiplyAssign&, const ZAMExpr<Id<Re>, Real>& e,
                     const OrderedSubset& s) {
  callA(&zam_vscal3, kColorVectors, x, value(e.expression().child()), Self(), s);
}

}  // namespace detail

// Kernel calls made by the fast paths in this process.
inline unsigned long long kernelCalls() { return detail::kernelCallCount; }

}  // namespace FastPath

// The shapes take part in every unqualified call of evaluate.
using FastPath::detail::evaluate;

// ---- Operators of ordered subset views ----------------------------------------------------------
// x[s] *= w, w a plain number.
inline void operator*=(const OSubLattice<site::Fermion<double>, OrderedSubset>& d,
                       const double& w) {
  using namespace FastPath::detail;
  callA(&zam_vscal3, kColorVectors, d.field(), w, Self(), d.subset());
}
// x[s] /= a: a multiplication by 1.0/a, computed once.
inline void operator/=(const OSubLattice<site::Fermion<double>, OrderedSubset>& d,
                       const Real& a) {
  using namespace FastPath::detail;
  callA(&zam_vscal3, kColorVectors, d.field(), 1.0 / value(Re(a)), Self(), d.subset());
}

}  // namespace ZAM

#endif
