// Site types: storage order and sizes, zeroing and negation at the bit
// level, unit-matrix assignment, precision conversion, the result-type
// traits, and the per-site arithmetic of the reality and scalar levels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

#include "site_test_util.h"
#include "zam_types.h"

using namespace ZAM;
using sitetest::Cx;

namespace {

// Word w of a site value, read straight from its storage.
template <class W, class T>
W word(const T& x, int w) {
  // The index counts words of type W, not bytes: with float, word 15 is bytes 60 to 63. Copying
  // with memcpy avoids reading the object through an unrelated pointer type.
  W v;
  std::memcpy(&v, reinterpret_cast<const unsigned char*>(&x) + w * sizeof(W), sizeof(W));
  return v;
}

// Every double word of x set to its position 0, 1, 2, ...
template <class T>
T numberedWords() {
  T x;
  // T must consist of doubles only, so that its size is a multiple of 8 and the words cover it
  // fully. A propagator has 2304 / 8 = 288 words, numbered 0 to 287, all exact as doubles.
  double w[sizeof(T) / sizeof(double)];
  for (std::size_t i = 0; i < sizeof(T) / sizeof(double); ++i) w[i] = double(i);
  std::memcpy(static_cast<void*>(&x), w, sizeof(T));
  return x;
}

// Tests the bytes and not the values, so a -0.0 anywhere makes it fail although it equals 0.0.
template <class T>
bool allBitsZero(const T& x) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(&x);
  for (std::size_t i = 0; i < sizeof(T); ++i)
    if (p[i] != 0) return false;
  return true;
}

}  // namespace

// ---- Sizes ----------------------------------------------------------------------------------
template <class Field, std::size_t Bytes>
struct SizeCase {
  // Typed tests are parameterised by types alone, so the expected byte count travels as a template
  // constant beside the field type.
  typedef Field Field_t;
  static constexpr std::size_t bytes = Bytes;
};

template <class C>
class SiteSize : public ::testing::Test {};

// The sizes follow from the index ranges: a fermion is 4 spins * 3 colours * 2 words * 8 bytes =
// 192, and a propagator is 16 * 9 * 2 * 8 = 2304. One-value types are wrapped in OLattice so that
// Field_t::Subtype_t works for them too.
typedef ::testing::Types<
    SizeCase<LatticeFermion, 192>, SizeCase<LatticePropagator, 2304>,
    SizeCase<LatticeColorMatrix, 144>, SizeCase<LatticeColorVector, 48>,
    SizeCase<LatticeStaggeredFermion, 48>, SizeCase<LatticeStaggeredPropagator, 144>,
    SizeCase<LatticeSpinMatrix, 256>, SizeCase<LatticeComplex, 16>, SizeCase<LatticeReal, 8>,
    SizeCase<LatticeInteger, 4>, SizeCase<LatticeBoolean, 1>, SizeCase<LatticeSeed, 16>,
    SizeCase<LatticeColorMatrixF, 72>, SizeCase<LatticePropagatorF, 1152>,
    SizeCase<LatticeColorVectorF, 24>, SizeCase<LatticeFermionF, 96>,
    SizeCase<LatticeStaggeredFermionF, 24>, SizeCase<LatticeStaggeredPropagatorF, 72>,
    SizeCase<LatticeComplexF, 8>, SizeCase<OLattice<Real::Subtype_t>, 8>,
    SizeCase<OLattice<RealF::Subtype_t>, 4>, SizeCase<OLattice<SpinMatrix::Subtype_t>, 256>,
    SizeCase<OLattice<Propagator::Subtype_t>, 2304>,
    SizeCase<OLattice<StaggeredFermion::Subtype_t>, 48>>
    SizeCases;
TYPED_TEST_SUITE(SiteSize, SizeCases);

TYPED_TEST(SiteSize, SiteValueIsItsWordsOnly) {
  typedef typename TypeParam::Field_t::Subtype_t Site;
  EXPECT_EQ(sizeof(Site), TypeParam::bytes);
  // This property is what makes the memcpy, memset and memcmp calls on site values in these tests
  // valid.
  EXPECT_TRUE(std::is_trivially_copyable<Site>::value);
  // A trivial default constructor leaves the words uninitialised, so a declared site value must be
  // assigned before it is read.
  EXPECT_TRUE(std::is_trivially_default_constructible<Site>::value);
  EXPECT_TRUE(std::is_standard_layout<Site>::value);
  // The one-value container holds its site value inline.
  EXPECT_EQ(sizeof(OScalar<Site>), TypeParam::bytes);
  EXPECT_TRUE(std::is_trivially_copyable<OScalar<Site>>::value);
}

TEST(SiteSize, FieldIsTwoPointers) {
  // The object size must not depend on the site type: a 2304-byte propagator site and a 1-byte
  // boolean site give the same result, since the site data lives outside the object.
  EXPECT_EQ(sizeof(LatticePropagator), 2 * sizeof(void*));
  EXPECT_EQ(sizeof(LatticeBoolean), 2 * sizeof(void*));
}

TEST(SiteSize, StandardNamesAreTheSameTypes) {
  // The extra parentheses keep the comma in the template argument list from splitting the macro
  // argument.
  EXPECT_TRUE((std::is_same<LatticeColorMatrixD3, LatticeColorMatrix>::value));
  EXPECT_TRUE((std::is_same<LatticePropagatorD, LatticePropagator>::value));
  EXPECT_TRUE((std::is_same<WordType<LatticeFermionF>::Type_t, float>::value));
  EXPECT_TRUE((std::is_same<WordType<LatticeSeed>::Type_t, int>::value));
  EXPECT_TRUE((std::is_same<WordType<Boolean>::Type_t, bool>::value));
  EXPECT_TRUE((std::is_same<WordType<Propagator>::Type_t, double>::value));
  EXPECT_TRUE((std::is_same<SimpleScalar<double>::Type_t, Real>::value));
  EXPECT_TRUE((std::is_same<SimpleScalar<int>::Type_t, Integer>::value));
}

// ---- Storage positions ------------------------------------------------------------------------
TEST(SiteStorage, ColorMatrixRowByRowRealFirst) {
  auto u = numberedWords<LatticeColorMatrix::Subtype_t>();
  for (int c = 0; c < 3; ++c)
    for (int d = 0; d < 3; ++d) {
      // Each complex number takes two words, real then imaginary. Element (1, 0) is number 1 * 3 +
      // 0 = 3, so its words are 6 and 7.
      EXPECT_EQ(u.elem().elem(c, d).real(), (c * 3 + d) * 2);
      EXPECT_EQ(u.elem().elem(c, d).imag(), (c * 3 + d) * 2 + 1);
    }
  EXPECT_EQ(sitetest::cx(u.elem().elem(0, 1)), Cx(2, 3));
  EXPECT_EQ(sitetest::cx(u.elem().elem(1, 0)), Cx(6, 7));
}

TEST(SiteStorage, FermionSpinSlowestThenColour) {
  auto psi = numberedWords<LatticeFermion::Subtype_t>();
  for (int s = 0; s < 4; ++s)
    for (int c = 0; c < 3; ++c) {
      // Colour runs fastest: spin 2, colour 1 is complex number 7, stored in words 14 and 15.
      EXPECT_EQ(psi.elem(s).elem(c).real(), (s * 3 + c) * 2);
      EXPECT_EQ(psi.elem(s).elem(c).imag(), (s * 3 + c) * 2 + 1);
    }
}

TEST(SiteStorage, PropagatorSpinElementsRowByRow) {
  auto p = numberedWords<LatticePropagator::Subtype_t>();
  for (int s = 0; s < 4; ++s)
    for (int t = 0; t < 4; ++t)
      for (int c = 0; c < 3; ++c)
        for (int d = 0; d < 3; ++d) {
          // Each spin element holds a full 3 x 3 colour block of 9 complex numbers. For s = 1, t =
          // 2, c = d = 0 this gives (6 * 9) * 2 = 108, and c = d = 2 gives (54 + 8) * 2 = 124.
          const int w = ((s * 4 + t) * 9 + c * 3 + d) * 2;
          ASSERT_EQ(p.elem(s, t).elem(c, d).real(), w);
          ASSERT_EQ(p.elem(s, t).elem(c, d).imag(), w + 1);
        }
  // Spin element (1, 2) occupies words 108 to 125.
  EXPECT_EQ(p.elem(1, 2).elem(0, 0).real(), 108);
  EXPECT_EQ(p.elem(1, 2).elem(2, 2).imag(), 125);
}

TEST(SiteStorage, OtherCompositions) {
  auto sm = numberedWords<LatticeSpinMatrix::Subtype_t>();
  EXPECT_EQ(sm.elem(2, 3).elem().real(), (2 * 4 + 3) * 2);
  auto cv = numberedWords<LatticeColorVector::Subtype_t>();
  EXPECT_EQ(cv.elem().elem(2).imag(), 5);
  auto sf = numberedWords<LatticeStaggeredFermion::Subtype_t>();
  // The staggered type still has a spin level, of which index 0 is used here, so the colour index
  // alone decides the word: colour 1 starts at word 2.
  EXPECT_EQ(sf.elem(0).elem(1).real(), 2);
  auto sp = numberedWords<LatticeStaggeredPropagator::Subtype_t>();
  EXPECT_EQ(sp.elem(0, 0).elem(2, 1).real(), (2 * 3 + 1) * 2);
  auto z = numberedWords<LatticeComplex::Subtype_t>();
  EXPECT_EQ(z.elem().elem().real(), 0);
  EXPECT_EQ(z.elem().elem().imag(), 1);

  LatticeSeed::Subtype_t seed;
  // The limbs are written through the accessors and read back raw, which fixes limb 0 at the
  // lowest address with no padding between the four ints.
  for (int i = 0; i < 4; ++i) seed.elem().elem(i).elem() = 10 + i;
  for (int i = 0; i < 4; ++i) EXPECT_EQ(word<int>(seed, i), 10 + i);

  LatticeFermionF::Subtype_t psif;
  // This goes the opposite way to the numbered cases: one element is written by accessor and found
  // in storage at word (2 * 3 + 1) * 2 + 1 = 15.
  psif.elem(2).elem(1).imag() = 7.5f;
  EXPECT_EQ(word<float>(psif, (2 * 3 + 1) * 2 + 1), 7.5f);
}

// ---- Zeroing, negation, unit matrices ------------------------------------------------------------
TEST(SiteValues, ZeroIsAllBitsZeroAndNegationGivesNegativeZero) {
  std::mt19937 rng(1);
  // Starting from random contents means that assigning zero has to overwrite the words, not merely
  // find them already clear.
  auto p = sitetest::randomSite<LatticePropagator::Subtype_t>(rng);
  p = zero;
  EXPECT_TRUE(allBitsZero(p));
  auto m = -p;
  for (std::size_t w = 0; w < sizeof(m) / 8; ++w) {
    const double v = word<double>(m, int(w));
    ASSERT_EQ(v, 0.0);
    // Since -0.0 == 0.0, the equality above cannot tell the two apart. Negation must flip the sign
    // bit; computing 0.0 - x would give +0.0 and fail here.
    ASSERT_TRUE(std::signbit(v)) << w;
  }
  LatticeFermion::Subtype_t psi(zero);
  EXPECT_TRUE(allBitsZero(psi));
  RComplex<double> z(1.5, -2.0);
  zero_rep(z);
  EXPECT_TRUE(allBitsZero(z));
  // Copy initialisation compiles only if zero converts implicitly, unlike the direct form used for
  // psi.
  LatticeSeed::Subtype_t seed = zero;
  EXPECT_TRUE(allBitsZero(seed));
  LatticeBoolean::Subtype_t b(zero);
  EXPECT_FALSE(toBool(b));
}

TEST(SiteValues, RealAssignedToMatrixIsMultipleOfUnit) {
  std::mt19937 rng(2);
  // The random start ensures that the zeros off the diagonal come from the assignment itself.
  auto u = sitetest::randomSite<LatticeColorMatrix::Subtype_t>(rng);
  u = Real::Subtype_t(2.5);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_EQ(sitetest::cx(u.elem().elem(i, j)), i == j ? Cx(2.5, 0) : Cx(0, 0));

  // A complex assigned to a colour matrix: its value on the diagonal.
  LatticeComplex::Subtype_t z;
  z.elem().elem() = RComplex<double>(1.0, -3.0);
  u = z;
  EXPECT_EQ(sitetest::cx(u.elem().elem(1, 1)), Cx(1, -3));
  EXPECT_EQ(sitetest::cx(u.elem().elem(1, 2)), Cx(0, 0));

  // The one-value SpinMatrix made from 1.0 is the 4 x 4 unit matrix.
  SpinMatrix one(1.0);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      EXPECT_EQ(sitetest::cx(one.elem().elem(i, j).elem()), i == j ? Cx(1, 0) : Cx(0, 0));

  // A propagator assigned a real: unit in spin and colour.
  auto p = sitetest::randomSite<LatticePropagator::Subtype_t>(rng);
  p = Real::Subtype_t(-1.0);
  EXPECT_EQ(sitetest::cx(p.elem(2, 2).elem(1, 1)), Cx(-1, 0));
  // The next two elements differ from the diagonal in one index pair each, colour (0, 1) and then
  // spin (2, 3); either mismatch alone must give zero.
  EXPECT_EQ(sitetest::cx(p.elem(2, 2).elem(0, 1)), Cx(0, 0));
  EXPECT_EQ(sitetest::cx(p.elem(2, 3).elem(1, 1)), Cx(0, 0));
}

TEST(SiteValues, RealAddedToMatrixChangesDiagonalRealPartsOnly) {
  std::mt19937 rng(3);
  const auto u = sitetest::randomSite<LatticeColorMatrix::Subtype_t>(rng);
  const Real::Subtype_t two(2.0);
  // The forms are matrix plus real, real plus matrix and in-place addition. All three must agree,
  // and the form number is printed on failure.
  for (int form = 0; form < 3; ++form) {
    LatticeColorMatrix::Subtype_t v = u;
    if (form == 0) v = u + two;
    if (form == 1) v = two + u;
    if (form == 2) v += two;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        const Cx expect = sitetest::cx(u.elem().elem(i, j)) + (i == j ? Cx(2, 0) : Cx(0, 0));
        EXPECT_EQ(sitetest::cx(v.elem().elem(i, j)), expect) << form;
        EXPECT_EQ(v.elem().elem(i, j).imag(), u.elem().elem(i, j).imag());
      }
  }
  // Real minus matrix is not symmetric: the diagonal becomes 2 - u, while elements off the
  // diagonal are negated, not copied.
  const auto w = two - u;
  EXPECT_EQ(sitetest::cx(w.elem().elem(0, 0)), Cx(2, 0) - sitetest::cx(u.elem().elem(0, 0)));
  EXPECT_EQ(sitetest::cx(w.elem().elem(0, 1)), -sitetest::cx(u.elem().elem(0, 1)));
}

// ---- Precision conversion -------------------------------------------------------------------------
TEST(SiteValues, PrecisionConversionIsWordByWordNearest) {
  LatticeColorMatrix::Subtype_t u;
  // The site value starts uninitialised, so it is cleared before one element is set; otherwise the
  // conversion would read indeterminate words.
  u.elem() = zero;
  u.elem().elem(0, 1) = RComplex<double>(0.1, -1.0 / 3.0);
  LatticeColorMatrixF::Subtype_t uf;
  uf = u;
  EXPECT_EQ(uf.elem().elem(0, 1).real(), 0.1f);
  EXPECT_EQ(uf.elem().elem(0, 1).imag(), static_cast<float>(-1.0 / 3.0));
  LatticeColorMatrix::Subtype_t back(uf);
  EXPECT_EQ(back.elem().elem(0, 1).real(), static_cast<double>(0.1f));
  // The precision lost on the way to float does not come back: the widened 0.1f is a different
  // double from 0.1.
  EXPECT_NE(back.elem().elem(0, 1).real(), 0.1);

  Real a(0.1);
  RealF af(a);
  EXPECT_EQ(af.elem().elem().elem().elem(), 0.1f);

  // An integer becomes the equal double; a real a complex (value, 0).
  Integer k(-7);
  Real r(k);
  EXPECT_EQ(r.elem().elem().elem().elem(), -7.0);
  LatticeComplex::Subtype_t z;
  // The conversion is made between site values, so r.elem() first strips the one-value container.
  z = r.elem();
  EXPECT_EQ(sitetest::cx(z.elem().elem()), Cx(-7, 0));
}

// ---- Result-type traits -----------------------------------------------------------------------------
namespace {
// The general case reports false. The specialisation below is chosen when BinaryReturn<A, B, Op>
// has a Type_t; if it has none, substitution fails quietly and this case remains. Note that Op
// comes first here but last in BinaryReturn.
template <class Op, class A, class B, class = void>
struct HasBinary : std::false_type {};
template <class Op, class A, class B>
struct HasBinary<Op, A, B, std::void_t<typename BinaryReturn<A, B, Op>::Type_t>> : std::true_type {
};
}  // namespace

// The expected types follow the index structure. A colour matrix times a spin matrix carries both
// kinds of index and so becomes a propagator, a trace over colour leaves a spin matrix, and a
// trace over spin leaves a colour matrix. Mixed integer and real operands take the real type.
TEST(SiteTraits, ResultSiteTypes) {
  typedef Real::Subtype_t R;
  typedef Integer::Subtype_t I;
  typedef Complex::Subtype_t Z;
  typedef Boolean::Subtype_t B;
  typedef ColorMatrix::Subtype_t U;
  typedef ColorVector::Subtype_t V;
  typedef Fermion::Subtype_t F;
  typedef Propagator::Subtype_t P;
  typedef SpinMatrix::Subtype_t S;
  typedef StaggeredFermion::Subtype_t SF;
  EXPECT_TRUE((std::is_same<BinaryReturn<R, I, OpMultiply>::Type_t, R>::value));
  EXPECT_TRUE((std::is_same<BinaryReturn<I, I, OpMultiply>::Type_t, I>::value));
  EXPECT_TRUE((std::is_same<BinaryReturn<I, Z, OpMultiply>::Type_t, Z>::value));
  EXPECT_TRUE((std::is_same<BinaryReturn<R, Z, OpMultiply>::Type_t, Z>::value));
  EXPECT_TRUE((std::is_same<BinaryReturn<U, F, OpMultiply>::Type_t, F>::value));
  EXPECT_TRUE((std::is_same<BinaryReturn<U, P, OpMultiply>::Type_t, P>::value));
  EXPECT_TRUE((std::is_same<BinaryReturn<U, S, OpMultiply>::Type_t, P>::value));
  EXPECT_TRUE((std::is_same<BinaryReturn<R, F, OpMultiply>::Type_t, F>::value));
  EXPECT_TRUE((std::is_same<BinaryReturn<U, V, OpAdjMultiply>::Type_t, V>::value));
  EXPECT_TRUE((std::is_same<BinaryReturn<R, R, OpGT>::Type_t, B>::value));
  EXPECT_TRUE((std::is_same<BinaryReturn<R, R, OpLT>::Type_t, B>::value));
  EXPECT_TRUE((std::is_same<BinaryReturn<I, I, OpEQ>::Type_t, B>::value));
  EXPECT_TRUE((std::is_same<BinaryReturn<B, B, OpAnd>::Type_t, B>::value));
  EXPECT_TRUE((std::is_same<BinaryReturn<B, B, OpBitwiseOr>::Type_t, B>::value));
  EXPECT_TRUE((std::is_same<BinaryReturn<I, I, OpMod>::Type_t, I>::value));
  EXPECT_TRUE((std::is_same<BinaryReturn<R, R, FnCmplx>::Type_t, Z>::value));
  EXPECT_TRUE((std::is_same<BinaryReturn<R, R, FnArcTan2>::Type_t, R>::value));
  EXPECT_TRUE((std::is_same<UnaryReturn<Z, FnReal>::Type_t, R>::value));
  EXPECT_TRUE((std::is_same<UnaryReturn<Z, FnImag>::Type_t, R>::value));
  EXPECT_TRUE((std::is_same<UnaryReturn<U, FnTrace>::Type_t, Z>::value));
  EXPECT_TRUE((std::is_same<UnaryReturn<P, FnTrace>::Type_t, Z>::value));
  EXPECT_TRUE((std::is_same<UnaryReturn<U, FnRealTrace>::Type_t, R>::value));
  EXPECT_TRUE((std::is_same<UnaryReturn<P, FnTraceColor>::Type_t, S>::value));
  EXPECT_TRUE((std::is_same<UnaryReturn<P, FnTraceSpin>::Type_t, U>::value));
  EXPECT_TRUE((std::is_same<UnaryReturn<F, FnLocalNorm2>::Type_t, R>::value));
  EXPECT_TRUE((std::is_same<UnaryReturn<P, FnAdjoint>::Type_t, P>::value));
  // The result is single precision although Real is double, so callers that need a Real must
  // convert it.
  EXPECT_TRUE((std::is_same<UnaryReturn<Seed::Subtype_t, FnSeedToFloat>::Type_t,
                            RealF::Subtype_t>::value));
  EXPECT_TRUE((std::is_same<BinaryReturn<SF, SF, FnLocalInnerProduct>::Type_t, Z>::value));
  EXPECT_TRUE((std::is_same<BinaryReturn<F, F, FnTraceSpinOuterProduct>::Type_t, U>::value));
  EXPECT_TRUE((std::is_same<BinaryReturn<F, F, FnOuterProduct>::Type_t, P>::value));
  EXPECT_TRUE((std::is_same<BinaryReturn<P, P, FnQuarkContract13>::Type_t, P>::value));
  EXPECT_TRUE((std::is_same<BinaryReturn<P, P, FnTraceColorMultiply>::Type_t, S>::value));
  EXPECT_TRUE((std::is_same<BinaryReturn<Gamma, S, OpGammaTypeMultiply>::Type_t, S>::value));
  EXPECT_TRUE((std::is_same<BinaryReturn<P, Gamma, OpMultiplyGammaType>::Type_t, P>::value));
  EXPECT_TRUE(
      (std::is_same<BinaryReturn<GammaConst<4, 15>, F, OpGammaConstMultiply>::Type_t, F>::value));
  EXPECT_TRUE((std::is_same<TrinaryReturn<U, U, U, FnColorContract>::Type_t, Z>::value));
  EXPECT_TRUE((std::is_same<TrinaryReturn<V, V, V, FnColorContract>::Type_t, Z>::value));
  EXPECT_TRUE((std::is_same<TrinaryReturn<B, F, F, FnWhere>::Type_t, F>::value));
  EXPECT_TRUE((std::is_same<UnaryReturn<F, FnPeekSpinVector>::Type_t, V>::value));
  EXPECT_TRUE((std::is_same<UnaryReturn<U, FnPeekColorMatrix>::Type_t, Z>::value));

  // Operations the site types do not define have no result type.
  EXPECT_FALSE((HasBinary<OpAdd, U, F>::value));
  EXPECT_FALSE((HasBinary<OpMultiply, F, F>::value));
  // Gamma matrices may multiply a fermion from the left, as checked above, but a fermion has one
  // spin index and nothing for a gamma on its right to act on.
  EXPECT_FALSE((HasBinary<OpMultiply, F, Gamma>::value));
  EXPECT_FALSE((HasBinary<OpAdd, F, R>::value));
}

// ---- Reality-level arithmetic -----------------------------------------------------------------------
TEST(SiteArithmetic, ComplexAndRealWords) {
  const RComplex<double> a(1.5, -2.0), b(0.25, 3.0);
  // The operands are short binary fractions, so products and sums are exact and can be compared
  // with ==. Here the result is (0.375 + 6, 4.5 - 0.5) = (6.375, 4).
  EXPECT_EQ(sitetest::cx(a * b), Cx(1.5 * 0.25 - (-2.0) * 3.0, 1.5 * 3.0 + (-2.0) * 0.25));
  EXPECT_EQ(sitetest::cx(a + b), Cx(1.75, 1.0));
  EXPECT_EQ(sitetest::cx(a - b), Cx(1.25, -5.0));
  EXPECT_EQ(sitetest::cx(RScalar<double>(2.0) * a), Cx(3.0, -4.0));
  EXPECT_EQ(sitetest::cx(a / RScalar<double>(4.0)), Cx(0.375, -0.5));
  // Multiplying by i maps (re, im) to (-im, re), so (1.5, -2) becomes (2, 1.5). It needs a swap
  // and a sign change but no multiplication.
  EXPECT_EQ(sitetest::cx(timesI(a)), Cx(2.0, 1.5));
  EXPECT_EQ(sitetest::cx(timesMinusI(a)), Cx(-2.0, -1.5));
  EXPECT_EQ(sitetest::cx(timesI(timesI(a))), -Cx(1.5, -2.0));
  EXPECT_EQ(sitetest::cx(timesMinusI(timesI(a))), Cx(1.5, -2.0));
  EXPECT_EQ(sitetest::cx(conj(a)), Cx(1.5, 2.0));
  EXPECT_EQ(real(a).elem(), 1.5);
  EXPECT_EQ(imag(a).elem(), -2.0);
  EXPECT_EQ(sitetest::cx(cmplx(RScalar<double>(4.0), RScalar<int>(-1))), Cx(4.0, -1.0));
  EXPECT_EQ(localNorm2(a).elem(), 1.5 * 1.5 + 4.0);
  // The first operand is the one conjugated: (1.5 + 2i) * (0.25 + 3i) = -5.625 + 5i. Exchanging
  // the operands would flip the sign of the imaginary part.
  EXPECT_EQ(sitetest::cx(localInnerProduct(a, b)), std::conj(Cx(1.5, -2.0)) * Cx(0.25, 3.0));

  RComplex<double> d = a;
  d *= RScalar<int>(3);
  EXPECT_EQ(sitetest::cx(d), Cx(4.5, -6.0));
  d /= RScalar<double>(3.0);
  EXPECT_EQ(sitetest::cx(d), Cx(1.5, -2.0));
  // The in-place product needs the old real part for the new imaginary part. Using the already
  // updated 6.375 would give 6.375 * 3 - 0.5 = 18.625 instead of 4.
  d *= b;
  EXPECT_EQ(sitetest::cx(d), sitetest::cx(a * b));

  // int with int stays int; int meeting double becomes double.
  auto k = RScalar<int>(7) / RScalar<int>(2);
  EXPECT_TRUE((std::is_same<decltype(k), RScalar<int>>::value));
  // Division of two ints truncates, so 7 / 2 is 3; one double operand gives 3.5 on the next line.
  EXPECT_EQ(k.elem(), 3);
  EXPECT_EQ((RScalar<int>(7) / RScalar<double>(2.0)).elem(), 3.5);
  EXPECT_EQ((RScalar<int>(7) % RScalar<int>(3)).elem(), 1);
  RScalar<int> m(-3);
  m >>= RScalar<int>(1);
  // The right shift keeps the sign and rounds down: -3 becomes -2, whereas -3 / 2 would give -1.
  EXPECT_EQ(m.elem(), -2);
}

TEST(SiteArithmetic, RealFunctionsAndComparisons) {
  typedef Real::Subtype_t R;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(toBool(R(nan) < R(1.0)));
  // Every ordered comparison with NaN is false, so <= cannot be implemented as the negation of >:
  // that would return true here.
  EXPECT_FALSE(toBool(R(nan) <= R(1.0)));
  EXPECT_FALSE(toBool(R(1.0) < R(nan)));
  EXPECT_TRUE(toBool(R(1.0) < R(2.0)));
  EXPECT_TRUE(toBool(R(2.0) <= R(2.0)));
  const R f = fabs(R(-0.0));
  // A version written as x < 0 ? -x : x would leave -0.0 unchanged, since -0.0 is not less than
  // zero. The sign bit must be cleared.
  EXPECT_FALSE(std::signbit(f.elem().elem().elem()));
  EXPECT_EQ(sqrt(R(2.25)).elem().elem().elem(), 1.5);
  EXPECT_TRUE(std::isnan(sqrt(R(-1.0)).elem().elem().elem()));
  // The first operand is y and the second x. The point x = -1, y = 1 lies in the second quadrant,
  // so swapped operands would give a different angle.
  EXPECT_EQ(atan2(R(1.0), R(-1.0)).elem().elem().elem(), std::atan2(1.0, -1.0));
  EXPECT_EQ(pow(R(2.0), R(10.0)).elem().elem().elem(), 1024.0);
  // Floor rounds towards minus infinity; truncation would give -1.
  EXPECT_EQ(floor(R(-1.5)).elem().elem().elem(), -2.0);

  typedef Boolean::Subtype_t B;
  EXPECT_TRUE(toBool(B(true) && B(true)));
  EXPECT_FALSE(toBool(B(true) && B(false)));
  EXPECT_TRUE(toBool(B(false) | B(true)));
  EXPECT_FALSE(toBool(B(true) & B(false)));
  B acc(false);
  acc |= B(true);
  EXPECT_TRUE(toBool(acc));
  acc &= B(false);
  EXPECT_FALSE(toBool(acc));

  // where: the second operand where the condition holds, else the third;
  // a number as condition selects where it is not zero.
  EXPECT_EQ(where(B(true), R(1.0), R(2.0)).elem().elem().elem(), 1.0);
  EXPECT_EQ(where(B(false), R(1.0), R(2.0)).elem().elem().elem(), 2.0);
  EXPECT_EQ(where(Real::Subtype_t(0.0), R(1.0), R(2.0)).elem().elem().elem(), 2.0);
  EXPECT_EQ(where(Integer::Subtype_t(3), R(1.0), R(2.0)).elem().elem().elem(), 1.0);
}

// ---- Seeds ------------------------------------------------------------------------------------------
namespace {
typedef Seed::Subtype_t SeedSite;
// Splits v into four limbs of 12 bits, lowest first, which covers 48 bits. The value 2^47 - 1
// becomes 4095, 4095, 4095, 2047, so in a value reduced modulo 2^47 the top limb uses 11 bits.
SeedSite seedFrom(long long v) {
  SeedSite s;
  for (int i = 0; i < 4; ++i) s.elem().elem(i).elem() = int((v >> (12 * i)) & 4095);
  return s;
}
// Inverse of seedFrom: it starts at the top limb and shifts by 12 before each or. This is correct
// only while the limbs stay within 0 to 4095, since a larger one would overlap its neighbour.
long long seedValue(const SeedSite& s) {
  long long v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 12) | s.elem().elem(i).elem();
  return v;
}
}  // namespace

TEST(SiteSeed, ArithmeticModulo2To47) {
  const long long mod = 1LL << 47;
  // The multiplier built by shifts and ors from the integer 1222.
  SeedSite m;
  m = Integer::Subtype_t(1222);
  const Integer::Subtype_t twelve(12);
  // A shift by 12 moves the value up one whole limb and leaves limb 0 empty, so the or works as an
  // addition. After three rounds 1222 has reached limb 3, below the limit of 2048, and no bits are
  // lost.
  m = (m << twelve) | Integer::Subtype_t(1498);
  m = (m << twelve) | Integer::Subtype_t(712);
  m = (m << twelve) | Integer::Subtype_t(1645);
  EXPECT_EQ(seedValue(m), 84000335758957LL);
  EXPECT_EQ(m.elem().elem(0).elem(), 1645);
  EXPECT_EQ(m.elem().elem(3).elem(), 1222);

  // Products against 128-bit arithmetic.
  const long long vals[] = {1, 11, 84000335758957LL, mod - 1, 123456789012345LL, 4095};
  for (long long a : vals)
    for (long long b : vals) {
      // Two 47-bit factors give up to 94 bits, too many for long long. The pair (mod - 1) * (mod -
      // 1) is a good check of the wrap-around, as it must give 1.
      const unsigned __int128 p = (unsigned __int128)a * (unsigned __int128)b;
      const long long expect = (long long)(p % (unsigned __int128)mod);
      EXPECT_EQ(seedValue(seedFrom(a) * seedFrom(b)), expect) << a << " * " << b;
      // A shift by 5 is not a whole limb, so bits must carry from one limb into the next and those
      // from bit 47 up must drop out. For example, mod - 1 becomes 2^47 - 32.
      EXPECT_EQ(seedValue(seedFrom(a) << Integer::Subtype_t(5)), (long long)(((unsigned __int128)a << 5) % mod));
    }

  // From an integer: limbs of i & 4095, (i >> 12) & 4095, (i >> 24) & 4095, 0.
  SeedSite s;
  // An int of -1 has all bits set, yet the top limb stays 0: the sign is not extended, and the
  // seed is 2^36 - 1.
  s = Integer::Subtype_t(-1);
  EXPECT_EQ(s.elem().elem(0).elem(), 4095);
  EXPECT_EQ(s.elem().elem(2).elem(), 4095);
  EXPECT_EQ(s.elem().elem(3).elem(), 0);

  EXPECT_TRUE(toBool(seedFrom(77) == seedFrom(77)));
  EXPECT_FALSE(toBool(seedFrom(77) == seedFrom(78)));
}

TEST(SiteSeed, SeedToFloat) {
  EXPECT_EQ(seedToFloat(seedFrom(0)).elem().elem().elem(), 0.0f);
  EXPECT_EQ(seedToFloat(seedFrom(1)).elem().elem().elem(), std::ldexp(1.0f, -47));
  // The result is the seed divided by 2^47. A float has 24 significant bits, so the largest seed
  // rounds up to exactly 1.0, and the range therefore includes 1.
  EXPECT_EQ(seedToFloat(seedFrom((1LL << 47) - 1)).elem().elem().elem(), 1.0f);
  EXPECT_EQ(seedToFloat(seedFrom(1LL << 46)).elem().elem().elem(), 0.5f);
}
