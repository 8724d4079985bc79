// Assignments: the compound operators on whole fields, one-value
// containers and subset views, with fields, expressions and plain numbers
// on the right; the named assign; the pokes; the program's mixed forms.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "expr_test_util.h"

using namespace ZAM;
using namespace expr_test;

namespace {

// The fields tests compare against. A test that needs the old value of a field changes a copy and
// computes its expected sites from the untouched member.
class ExprAssign : public ::testing::Test {
 protected:
  // gtest runs this on a new fixture object before each test body, so a test that writes to a
  // member, as x *= 2.0 does below, cannot disturb another test.
  void SetUp() override {
    fill(u, 1);
    fill(v, 2);
    fill(psi, 3);
    fill(chi, 4);
    fill(x, 5);
    fill(z, 6);
    fill(k, 7);
    fill(p, 8);
  }
  LatticeColorMatrix u, v;
  LatticeFermion psi, chi;
  LatticeReal x;
  LatticeComplex z;
  LatticeInteger k;
  LatticePropagator p;
};

// Both ends belong to the subset: start 0 and end 7 mean eight sites. This holds only for subsets
// that are one unbroken range of sites; the view of mcb[5] below has to search a site table
// instead.
bool inRange(const OrderedSubset& s, int i) { return i >= s.start() && i <= s.end(); }

// Wraps a plain number as a site value, so that a lambda can hand its expected result to allSites.
site::Real<double> realSite(double d) {
  site::Real<double> r;
  re(r) = d;
  return r;
}

// ---- Whole fields
// ---------------------------------------------------------------------------------
TEST_F(ExprAssign, CompoundOperatorsEqualTheirPlainForms) {
  // Both copies start from psi; a takes the compound operators and b the plain forms. Changes pile
  // up in both, and comparing after each step shows which operator first went apart.
  LatticeFermion a(psi), b(psi);
  a += chi;
  b = b + chi;
  EXPECT_TRUE(allSites(a, [&](int i) { return b.elem(i); }));
  a -= u * chi;
  b = b - u * chi;
  EXPECT_TRUE(allSites(a, [&](int i) { return b.elem(i); }));
  Real r(1.5);
  a *= r;
  b = b * r;
  EXPECT_TRUE(allSites(a, [&](int i) { return b.elem(i); }));
  a *= 0.25;  // a plain number of the field's word type
  b = b * 0.25;
  EXPECT_TRUE(allSites(a, [&](int i) { return b.elem(i); }));
  LatticeColorMatrix m(u), n(u);
  // Colour matrices do not commute, so this must multiply by v from the right. The destination is
  // also an operand: a site's product has to be complete before it is stored, or later elements
  // would be computed from new ones.
  m *= v;
  n = n * v;
  EXPECT_TRUE(allSites(m, [&](int i) { return n.elem(i); }));
  m -= adj(v) * u;
  n = n - adj(v) * u;
  EXPECT_TRUE(allSites(m, [&](int i) { return n.elem(i); }));
  // Each returns its destination.
  EXPECT_EQ(&(m += u), &m);
  // This changes the fixture's own x, which is why it stands last: nothing after it in this test
  // reads x.
  EXPECT_EQ(&(x *= 2.0), &x);
}

TEST_F(ExprAssign, DivisionDividesEachComponent) {
  Real a(3.0);
  LatticeComplex q(z);
  q /= a;
  EXPECT_TRUE(allSites(q, [&](int i) {
    site::Complex<double> e;
    e.elem().elem() = RComplex<double>(cval(z.elem(i)).real() / 3.0, cval(z.elem(i)).imag() / 3.0);
    return e;
  }));
  // Division by a real field; a zero divisor spoils its own site only.
  LatticeReal d(x);
  // One site in the middle gets a zero divisor, so sites on both sides of it show whether the
  // damage spreads.
  const int zero_site = sites() / 2;
  re(d.elem(zero_site)) = 0.0;
  LatticeComplex w(z);
  w /= d;
  for (int i = 0; i < sites(); ++i) {
    const RComplex<double>& c = cval(w.elem(i));
    if (i == zero_site) {
      // Passes when at least one component is infinite or NaN; it does not ask for both.
      EXPECT_FALSE(std::isfinite(c.real()) && std::isfinite(c.imag()));
    } else {
      // The comparison is exact. Multiplying by a rounded reciprocal could differ in the last bit
      // and would fail here.
      ASSERT_EQ(c.real(), cval(z.elem(i)).real() / re(d.elem(i))) << i;
      ASSERT_EQ(c.imag(), cval(z.elem(i)).imag() / re(d.elem(i))) << i;
    }
  }
  LatticeFermion f(psi);
  // The divisor is an unevaluated one-value expression here, not a container.
  f /= sqrt(a);
  EXPECT_TRUE(allSites(f, [&](int i) {
    site::Fermion<double> e = psi.elem(i);
    // A fermion site is 4 spins times 3 colours times 2 parts, 24 words. This w is the loop index
    // and hides the field w above.
    for (int w = 0; w < 24; ++w) words(e)[w] /= std::sqrt(3.0);
    return e;
  }));
}

TEST_F(ExprAssign, RealAddedToAColourMatrixChangesTheDiagonalRealParts) {
  Real a(0.625);
  LatticeColorMatrix m(u);
  // The real number acts as a multiple of the unit matrix: only elements (c, c) gain 0.625, and
  // imaginary parts and off-diagonal elements stay.
  m += a;
  EXPECT_TRUE(allSites(m, [&](int i) {
    site::ColorMatrix<double> e = u.elem(i);
    for (int c = 0; c < 3; ++c) e.elem().elem(c, c).real() += 0.625;
    return e;
  }));
  LatticeColorMatrix n(u);
  n *= k;  // every element times an integer
  EXPECT_TRUE(allSites(n, [&](int i) {
    site::ColorMatrix<double> e = u.elem(i);
    // 3 times 3 complex elements make 18 words. The integer is converted to double, so a site with
    // k = -3 turns 0.5 into -1.5.
    for (int w = 0; w < 18; ++w) words(e)[w] *= ival(k.elem(i));
    return e;
  }));
  LatticeComplex c(z);
  c *= x;
  EXPECT_TRUE(allSites(c, [&](int i) {
    site::Complex<double> e;
    e.elem().elem() = RComplex<double>(cval(z.elem(i)).real() * re(x.elem(i)),
                                       cval(z.elem(i)).imag() * re(x.elem(i)));
    return e;
  }));
}

TEST_F(ExprAssign, BooleanAndIntegerOperators) {
  LatticeBoolean b = k == 1;
  // Assignment binds weaker than comparison, so the whole of k == -3 is the right side.
  b |= k == -3;
  EXPECT_TRUE(allSites(b, [&](int i) {
    site::Boolean e;
    e.elem().elem().elem() = ival(k.elem(i)) == 1 || ival(k.elem(i)) == -3;
    return e;
  }));
  LatticeBoolean c = k > 0;
  // For negative k the remainder is zero or negative, never 2. For k = 5 both conditions hold; for
  // k = -1 the remainder is -1 and both fail.
  c &= (k % 3) == 2;
  EXPECT_TRUE(allSites(c, [&](int i) {
    site::Boolean e;
    e.elem().elem().elem() = ival(k.elem(i)) > 0 && ival(k.elem(i)) % 3 == 2;
    return e;
  }));
  LatticeBoolean d(c);
  d |= b;
  EXPECT_TRUE(allSites(d, [&](int i) {
    site::Boolean e;
    e.elem().elem().elem() = bval(c.elem(i)) || bval(b.elem(i));
    return e;
  }));
  // Looks at the stored byte itself, because reading it as a truth value could hide a nonzero byte
  // other than 1.
  for (int i = 0; i < sites(); ++i)
    ASSERT_LE(*reinterpret_cast<const unsigned char*>(&d.elem(i)), 1);
  // Arithmetic shift: -3 >> 1 is -2.
  LatticeInteger n(-3);
  Integer one(1);
  // Integer division of -3 by 2 would truncate to -1, so this operand tells a shift from a
  // division.
  n >>= one;
  EXPECT_TRUE(allSites(n, [&](int) {
    site::Integer e;
    ival(e) = -2;
    return e;
  }));
}

TEST_F(ExprAssign, ProgramsMixedFormsOfCompoundAssignment) {
  Real a(0.5), b(2.0);
  // The value 0.5 + 2i, used again below as conj(cc) and as the boundary phase.
  Complex cc = cmplx(a, b);
  LatticeComplex c(z);
  c += cmplx(cos(x), sin(x));
  EXPECT_TRUE(allSites(c, [&](int i) {
    site::Complex<double> e = z.elem(i);
    e.elem().elem().real() += std::cos(re(x.elem(i)));
    e.elem().elem().imag() += std::sin(re(x.elem(i)));
    return e;
  }));
  LatticeReal r(x);
  r += pow(0.5 - x, 2.0);
  volatile double exponent = 2.0;  // the library's pow, as at run time, not x * x
  EXPECT_TRUE(allSites(r, [&](int i) {
    return realSite(re(x.elem(i)) + std::pow(0.5 - re(x.elem(i)), double(exponent)));
  }));
  LatticeReal t(x);
  t += ((x * a) * b) / 4.0;
  EXPECT_TRUE(allSites(
      t, [&](int i) { return realSite(re(x.elem(i)) + ((re(x.elem(i)) * 0.5) * 2.0) / 4.0); }));
  LatticeFermion f(psi);
  f -= conj(cc) * chi;
  EXPECT_TRUE(allSites(f, [&](int i) {
    site::Fermion<double> e = psi.elem(i);
    // The conjugate of cc, hence the negative imaginary part.
    const RComplex<double> w(0.5, -2.0);
    for (int s = 0; s < 4; ++s)
      for (int col = 0; col < 3; ++col) e.elem(s).elem(col) -= w * chi.elem(i).elem(s).elem(col);
    return e;
  }));
  // A boundary phase: links on the last slice times a complex, others 1.
  LatticeInteger c3 = Layout::latticeCoordinate(3);
  LatticeColorMatrix m(u);
  // The plain 1 joins the complex branch as 1 + 0i, so links off the last slice must come out
  // unchanged. With an extent of 16 the last slice is coordinate 15.
  m *= where(c3 == Layout::lattSize()[3] - 1, cc, 1);
  EXPECT_TRUE(allSites(m, [&](int i) {
    int co[4];
    // The expected side finds the site's coordinates by another route than the field c3, so an
    // error in the condition would show as a mismatch.
    Layout::siteCoordsOf(Layout::nodeNumber(), i, co);
    if (co[3] != Layout::lattSize()[3] - 1) return u.elem(i);
    site::ColorMatrix<double> e = u.elem(i);
    for (int a1 = 0; a1 < 3; ++a1)
      for (int a2 = 0; a2 < 3; ++a2) e.elem().elem(a1, a2) *= RComplex<double>(0.5, 2.0);
    return e;
  }));
  Integer two(2), three(3);
  LatticeColorMatrix n(u);
  n *= where(k == 4, two, three);
  EXPECT_TRUE(allSites(n, [&](int i) {
    site::ColorMatrix<double> e = u.elem(i);
    for (int w = 0; w < 18; ++w) words(e)[w] *= ival(k.elem(i)) == 4 ? 2 : 3;
    return e;
  }));
}

TEST_F(ExprAssign, NamedAssign) {
  LatticeFermion f;
  assign(f, u * psi);
  EXPECT_TRUE(allSites(f, [&](int i) { return u.elem(i) * psi.elem(i); }));
  assign(f, chi);
  EXPECT_TRUE(allSites(f, [&](int i) { return chi.elem(i); }));
  Real a;
  // 2.5, 2.0 and 5.0 are exact in binary, so equality can be asked for.
  assign(a, Real(2.5) * Real(2.0));
  EXPECT_EQ(re(a.elem()), 5.0);
}

// ---- One-value containers
// ----------------------------------------------------------------------------
TEST_F(ExprAssign, OneValueCompoundOperatorsComputeOnce) {
  Real a(1.5), b(0.25), c(-2.0);
  Real r(a);
  // r becomes 1.5 - 0.5 = 1.0. Applying the operator twice would give 0.5.
  r += b * c;
  EXPECT_EQ(re(r.elem()), 1.5 + 0.25 * -2.0);
  // The next three steps take r from 1.0 to 0.75, then to -1.5, then to -1.0; adding 1.0 below
  // ends at 0.
  r -= b;
  r *= c;
  r /= a;
  EXPECT_EQ(re(r.elem()), ((1.5 + 0.25 * -2.0 - 0.25) * -2.0) / 1.5);
  r += 1.0;
  EXPECT_EQ(re(r.elem()), ((1.5 + 0.25 * -2.0 - 0.25) * -2.0) / 1.5 + 1.0);
  Complex z1 = cmplx(a, b), z2 = cmplx(c, a);
  Complex q(z1);
  // conj(z1) * z2 is -2.625 + 2.75i, so q ends at 4.125 - 2.5i.
  q -= conj(z1) * z2;
  const RComplex<double> w1(1.5, 0.25), w2(-2.0, 1.5);
  const RComplex<double> e = w1 - RComplex<double>(1.5, -0.25) * w2;
  EXPECT_EQ(cval(q.elem()).real(), e.real());
  EXPECT_EQ(cval(q.elem()).imag(), e.imag());
  Complex s(z1);
  s *= z2;
  EXPECT_EQ(cval(s.elem()).real(), (w1 * w2).real());
  Real m = imag(z1) / 4.0;
  EXPECT_EQ(re(m.elem()), 0.25 / 4.0);
}

// ---- Subset views
// ---------------------------------------------------------------------------------------
TEST_F(ExprAssign, ViewsChangeOnlyTheirSubset) {
  LatticeFermion f(psi);
  f[even] = chi;
  EXPECT_TRUE(allSites(f, [&](int i) { return inRange(even, i) ? chi.elem(i) : psi.elem(i); }));
  LatticeFermion g(psi);
  // The five updates build on one another: (psi + chi - u * chi) * 2 * 0.5 / 4 on odd sites, while
  // even sites must still hold psi.
  g[odd] += chi;
  g[odd] -= u * chi;
  g[odd] *= Real(2.0);
  g[odd] *= 0.5;
  g[odd] /= 4.0;
  EXPECT_TRUE(allSites(g, [&](int i) {
    if (!inRange(odd, i)) return psi.elem(i);
    site::Fermion<double> e = psi.elem(i) + chi.elem(i) - u.elem(i) * chi.elem(i);
    for (int w = 0; w < 24; ++w) words(e)[w] = ((words(e)[w] * 2.0) * 0.5) / 4.0;
    return e;
  }));
  // An unordered view: the 32-colour checkerboard's colour 5.
  const UnorderedSubset& s = mcb[5];
  LatticeComplex c(z);
  // The order counts: the subset's sites become z * x + z, not (z + z) * x.
  c[s] *= x;
  c[s] += z;
  for (int i = 0; i < sites(); ++i) {
    bool in = false;
    // The table need not be a range or sorted, so membership is found by searching it for every
    // site.
    for (int n = 0; n < s.numSiteTable(); ++n) in = in || s.siteTable()[n] == i;
    site::Complex<double> e = z.elem(i);
    if (in) {
      e.elem().elem() *= x.elem(i).elem().elem();
      e.elem().elem() += z.elem(i).elem().elem();
    }
    ASSERT_TRUE(sameSite(c.elem(i), e)) << i;
  }
}

// ---- Pokes
// ---------------------------------------------------------------------------------------------
TEST_F(ExprAssign, ColourPokesWriteOneElement) {
  LatticeColorMatrix m(u);
  // Indices count from zero: row 1, column 2. The other elements must keep the values of u.
  pokeColor(m, z, 1, 2);
  EXPECT_TRUE(allSites(m, [&](int i) {
    site::ColorMatrix<double> e = u.elem(i);
    e.elem().elem(1, 2) = z.elem(i).elem().elem();
    return e;
  }));
  // The peek of the same element reads it back.
  LatticeComplex back;
  back = peekColor(m, 1, 2);
  EXPECT_TRUE(allSites(back, [&](int i) { return z.elem(i); }));
  LatticeColorVector cv;
  fill(cv, 9);
  // The colour vector is not a fixture member, so the values before the poke have to be saved
  // here.
  const LatticeColorVector cv0(cv);
  pokeColor(cv, z * 2.0, 2);
  EXPECT_TRUE(allSites(cv, [&](int i) {
    site::ColorVector<double> e = cv0.elem(i);
    e.elem().elem(2) = z.elem(i).elem().elem() * RScalar<double>(2.0);
    return e;
  }));
  // Through a view: only the subset's sites change.
  LatticeColorMatrix n(u);
  pokeColor(n[odd], z, 0, 0);
  EXPECT_TRUE(allSites(n, [&](int i) {
    site::ColorMatrix<double> e = u.elem(i);
    if (inRange(odd, i)) e.elem().elem(0, 0) = z.elem(i).elem().elem();
    return e;
  }));
}

TEST_F(ExprAssign, SpinPokesWriteOneSpinElement) {
  LatticePropagator q(p);
  pokeSpin(q, u, 3, 1);
  EXPECT_TRUE(allSites(q, [&](int i) {
    site::Propagator<double> e = p.elem(i);
    e.elem(3, 1) = u.elem(i).elem();
    return e;
  }));
  LatticeFermion f(psi);
  // Spin 0 of chi goes into spin 2 of f. The different indices would expose a mix-up of source and
  // destination component.
  LatticeColorVector cv = peekSpin(chi, 0);
  pokeSpin(f, cv, 2);
  EXPECT_TRUE(allSites(f, [&](int i) {
    site::Fermion<double> e = psi.elem(i);
    e.elem(2) = chi.elem(i).elem(0);
    return e;
  }));
  LatticeStaggeredPropagator sp;
  fill(sp, 3);
  const LatticeStaggeredPropagator sp0(sp);
  pokeSpin(sp[even], adj(u), 0, 0);
  EXPECT_TRUE(allSites(sp, [&](int i) {
    site::StaggeredPropagator<double> e = sp0.elem(i);
    if (inRange(even, i)) e.elem(0, 0) = adj(u.elem(i)).elem();
    return e;
  }));
}

}  // namespace
