// One-value forms: coefficients computed from named one-values and
// constants by the expression layer, evaluated once, identical on every
// node without any communication, with the storing rules (a real into a
// complex has imaginary part 0, *= a plain double scales both parts), the
// integer product before its conversion, comparisons with a not-a-number,
// and the copies of one-value fermion and propagator sites.
#include <gtest/gtest.h>

#include "same_bits.h"
#include "forms_test_util.h"

using namespace forms_test;
using veltra_test::sameOnEveryNode;

namespace {

class OneValueForms : public ::testing::Test {
 protected:
  void SetUp() override {
    a1 = 0.4375;
    a2 = -1.8;
    a3 = 2.6;
    a4 = 0.55;
    a5 = -3.25;
    e = 4;
    c.elem() = zsite({1.25, -0.375});
    fill(S1, 1);
    fill(S2, 2);
  }
  double v(const Real& x) const { return dOf(x); }
  Real a1, a2, a3, a4, a5;
  Integer e;
  Complex c;
  SpinMatrix S1, S2;
};

// The bits of one double.
bool same(double x, double y) { return std::memcmp(&x, &y, sizeof(double)) == 0; }
bool same(Cx x, Cx y) { return same(x.re, y.re) && same(x.im, y.im); }

TEST_F(OneValueForms, AssignmentsStoreTheirValuesWithoutCommunicating) {
  const double A1 = v(a1), A2 = v(a2), A3 = v(a3), A4 = v(a4), A5 = v(a5);
  const long sums = Internal::globalSumCount();
  struct RealCase {
    const char* name;
    std::function<void(Real&)> run;
    double want;
  };
  const RealCase reals[] = {
      {"(-(a1 a2)) / a3, by evaluate",
       [&](Real& x) { evaluate(x, OpAssign(), (-(a1 * a2)) / a3, all); }, (-(A1 * A2)) / A3},
      {"a / (m e), by evaluate", [&](Real& x) { evaluate(x, OpAssign(), a1 / (3 * e), all); },
       A1 / 12.0},
      {"sqrt(a1 a2) (a3 + a4 a5)", [&](Real& x) { x = sqrt(a3 * a4) * (a3 + a4 * a5); },
       std::sqrt(A3 * A4) * (A3 + A4 * A5)},
      {"((-a1) a2) sqrt(a3 a4)", [&](Real& x) { x = ((-a1) * a2) * sqrt(a3 * a4); },
       ((-A1) * A2) * std::sqrt(A3 * A4)},
      {"(a1 + a2) / (a3 - a4)", [&](Real& x) { x = (a1 + a2) / (a3 - a4); }, (A1 + A2) / (A3 - A4)},
      {"-= a1 a2", [&](Real& x) { x = a5; x -= a1 * a2; }, A5 - A1 * A2},
      {"+= real(a)", [&](Real& x) { x = a5; x += real(a1); }, A5 + A1},
      {"(k a1) / a2", [&](Real& x) { x = (1.5 * a1) / a2; }, (1.5 * A1) / A2},
      {"sqrt((a1 a2) - a3)", [&](Real& x) { x = sqrt((a3 * a4) - a1); }, std::sqrt((A3 * A4) - A1)},
      {"k - a", [&](Real& x) { x = 1.0 - a2; }, 1.0 - A2},
      {"*= a double", [&](Real& x) { x = a3; x *= 2.0; }, A3 * 2.0},
  };
  for (const RealCase& rc : reals) {
    Real x = 99.0;
    rc.run(x);
    EXPECT_TRUE(same(v(x), rc.want)) << rc.name << ": " << v(x) << " vs " << rc.want;
    EXPECT_TRUE(sameOnEveryNode(&x, sizeof(x))) << rc.name;
  }
  const long afterChecks = Internal::globalSumCount();

  const Cx C = cxOf(c);
  struct ComplexCase {
    const char* name;
    std::function<void(Complex&)> run;
    Cx want;
  };
  const ComplexCase complexes[] = {
      {"k c, by evaluate", [&](Complex& x) { evaluate(x, OpAssign(), 0.75 * c, all); }, 0.75 * C},
      {"a1 / a2, imaginary part 0", [&](Complex& x) { x = a1 / a2; }, {A1 / A2, 0.0}},
      {"cmplx(a, k)", [&](Complex& x) { x = cmplx(a1, 0.5); }, {A1, 0.5}},
      {"cmplx(a1, a2)", [&](Complex& x) { x = cmplx(a1, a2); }, {A1, A2}},
      {"*= a double", [&](Complex& x) { x = cmplx(Real(1.0), Real(-3.0)); x *= 2.0; }, {2.0, -6.0}},
  };
  for (const ComplexCase& cc : complexes) {
    Complex x = cmplx(Real(7.0), Real(7.0));
    cc.run(x);
    EXPECT_TRUE(same(cxOf(x), cc.want)) << cc.name;
  }
  EXPECT_FALSE(std::signbit(cxOf(Complex(a1 / a2)).im));

  // k (S1 - G S2): every entry scaled; with S2 zero it is k S1.
  for (int n : {0, 5, 15}) {
    SpinMatrix m = 0.5 * (S1 - Gamma(n) * S2);
    const CS want = 0.5 * (toC<16>(S1.elem()) - smm(gammaN(n), toC<16>(S2.elem())));
    EXPECT_TRUE(siteMatches(m.elem(), fromC<SSite>(want), kExact)) << n;
  }
  SpinMatrix none = zero;
  SpinMatrix m = 0.5 * (S1 - Gamma(7) * none);
  EXPECT_TRUE(siteMatches(m.elem(), fromC<SSite>(0.5 * toC<16>(S1.elem())), kBits));

  // No assignment made a global sum (the cross-node checks go straight to
  // the message-passing layer and are not counted).
  EXPECT_EQ(Internal::globalSumCount() - afterChecks, 0);
  EXPECT_EQ(afterChecks - sums, 0);
}

TEST_F(OneValueForms, EvaluateIgnoresItsSubset) {
  // No sites of this subset on any node but node 0: every node still stores.
  NodeZeroRange part(0, 3), none(1, 0);
  Real x = 0.0;
  evaluate(x, OpAssign(), a1 * a2, part.s);
  EXPECT_TRUE(same(v(x), v(a1) * v(a2)));
  evaluate(x, OpAddAssign(), PETE_identity(a3), none.s);
  EXPECT_TRUE(same(v(x), v(a1) * v(a2) + v(a3)));
  EXPECT_TRUE(sameOnEveryNode(&x, sizeof(x)));
}

TEST_F(OneValueForms, TreesTakenWhereAOneValueIsBuiltOrTested) {
  const double A1 = v(a1), A2 = v(a2), A3 = v(a3), A4 = v(a4);
  EXPECT_TRUE(same(v(Real(0.25 * a1)), 0.25 * A1));
  EXPECT_TRUE(same(v(Real((a1 * a2) + (a3 * a4))), (A1 * A2) + (A3 * A4)));
  EXPECT_TRUE(same(v(Real(a1 * (a2 + a3 * (0.5 - a4)))), A1 * (A2 + A3 * (0.5 - A4))));
  EXPECT_TRUE(same(v(Real((a1 + a2) / (a3 - a4))), (A1 + A2) / (A3 - A4)));
  EXPECT_TRUE(same(v(Real(real(a1))), A1));
  EXPECT_TRUE(same(v(Real((a1 - a2) / (a3 * a4))), (A1 - A2) / (A3 * A4)));
  EXPECT_TRUE(same(v(Real(a1 - (a2 - a3) * a4)), A1 - (A2 - A3) * A4));
  EXPECT_TRUE(same(v(Real(fabs((a1 - a2) / a3))), std::fabs((A1 - A2) / A3)));
  EXPECT_TRUE(same(cxOf(Complex(PETE_identity(c))), cxOf(c)));

  // Comparisons: with a not-a-number > is false and != is true; the
  // tolerance test written !(d <= tol) rejects a not-a-number.
  Real nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(toBool(a1 != a2));
  EXPECT_FALSE(toBool(a1 != a1));
  EXPECT_TRUE(toBool(nan != a1));
  EXPECT_TRUE(toBool(a1 != nan));
  EXPECT_TRUE(toBool(nan != nan));
  EXPECT_TRUE(toBool(fabs(a1 - a2) > a4));
  EXPECT_FALSE(toBool(fabs(a1 - a1) > a4));
  EXPECT_FALSE(toBool(fabs(nan - a2) > a4));
  EXPECT_TRUE(toBool(!(fabs(nan - a2) <= a4)));
  EXPECT_FALSE(toBool(!(fabs(a1 - a1) <= a4)));
  Boolean t = !(fabs(a1 - a2) <= a3);
  EXPECT_FALSE(toBool(t));

  // The copy of a one-value fermion and of a one-value propagator site.
  Fermion f, fc;
  Propagator p, pc;
  fill(f, 3);
  fill(p, 4);
  assign(fc, f);
  assign(pc, p);
  EXPECT_EQ(std::memcmp(&fc.elem(), &f.elem(), sizeof(FSite)), 0);
  EXPECT_EQ(std::memcmp(&pc.elem(), &p.elem(), sizeof(PSite)), 0);
}

}  // namespace
