// Diquark contraction forms: the four contractions of two propagators
// (which spin index of each operand is summed), the fourteen assignments
// the baryon code builds on them, the colour contraction at their core, and
// the order of the spin sums (s = 0 first, then 1, 2, 3).
#include <gtest/gtest.h>

#include "forms_test_util.h"

using namespace forms_test;

namespace {

// The contractions from their definitions; R(a, b) = sum over s from 0.
enum Pattern { k12, k13, k14, k24 };
// Reference for one site. Element (a, b) of the result is a colour matrix, the sum over s of
// quarkXX on two spin blocks. k12 sums the diagonal blocks of A and keeps B(a, b); k13 and k14 sum
// the first index of A, k24 the second; k13 sums the first index of B, k14 and k24 the second. If
// A holds just block (0, 1) and B is the unit matrix, k13 needs s = 0 and a = 1, hence b = 0, and
// the result sits in block (1, 0).
CP contract(Pattern k, const CP& A, const CP& B) {
  CP r;
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b) {
      auto term = [&](int s) {
        switch (k) {
          case k12:
            return quarkXX(pspin(A, s, s), pspin(B, a, b));
          case k13:
            return quarkXX(pspin(A, s, a), pspin(B, s, b));
          case k14:
            return quarkXX(pspin(A, s, a), pspin(B, b, s));
          default:
            // The default stands for k24, so the lambda returns on every path; a new Pattern value
            // would land here unless it gets its own case.
            return quarkXX(pspin(A, a, s), pspin(B, b, s));
        }
      };
      // The sum starts from the first term itself, not from a zero matrix, and groups as ((t0 +
      // t1) + t2) + t3.
      CM s = term(0);
      for (int t = 1; t < 4; ++t) s = s + term(t);
      setPspin(r, a, b, s);
    }
  return r;
}

class DiquarkForms : public ::testing::Test {
 protected:
  // The operands get different fill numbers so that a form which swaps two of them does not work
  // on equal data.
  void SetUp() override {
    fill(A, 1);
    fill(Bp, 2);
    fill(E, 3);
    fill(F, 4);
    fill(D0, 5);
    fill(S1, 6);
    fill(S2, 7);
  }
  // A site is 144 complex numbers: 4 x 4 spin blocks of 3 x 3 colour matrices. The result is a
  // copy, so the reference arithmetic cannot touch the field.
  static CP c(const LatticePropagator& p, int i) { return toC<144>(p.elem(i)); }
  static PSite site(const CP& p) { return fromC<PSite>(p); }
  LatticePropagator A, Bp, E, F, D0;
  SpinMatrix S1, S2;
};

// A row pairs the assignment on the whole lattice with a reference for one site. The reference
// receives the site index and the value the destination had before the assignment, which the rows
// with += and -= need.
TEST_F(DiquarkForms, EvaluationFormsGiveTheirSiteValues) {
  typedef FormCase<PSite> Row;
  // All rows here share this tolerance, so the table checks values but not the last bits; the
  // order of the spin sums is left to the bitwise test further down.
  const double tol = 1e-13;
  const CS s1 = toC<16>(S1.elem()), s2 = toC<16>(S2.elem());
  auto old = [](const PSite& p) { return toC<144>(p); };
  std::vector<Row> rows = {
      {"qc13(A S1, S2 B)", [&](LatticePropagator& d) { d = quarkContract13(A * S1, S2 * Bp); },
       [&](int i, const PSite&) { return site(contract(k13, pmulS(c(A, i), s1), smulP(s2, c(Bp, i)))); },
       tol},
      {"qc13(A, B)", [&](LatticePropagator& d) { d = quarkContract13(A, Bp); },
       [&](int i, const PSite&) { return site(contract(k13, c(A, i), c(Bp, i))); }, tol},
      {"+= qc13(A, B) + transposeSpin(qc12(E, F))",
       [&](LatticePropagator& d) {
         d += quarkContract13(A, Bp) + transposeSpin(quarkContract12(E, F));
       },
       [&](int i, const PSite& o) {
         // The right-hand side is summed first and then added to the old value. Its k12 result is
         // transposed in spin after the contraction, so block (a, b) comes from F(b, a) times the
         // spin trace of E.
         return site(old(o) + (contract(k13, c(A, i), c(Bp, i)) +
                               ptransposeSpin(contract(k12, c(E, i), c(F, i)))));
       },
       tol},
      {"-= qc13(A, B) + transposeSpin(qc12(E, F))",
       [&](LatticePropagator& d) {
         d -= quarkContract13(A, Bp) + transposeSpin(quarkContract12(E, F));
       },
       [&](int i, const PSite& o) {
         // The brackets matter: both contractions are subtracted, not just the first.
         return site(old(o) - (contract(k13, c(A, i), c(Bp, i)) +
                               ptransposeSpin(contract(k12, c(E, i), c(F, i)))));
       },
       tol},
      {"qc14(A, B)", [&](LatticePropagator& d) { d = quarkContract14(A, Bp); },
       [&](int i, const PSite&) { return site(contract(k14, c(A, i), c(Bp, i))); }, tol},
      {"+= qc14(A, B)", [&](LatticePropagator& d) { d += quarkContract14(A, Bp); },
       [&](int i, const PSite& o) { return site(old(o) + contract(k14, c(A, i), c(Bp, i))); }, tol},
      {"-qc14(A, B)", [&](LatticePropagator& d) { d = -quarkContract14(A, Bp); },
       [&](int i, const PSite&) { return site(-contract(k14, c(A, i), c(Bp, i))); }, tol},
      {"+= qc14(A, B) + qc13(E, F)",
       [&](LatticePropagator& d) { d += quarkContract14(A, Bp) + quarkContract13(E, F); },
       [&](int i, const PSite& o) {
         return site(old(o) + (contract(k14, c(A, i), c(Bp, i)) + contract(k13, c(E, i), c(F, i))));
       },
       tol},
      {"qc12(A, B)", [&](LatticePropagator& d) { d = quarkContract12(A, Bp); },
       [&](int i, const PSite&) { return site(contract(k12, c(A, i), c(Bp, i))); }, tol},
      {"+= transposeSpin(qc12(A, B))",
       [&](LatticePropagator& d) { d += transposeSpin(quarkContract12(A, Bp)); },
       [&](int i, const PSite& o) {
         return site(old(o) + ptransposeSpin(contract(k12, c(A, i), c(Bp, i))));
       },
       tol},
      {"-= transposeSpin(qc12(A, B))",
       [&](LatticePropagator& d) { d -= transposeSpin(quarkContract12(A, Bp)); },
       [&](int i, const PSite& o) {
         return site(old(o) - ptransposeSpin(contract(k12, c(A, i), c(Bp, i))));
       },
       tol},
      {"qc24(A, B)", [&](LatticePropagator& d) { d = quarkContract24(A, Bp); },
       [&](int i, const PSite&) { return site(contract(k24, c(A, i), c(Bp, i))); }, tol},
      {"+= S1 qc24(A, B)", [&](LatticePropagator& d) { d += S1 * quarkContract24(A, Bp); },
       [&](int i, const PSite& o) {
         // The spin matrix multiplies from the left after the contraction is complete, so it mixes
         // the rows a of the result and leaves b alone.
         return site(old(o) + smulP(s1, contract(k24, c(A, i), c(Bp, i))));
       },
       tol},
      {"+= transposeSpin(qc12(A, B)) + qc24(E, F)",
       [&](LatticePropagator& d) {
         d += transposeSpin(quarkContract12(A, Bp)) + quarkContract24(E, F);
       },
       [&](int i, const PSite& o) {
         return site(old(o) + (ptransposeSpin(contract(k12, c(A, i), c(Bp, i))) +
                               contract(k24, c(E, i), c(F, i))));
       },
       tol},
  };
  runForms(rows, D0);
}

// Propagators whose colour matrices are multiples of the unit matrix:
// quarkContractXX of two of them is then exactly 2 x y times the unit, so
// the bits of each spin sum show the order of its four terms.
void fillColourUnit(LatticePropagator& p, int seed) {
  // Values are drawn by global site index, so a site gets the same numbers however the lattice is
  // divided among nodes.
  for (int i = 0; i < sites(); ++i) {
    CP e = zeroC<144>();
    for (int a = 0; a < 4; ++a)
      for (int b = 0; b < 4; ++b) {
        // The word numbers 8a + 2b and the one after it run from 0 to 31 without a clash: a = 1, b
        // = 2 uses 12 and 13, and a = b = 3 uses 30 and 31.
        const Cx v{realWord(globalIndex(i), 8 * a + 2 * b, seed),
                   realWord(globalIndex(i), 8 * a + 2 * b + 1, seed)};
        for (int col = 0; col < 3; ++col) e[pidx(a, b, col, col)] = v;
      }
    p.elem(i) = fromC<PSite>(e);
  }
}

// Floating-point addition is not associative, so another order of the four terms may round
// differently; comparing bits rather than values makes that visible.
TEST_F(DiquarkForms, SpinSumsAddTheirTermsFromSZero) {
  LatticePropagator x, y, d;
  fillColourUnit(x, 11);
  fillColourUnit(y, 12);
  struct Case {
    const char* name;
    std::function<void()> run;
    Pattern k;
  };
  const Case cases[] = {
      {"qc12", [&] { d = quarkContract12(x, y); }, k12},
      {"qc13", [&] { d = quarkContract13(x, y); }, k13},
      {"qc14", [&] { d = quarkContract14(x, y); }, k14},
      {"qc24", [&] { d = quarkContract24(x, y); }, k24},
  };
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.name);
    cs.run();
    for (int i = 0; i < sites(); ++i) {
      const CP got = c(d, i), p = c(x, i), q = c(y, i);
      for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b) {
          // One colour element stands for the whole matrix here, because x and y are multiples of
          // the unit matrix in colour.
          auto term = [&](int s) {
            Cx xy;
            switch (cs.k) {
              case k12: xy = p[pidx(s, s, 0, 0)] * q[pidx(a, b, 0, 0)]; break;
              case k13: xy = p[pidx(s, a, 0, 0)] * q[pidx(s, b, 0, 0)]; break;
              case k14: xy = p[pidx(s, a, 0, 0)] * q[pidx(b, s, 0, 0)]; break;
              default: xy = p[pidx(a, s, 0, 0)] * q[pidx(b, s, 0, 0)]; break;
            }
            // Doubling is exact in binary floating point, so the factor 2 adds no rounding of its
            // own and the bits depend on the products and the order of the sum.
            return xy + xy;
          };
          Cx want = term(0);
          for (int s = 1; s < 4; ++s) want += term(s);
          for (int col = 0; col < 3; ++col) {
            const Cx have = got[pidx(a, b, col, col)];
            ASSERT_EQ(std::memcmp(&have, &want, sizeof(Cx)), 0)
                << "site " << i << " spin " << a << b << " colour " << col;
          }
        }
    }
  }
}

TEST_F(DiquarkForms, ContractionsOfUnitAndSingleElementPropagators) {
  // The colour contraction itself.
  const CM unit = cunit();
  CM e01 = zeroC<9>();
  // Colour matrices are stored by rows, so index 1 is row 0, column 1.
  e01[1] = {1.0, 0.0};
  auto xx = [](const CM& x, const CM& y) {
    return toC<9>(quarkContractXX(fromC<PColorMatrix<RComplex<double>, 3>>(x),
                                  fromC<PColorMatrix<RComplex<double>, 3>>(y)));
  };
  const CM twice = xx(unit, unit), m = xx(e01, unit);
  for (int k = 0; k < 9; ++k) {
    // Indices 0, 4 and 8 are the diagonal. For a given diagonal element the other two colours can
    // be assigned to the operands in two ways, each contributing 1, which makes 2.
    EXPECT_EQ(twice[k].re, k % 4 == 0 ? 2.0 : 0.0) << k;
    EXPECT_EQ(twice[k].im, 0.0) << k;
    // The unit operand must take the colour that is neither 0 nor 1, namely 2, which leaves a
    // single term; its two antisymmetric signs are opposite, hence -1.
    EXPECT_EQ(m[k].re, k == 1 ? -1.0 : 0.0) << k;  // row 0, column 1; not row 1, column 0
    EXPECT_EQ(m[k].im, 0.0) << k;
  }

  LatticePropagator I, A01, d;
  CP a01 = zeroC<144>();
  setPspin(a01, 0, 1, unit);
  for (int i = 0; i < sites(); ++i) {
    I.elem(i) = fromC<PSite>(punit());
    A01.elem(i) = fromC<PSite>(a01);
  }
  // The value of every site: `times` the unit colour matrix in the spin
  // elements listed, zero elsewhere.
  auto expectUnits = [&](const char* what, double times, std::vector<std::pair<int, int>> at) {
    for (int i = 0; i < sites(); ++i) {
      const CP got = c(d, i);
      for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b) {
          bool listed = false;
          // An empty list marks no element, so the loop then demands zero everywhere.
          for (auto& ab : at) listed = listed || (ab.first == a && ab.second == b);
          for (int col = 0; col < 9; ++col) {
            const double want = listed && col % 4 == 0 ? times : 0.0;
            ASSERT_EQ(got[9 * (4 * a + b) + col].re, want) << what << " spin " << a << b;
            ASSERT_EQ(got[9 * (4 * a + b) + col].im, 0.0) << what << " spin " << a << b;
          }
        }
    }
  };
  const std::vector<std::pair<int, int>> diag = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
  // With unit propagators the sum over s leaves one term where a equals b and none elsewhere, so
  // the factor stays 2.
  d = quarkContract13(I, I);
  expectUnits("qc13(I, I)", 2, diag);
  d = quarkContract14(I, I);
  expectUnits("qc14(I, I)", 2, diag);
  d = quarkContract24(I, I);
  expectUnits("qc24(I, I)", 2, diag);
  // Here the spin trace of the first operand contributes four terms to each diagonal block: 4 x 2
  // = 8.
  d = quarkContract12(I, I);
  expectUnits("qc12(I, I)", 8, diag);
  // A01 needs a = 0 and s = 1, and the unit operand then needs b = 1. The next two forms sum the
  // first index of A01 instead, so s = 0, a = 1 and b = 0, and the block moves to (1, 0).
  d = quarkContract24(A01, I);
  expectUnits("qc24(A01, I)", 2, {{0, 1}});
  d = quarkContract13(A01, I);
  expectUnits("qc13(A01, I)", 2, {{1, 0}});
  d = quarkContract14(A01, I);
  expectUnits("qc14(A01, I)", 2, {{1, 0}});
  // The spin trace of A01 is zero because its one block is off the diagonal.
  d = quarkContract12(A01, I);
  expectUnits("qc12(A01, I)", 0, {});

  // Unit spin matrices on either side change nothing, bit for bit.
  SpinMatrix one = 1.0;
  LatticePropagator plain = quarkContract13(A, Bp);
  d = quarkContract13(A * one, one * Bp);
  for (int i = 0; i < sites(); ++i) ASSERT_EQ(std::memcmp(&d.elem(i), &plain.elem(i), sizeof(PSite)), 0);
}

}  // namespace
