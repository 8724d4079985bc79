// Gamma matrices and spin operations at a site. The sixteen products are
// built here from the four DeGrand-Rossi basis matrices as explicit 4 x 4
// complex matrices (checked for the Clifford algebra first) and compared
// with the products of the site types, from both sides, on spinors, spin
// matrices and propagators.
#include <gtest/gtest.h>

#include <array>
#include <random>

#include "site_test_util.h"
#include "zam_types.h"

using namespace ZAM;
using namespace sitetest;

namespace {

typedef std::array<std::array<Cx, 4>, 4> G4;
typedef Fermion::Subtype_t FSite;
typedef Propagator::Subtype_t PSite;
typedef SpinMatrix::Subtype_t SSite;

const Cx I(0, 1);

G4 unit4() {
  G4 g{};
  for (int i = 0; i < 4; ++i) g[i][i] = 1;
  return g;
}
G4 mul(const G4& a, const G4& b) {
  // The zero start matters because the loop below only adds to the entries.
  G4 r{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      for (int k = 0; k < 4; ++k) r[i][j] += a[i][k] * b[k][j];
  return r;
}
G4 scale(Cx s, const G4& a) {
  G4 r = a;
  for (auto& row : r)
    for (auto& v : row) v *= s;
  return r;
}
G4 dagger(const G4& a) {
  // No initial value is needed here, since the loop assigns all sixteen entries.
  G4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r[i][j] = std::conj(a[j][i]);
  return r;
}

// gamma_1 .. gamma_4 of the DeGrand-Rossi basis.
std::array<G4, 4> basis() {
  // The empty braces zero all four matrices, so only the four nonzero entries of each are written
  // below. Every row and every column holds exactly one of them, which is what lets the later
  // tests compare without rounding.
  std::array<G4, 4> g{};
  g[0][0][3] = I;
  g[0][1][2] = I;
  g[0][2][1] = -I;
  g[0][3][0] = -I;
  g[1][0][3] = -1.0;
  g[1][1][2] = 1.0;
  g[1][2][1] = 1.0;
  g[1][3][0] = -1.0;
  g[2][0][2] = I;
  g[2][1][3] = -I;
  g[2][2][0] = -I;
  g[2][3][1] = I;
  g[3][0][2] = 1.0;
  g[3][1][3] = 1.0;
  g[3][2][0] = 1.0;
  g[3][3][1] = 1.0;
  return g;
}

// Gamma(n) = gamma_1^b0 gamma_2^b1 gamma_3^b2 gamma_4^b3, from the left.
G4 gammaMatrix(int n) {
  const std::array<G4, 4> g = basis();
  // Each chosen matrix is multiplied on from the right, so the lowest set bit ends up leftmost.
  // For n = 11, binary 1011, r becomes gamma_1, then gamma_1 gamma_2, then gamma_1 gamma_2
  // gamma_4. Swapping the arguments of mul would reverse the order and flip the sign for some n.
  G4 r = unit4();
  for (int mu = 0; mu < 4; ++mu)
    if (n & (1 << mu)) r = mul(r, g[mu]);
  return r;
}

// The number of gamma factors in Gamma(n), from which the adjoint and square signs follow.
int bits(int n) { return __builtin_popcount(unsigned(n)); }

// A propagator site whose double words are 0, 1, 2, ... in storage order.
PSite numberedPropagator() {
  PSite p;
  double w[sizeof(PSite) / sizeof(double)];
  for (std::size_t i = 0; i < sizeof(PSite) / sizeof(double); ++i) w[i] = double(i);
  // The raw copy relies on the site being nothing but consecutive doubles: 4 x 4 spin entries of 3
  // x 3 complex numbers, 288 in all. Padding or a different element type would break the numbering
  // that SpinPeekAndPoke reads back.
  std::memcpy(static_cast<void*>(&p), w, sizeof(PSite));
  return p;
}

class GammaProducts : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so every test starts from the same seed and its
  // sites do not depend on which other tests ran before it.
  std::mt19937 rng{777};
};

}  // namespace

TEST(GammaBasis, CliffordAlgebraAndGamma5) {
  const std::array<G4, 4> g = basis();
  for (int mu = 0; mu < 4; ++mu) {
    // Exact equality is fine here: the entries are 0, +-1 and +-i, whose products and sums are
    // exact in double, and == treats 0.0 and -0.0 as equal.
    EXPECT_EQ(dagger(g[mu]), g[mu]);
    EXPECT_EQ(mul(g[mu], g[mu]), unit4());
    for (int nu = 0; nu < mu; ++nu) EXPECT_EQ(mul(g[mu], g[nu]), scale(-1.0, mul(g[nu], g[mu])));
  }
  G4 g5{};
  g5[0][0] = 1.0;
  g5[1][1] = 1.0;
  g5[2][2] = -1.0;
  g5[3][3] = -1.0;
  EXPECT_EQ(gammaMatrix(15), g5);
  EXPECT_EQ(gammaMatrix(8), g[3]);
  // Adjoint, square and product sign rules of the sixteen.
  for (int a = 0; a < 16; ++a) {
    // Reversing k anticommuting factors takes k(k-1)/2 swaps: 0, 0, 1, 3, 6 for k = 0 to 4. The
    // count is odd only for two or three factors, and since each basis matrix is hermitian with
    // square one, the same sign serves both the adjoint and the square.
    const double sgn = (bits(a) == 2 || bits(a) == 3) ? -1.0 : 1.0;
    EXPECT_EQ(dagger(gammaMatrix(a)), scale(sgn, gammaMatrix(a))) << a;
    EXPECT_EQ(mul(gammaMatrix(a), gammaMatrix(a)), scale(sgn, unit4())) << a;
    for (int b = 0; b < 16; ++b) {
      // m counts the swaps that bring the factors of Gamma(a) Gamma(b) into ascending order: one
      // for each gamma of b that must pass a higher one of a. Equal factors then square to one,
      // which leaves the index a ^ b. For a = 2, b = 1 the pair i = 1, j = 0 gives m = 1, so
      // gamma_2 gamma_1 = -Gamma(3).
      int m = 0;
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < i; ++j) m += ((a >> i) & 1) * ((b >> j) & 1);
      EXPECT_EQ(mul(gammaMatrix(a), gammaMatrix(b)), scale(m % 2 ? -1.0 : 1.0, gammaMatrix(a ^ b)));
    }
  }
}

TEST_F(GammaProducts, LeftOnSpinors) {
  const FSite psi = randomSite<FSite>(rng);
  for (int n = 0; n < 16; ++n) {
    const G4 G = gammaMatrix(n);
    const FSite r = Gamma(n) * psi;
    for (int s = 0; s < 4; ++s)
      for (int c = 0; c < 3; ++c) {
        // Only one t contributes a nonzero term, a component times +-1 or +-i, so e carries no
        // rounding error and can be compared with ==.
        Cx e = 0;
        for (int t = 0; t < 4; ++t) e += G[s][t] * cv(psi.elem(t), c);
        EXPECT_EQ(cv(r.elem(s), c), e) << "n=" << n << " s=" << s << " c=" << c;
      }
  }
}

TEST_F(GammaProducts, BothSidesOnSpinMatrices) {
  const SSite m = randomSite<SSite>(rng);
  G4 M;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) M[i][j] = cx(m.elem(i, j).elem());
  for (int n = 0; n < 16; ++n) {
    // L combines rows of M and R combines columns, so a site product that acted from the wrong
    // side would differ from its reference.
    const G4 L = mul(gammaMatrix(n), M), R = mul(M, gammaMatrix(n));
    const SSite l = Gamma(n) * m, r = m * Gamma(n);
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(cx(l.elem(i, j).elem()), L[i][j]) << n;
        EXPECT_EQ(cx(r.elem(i, j).elem()), R[i][j]) << n;
      }
  }
}

TEST_F(GammaProducts, BothSidesOnPropagatorsKeepColourPositions) {
  const PSite p = randomSite<PSite>(rng);
  for (int n = 0; n < 16; ++n) {
    const G4 G = gammaMatrix(n);
    const PSite l = Gamma(n) * p, r = p * Gamma(n);
    for (int s = 0; s < 4; ++s)
      for (int t = 0; t < 4; ++t)
        for (int c = 0; c < 3; ++c)
          for (int d = 0; d < 3; ++d) {
            // The sum runs over spin only: the row index for the left product, the column index
            // for the right one. The colour pair (c, d) stays fixed, so a product that transposed
            // or mixed colour would be caught.
            Cx el = 0, er = 0;
            for (int k = 0; k < 4; ++k) {
              el += G[s][k] * cm(p.elem(k, t), c, d);
              er += cm(p.elem(s, k), c, d) * G[k][t];
            }
            // ASSERT stops the test at the first mismatch, where EXPECT could report up to 2304
            // entries for each side.
            ASSERT_EQ(cm(l.elem(s, t), c, d), el) << n;
            ASSERT_EQ(cm(r.elem(s, t), c, d), er) << n;
          }
  }
}

TEST_F(GammaProducts, NamedProductsTablesAndConstantAgree) {
  const FSite psi = randomSite<FSite>(rng);
  const PSite p = randomSite<PSite>(rng);
  // These comparisons are bitwise, so the named forms must agree with Gamma(n) even in the sign of
  // a zero, which == would not show.
  EXPECT_TRUE(sameBits(Multiply_gamma8_arg(psi), Gamma(8) * psi));
  EXPECT_TRUE(sameBits(Multiply_gamma11_arg(p), Gamma(11) * p));
  EXPECT_TRUE(sameBits(Multiply_arg_gamma6(p), p * Gamma(6)));
  EXPECT_TRUE(sameBits(GammaConst<4, 15>() * psi, Gamma(15) * psi));
  EXPECT_TRUE(sameBits(GammaConst<4, 15>() * p, Gamma(15) * p));
  // The left product on a spinor and on each column of a spin matrix agree.
  for (int n = 0; n < 16; ++n) {
    const PSite l = Gamma(n) * p;
    for (int j = 0; j < 4; ++j) {
      // One spin column of the propagator, with a whole colour matrix as each of its four
      // elements. Left multiplication never mixes columns, so the product of the column must equal
      // the column of the product.
      PSpinVector<PColorMatrix<RComplex<double>, 3>, 4> col;
      for (int i = 0; i < 4; ++i) col.elem(i) = p.elem(i, j);
      const auto gc = Gamma(n) * col;
      for (int i = 0; i < 4; ++i) EXPECT_TRUE(sameBits(gc.elem(i), l.elem(i, j)));
    }
  }
}

TEST_F(GammaProducts, ExactRearrangements) {
  const FSite psi = randomSite<FSite>(rng);
  const SSite m = randomSite<SSite>(rng);
  const PSite p = randomSite<PSite>(rng);
  // Gamma(0) is the identity bit for bit.
  EXPECT_TRUE(sameBits(Gamma(0) * psi, psi));
  EXPECT_TRUE(sameBits(Gamma(0) * m, m));
  EXPECT_TRUE(sameBits(m * Gamma(0), m));
  EXPECT_TRUE(sameBits(Gamma(0) * p, p));
  EXPECT_TRUE(sameBits(p * Gamma(0), p));

  // gamma_5 flips only the sign bits of spin components 2 and 3; a zero
  // there becomes a negative zero.
  FSite z = psi;
  // The zero is planted by hand because a random draw is unlikely to produce one, and only a zero
  // separates flipping the sign bit from computing 0 - x, which gives +0.0.
  z.elem(3).elem(1) = RComplex<double>(0.0, 0.0);
  const FSite g5 = GammaConst<4, 15>() * z;
  EXPECT_TRUE(sameBits(g5.elem(0), z.elem(0)));
  EXPECT_TRUE(sameBits(g5.elem(1), z.elem(1)));
  EXPECT_TRUE(sameBits(g5.elem(2), FSite::Element_t(-z.elem(2))));
  EXPECT_TRUE(std::signbit(g5.elem(3).elem(1).real()));
  EXPECT_TRUE(std::signbit(g5.elem(3).elem(1).imag()));

  // Gamma(n) twice is +x or -x exactly; Gamma(a) Gamma(b) = s Gamma(a ^ b).
  for (int a = 0; a < 16; ++a) {
    const bool minus = bits(a) == 2 || bits(a) == 3;
    // The inner parentheses make two separate site products. Each only moves components, swaps
    // real and imaginary parts and flips signs, so even the bits must come back, up to the overall
    // sign.
    EXPECT_TRUE(sameBits(Gamma(a) * (Gamma(a) * psi), minus ? FSite(-psi) : psi)) << a;
    EXPECT_TRUE(sameBits((p * Gamma(a)) * Gamma(a), minus ? PSite(-p) : p)) << a;
    for (int b = 0; b < 16; ++b) {
      int mm = 0;
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < i; ++j) mm += ((a >> i) & 1) * ((b >> j) & 1);
      // The reference is a single product with the combined index; mm, counted as in the basis
      // test, decides whether it is negated.
      const FSite ab = Gamma(a ^ b) * psi;
      EXPECT_TRUE(sameBits(Gamma(a) * (Gamma(b) * psi), mm % 2 ? FSite(-ab) : ab)) << a << b;
    }
  }
}

TEST_F(GammaProducts, GammaTypeHoldsItsIndex) {
  int n = 8;
  const Gamma g(n);
  // Changing n after the construction shows that g took a copy of the value; a stored reference
  // would now read 3.
  n = 3;
  EXPECT_EQ(g.elem(), 8);
  const Gamma h = g;
  const FSite psi = randomSite<FSite>(rng);
  EXPECT_TRUE(sameBits(h * psi, Multiply_gamma8_arg(psi)));
  // The extra parentheses keep the preprocessor from splitting the macro argument at the comma in
  // the template list.
  EXPECT_EQ((GammaConst<4, 15>::elem()), 15);
}

TEST_F(GammaProducts, ChiralProjections) {
  const FSite psi = randomSite<FSite>(rng);
  const FSite plus = chiralProjectPlus(psi), minus = chiralProjectMinus(psi);
  const FSite g5psi = GammaConst<4, 15>() * psi;
  for (int s = 0; s < 4; ++s)
    for (int c = 0; c < 3; ++c) {
      const Cx x = cv(psi.elem(s), c), y = cv(g5psi.elem(s), c);
      // y is either x or -x, so x + y is exactly 2x or 0 and halving it restores x or gives zero.
      // That is why no tolerance is needed.
      EXPECT_EQ(cv(plus.elem(s), c), (x + y) / 2.0);
      EXPECT_EQ(cv(minus.elem(s), c), (x - y) / 2.0);
      EXPECT_EQ(cv(plus.elem(s), c) + cv(minus.elem(s), c), x);
    }
  // Zeroed components are +0.0.
  EXPECT_FALSE(std::signbit(plus.elem(2).elem(0).real()));
  // A projection done by multiplying with 0.0 could leave -0.0 for a negative component, so the
  // sign bit is tested separately.
  EXPECT_FALSE(std::signbit(minus.elem(0).elem(0).imag()));

  const PSite p = randomSite<PSite>(rng);
  const PSite pp = chiralProjectPlus(p), pm = chiralProjectMinus(p);
  for (int s = 0; s < 4; ++s)
    for (int t = 0; t < 4; ++t) {
      // gamma_5 is +1 on spin rows 0 and 1 and -1 on rows 2 and 3. The projection acts from the
      // left, so only the row index s decides and the column t plays no part.
      const bool upper = s < 2;
      EXPECT_TRUE(sameBits(pp.elem(s, t), upper ? p.elem(s, t) : PSite::Element_t(zero)));
      EXPECT_TRUE(sameBits(pm.elem(s, t), upper ? PSite::Element_t(zero) : p.elem(s, t)));
    }
}

TEST_F(GammaProducts, SpinPeekAndPoke) {
  const PSite p = numberedPropagator();
  // Element (1, 2) is entry 1*4 + 2 = 6, not 2*4 + 1.
  const auto e12 = peekSpin(p, 1, 2);
  EXPECT_TRUE(sameBits(e12.elem(), p.elem(1, 2)));
  // Each spin entry is 9 complex numbers, or 18 doubles, so entry 6 starts at word 108. Swapped
  // indices would read entry 9 and give 162.
  EXPECT_EQ(e12.elem().elem(0, 0).real(), 6 * 18);

  FSite psi = randomSite<FSite>(rng);
  const FSite before = psi;
  const ColorVector::Subtype_t v = randomSite<ColorVector::Subtype_t>(rng);
  pokeSpin(psi, v, 2);
  EXPECT_TRUE(sameBits(peekSpin(psi, 2).elem(), v.elem()));
  for (int s : {0, 1, 3}) EXPECT_TRUE(sameBits(psi.elem(s), before.elem(s)));

  PSite q = p;
  const ColorMatrix::Subtype_t u = randomSite<ColorMatrix::Subtype_t>(rng);
  // An off-diagonal position is used on purpose: a poke with row and column swapped would change
  // (0, 3) and fail the loop below.
  pokeSpin(q, u, 3, 0);
  for (int s = 0; s < 4; ++s)
    for (int t = 0; t < 4; ++t)
      EXPECT_TRUE(sameBits(q.elem(s, t), s == 3 && t == 0 ? u.elem() : p.elem(s, t)));

  // Staggered types: the only spin index is 0.
  StaggeredFermion::Subtype_t sf = randomSite<StaggeredFermion::Subtype_t>(rng);
  EXPECT_TRUE(sameBits(peekSpin(sf, 0).elem(), sf.elem(0)));

  // A one-value SpinMatrix takes a one-value Complex at once.
  SpinMatrix sm(1.0);
  Complex z;
  // The three elem() calls step through the lattice, spin and colour levels down to the complex
  // number.
  z.elem().elem().elem() = RComplex<double>(0.5, 2.0);
  pokeSpin(sm, z, 0, 3);
  EXPECT_EQ(cx(sm.elem().elem(0, 3).elem()), Cx(0.5, 2.0));
  // The scalar 1.0 fills the diagonal only. Entry (3, 0), checked next, is the mirror of the poked
  // one and must still be zero.
  EXPECT_EQ(cx(sm.elem().elem(0, 0).elem()), Cx(1.0, 0.0));
  EXPECT_EQ(cx(sm.elem().elem(3, 0).elem()), Cx(0.0, 0.0));
}
