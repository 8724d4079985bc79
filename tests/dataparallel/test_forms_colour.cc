// Colour-matrix and colour-vector forms: the assignments of the gauge
// utilities, boundary conditions, smearings, forces, the Klein-Gordon
// operator and the noise wall source, on whole fields and on one
// checkerboard, with the poke of one colour entry; the spin trace of the
// outer product of two fermions; one-value colour leaves.
#include <gtest/gtest.h>

#include "forms_test_util.h"

using namespace forms_test;

namespace {

// Fixture that fills the operand fields with separate fill numbers, so an expression that reads
// the wrong field gives other results. A test pairs a field expression with a lambda that computes
// the same value at one site from plain complex arrays, and hands these pairs to runForms as table
// rows together with a starting field.
class ColourForms : public ::testing::Test {
 protected:
  void SetUp() override {
    fill(A, 1);
    fill(Bm, 2);
    fill(E, 3);
    fill(F, 4);
    fill(U, 5);
    fill(x1, 6);
    fill(x2, 7);
    fill(y, 8);
    fill(f1, 9);
    fill(f2, 10);
    fill(r1, 11);
    fill(r2, 12);
    fill(z, 13);
    fill(M0, 14);
    fill(V0, 15);
    // 0.5625 is 9/16 and -1.3125 is -21/16, so both are stored without rounding, as are the parts
    // of c1 and c2 below.
    a = 0.5625;
    b = -1.3125;
    c1.elem() = zsite({0.25, 1.5});
    c2.elem() = zsite({-0.75, 0.125});
    I = Layout::latticeCoordinate(0);
  }
  // The plain copy is row-major: entry (row, col) sits at 3 * row + col, so entry (1, 2) is
  // element 5.
  static CM m(const LatticeColorMatrix& x, int i) { return toC<9>(x.elem(i)); }
  static CV v(const LatticeColorVector& x, int i) { return toC<3>(x.elem(i)); }
  static MSite ms(const CM& x) { return fromC<MSite>(x); }
  static VSite vs(const CV& x) { return fromC<VSite>(x); }

  // M0 and V0 are the starting contents of the destinations. The reference lambdas receive them
  // site by site as o, which the compound assignments need.
  LatticeColorMatrix A, Bm, E, F, U, M0;
  LatticeColorVector x1, x2, y, V0;
  LatticeFermion f1, f2;
  LatticeReal r1, r2;
  LatticeComplex z;
  LatticeInteger I;
  Real a, b;
  Complex c1, c2;
};

// sum over spins s (from 0) of f1(s, i) conj(f2(s, j)).
CM traceSpinOuter(const CF& p, const CF& q) {
  CM r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // Element 3 * s + i holds spin s and colour i. The second factor is conjugated: x = 1 + 2i
      // and w = 3 + 4i give 1*3 + 2*4 = 11 and 2*3 - 1*4 = 2, that is 11 + 2i.
      auto term = [&](int s) {
        const Cx x = p[3 * s + i], w = q[3 * s + j];
        return Cx{x.re * w.re + x.im * w.im, x.im * w.re - x.re * w.im};
      };
      // The sum starts from the term of spin 0, not from a zero, and runs in spin order. Another
      // order could round differently, and adding a zero first could turn a negative zero into a
      // positive one.
      Cx t = term(0);
      for (int s = 1; s < 4; ++s) t += term(s);
      r[3 * i + j] = t;
    }
  return r;
}

TEST_F(ColourForms, ColourMatrixFormsGiveTheirSiteValues) {
  typedef FormCase<MSite> Row;
  const double Av = dOf(a), Bv = dOf(b);
  // Rows with a product of two colour matrices carry this tolerance; the others name kBits or
  // leave the field at its default.
  const double tol = 1e-14;  // forms with 3 x 3 products
  auto old = [](const MSite& o) { return toC<9>(o); };
  auto Z = [&](int i) { return cxOf(z.elem(i)); };
  std::vector<Row> rows = {
      {"+= a A", [&](LatticeColorMatrix& d) { d += a * A; },
       [&](int i, const MSite& o) { return ms(old(o) + Av * m(A, i)); }},
      {"-= a A", [&](LatticeColorMatrix& d) { d -= a * A; },
       [&](int i, const MSite& o) { return ms(old(o) - Av * m(A, i)); }},
      {"*= where(I == k, c1, c2)", [&](LatticeColorMatrix& d) { d *= where(I == 1, c1, c2); },
       [&](int i, const MSite& o) {
         // The k of the row's name is 1 here: sites whose coordinate 0 equals 1 are scaled by c1,
         // the rest by c2.
         const Cx w = ival(I.elem(i)) == 1 ? cxOf(c1) : cxOf(c2);
         return ms(mapC<9>(old(o), [&](Cx e) { return e * w; }));
       }},
      {"poke (1, 2) cmplx(cos r1, -sin r2)",
       [&](LatticeColorMatrix& d) { pokeColor(d, cmplx(cos(r1), -sin(r2)), 1, 2); },
       [&](int i, const MSite& o) {
         CM e = old(o);
         // Row 1, column 2 is element 3 * 1 + 2 = 5; the other eight elements keep their old
         // values.
         e[5] = {std::cos(dOf(r1.elem(i))), -std::sin(dOf(r2.elem(i)))};
         return ms(e);
       }},
      {"*= cmplx(cos a, sin b)", [&](LatticeColorMatrix& d) { d *= cmplx(cos(a), sin(b)); },
       [&](int, const MSite& o) {
         // The cosine and the sine take different arguments, so exchanging a and b in the
         // expression would change the result.
         const Cx w{std::cos(Av), std::sin(Bv)};
         return ms(mapC<9>(old(o), [&](Cx e) { return e * w; }));
       }},
      {"a traceSpin(outerProduct(f1, f2)) on all",
       [&](LatticeColorMatrix& d) { d = a * traceSpin(outerProduct(f1, f2)); },
       [&](int i, const MSite&) {
         // The scale multiplies the finished spin sum, in the same grouping as the expression,
         // because scaling the terms first could round differently.
         return ms(Av * traceSpinOuter(toC<12>(f1.elem(i)), toC<12>(f2.elem(i))));
       }},
      {"(A B) adj(E)", [&](LatticeColorMatrix& d) { d = (A * Bm) * adj(E); },
       [&](int i, const MSite&) { return ms(cmm(cmm(m(A, i), m(Bm, i)), cadj(m(E, i)))); }, tol},
      {"a A + b B", [&](LatticeColorMatrix& d) { d = a * A + b * Bm; },
       [&](int i, const MSite&) { return ms(Av * m(A, i) + Bv * m(Bm, i)); }},
      {"(a A) adj(B)", [&](LatticeColorMatrix& d) { d = (a * A) * adj(Bm); },
       [&](int i, const MSite&) { return ms(cmm(Av * m(A, i), cadj(m(Bm, i)))); }, tol},
      {"A z", [&](LatticeColorMatrix& d) { d = A * z; },
       [&](int i, const MSite&) { return ms(mapC<9>(m(A, i), [&](Cx e) { return e * Z(i); })); }},
      {"+= A z", [&](LatticeColorMatrix& d) { d += A * z; },
       [&](int i, const MSite& o) {
         return ms(old(o) + mapC<9>(m(A, i), [&](Cx e) { return e * Z(i); }));
       }},
      {"+= z A", [&](LatticeColorMatrix& d) { d += z * A; },
       [&](int i, const MSite& o) { return ms(old(o) + Z(i) * m(A, i)); }},
      {"A = (A B) adj(E), the destination among the operands",
       [&](LatticeColorMatrix& d) { d = (d * Bm) * adj(E); },
       [&](int i, const MSite& o) { return ms(cmm(cmm(old(o), m(Bm, i)), cadj(m(E, i)))); }, tol},
      {"A += A z", [&](LatticeColorMatrix& d) { d += d * z; },
       [&](int i, const MSite& o) {
         // The destination is also an operand, so both reads must see the value from before the
         // assignment: an entry 2 with z = 3 becomes 2 + 2*3 = 8.
         return ms(old(o) + mapC<9>(old(o), [&](Cx e) { return e * Z(i); }));
       }},
      {"adj(A) adj(B)", [&](LatticeColorMatrix& d) { d = adj(A) * adj(Bm); },
       [&](int i, const MSite&) { return ms(cmm(cadj(m(A, i)), cadj(m(Bm, i)))); }, tol},
  };
  // The checkerboard forms of the clover and Wilson forces.
  for (int cb = 0; cb < 2; ++cb) {
    const std::string on = " on rb[" + std::to_string(cb) + "]";
    // The lambdas run only after this loop has ended, so they copy the pointer s; a reference to
    // it would dangle. The fields they take by reference outlive the table.
    const OrderedSubset* s = &rb[cb];
    rows.push_back({"a traceSpin(outerProduct(f1, f2))" + on,
                    [&, s](LatticeColorMatrix& d) { d[*s] = a * traceSpin(outerProduct(f1, f2)); },
                    [&](int i, const MSite&) {
                      return ms(Av * traceSpinOuter(toC<12>(f1.elem(i)), toC<12>(f2.elem(i))));
                    },
                    kBits, s});
    rows.push_back({"-= A B" + on, [&, s](LatticeColorMatrix& d) { d[*s] -= A * Bm; },
                    [&](int i, const MSite& o) { return ms(old(o) - cmm(m(A, i), m(Bm, i))); }, tol,
                    s});
    rows.push_back({"(A adj(B)) E" + on, [&, s](LatticeColorMatrix& d) { d[*s] = (A * adj(Bm)) * E; },
                    [&](int i, const MSite&) { return ms(cmm(cmm(m(A, i), cadj(m(Bm, i))), m(E, i))); },
                    tol, s});
    // The reference multiplies strictly from left to right, following the parentheses of the
    // expression.
    rows.push_back({"((adj(A) adj(B)) E) F" + on,
                    [&, s](LatticeColorMatrix& d) { d[*s] = ((adj(A) * adj(Bm)) * E) * F; },
                    [&](int i, const MSite&) {
                      return ms(cmm(cmm(cmm(cadj(m(A, i)), cadj(m(Bm, i))), m(E, i)), m(F, i)));
                    },
                    tol, s});
  }
  runForms(rows, M0);

  // timesMinusI, through the construction of a field: every entry times -i;
  // twice, the negated matrix.
  LatticeColorMatrix t(timesMinusI(A));
  // One turn maps 1 + 2i to 2 - i, and the second maps that to -1 - 2i.
  LatticeColorMatrix tt(timesMinusI(t));
  for (int i = 0; i < sites(); ++i) {
    ASSERT_TRUE(siteMatches(t.elem(i), ms(mapC<9>(m(A, i), timesMinusIOf)), kBits));
    ASSERT_TRUE(siteMatches(tt.elem(i), ms(-m(A, i)), kBits));
  }
}

TEST_F(ColourForms, ColourVectorFormsGiveTheirSiteValues) {
  auto old = [](const VSite& o) { return toC<3>(o); };
  // The last row subtracts the finished sum U x + y. Taking the two terms away one after the other
  // could round differently.
  std::vector<FormCase<VSite>> rows = {
      {"x a", [&](LatticeColorVector& d) { d = x1 * a; },
       [&](int i, const VSite&) { return vs(mapC<3>(v(x1, i), [&](Cx e) { return e * dOf(a); })); }},
      {"where(I == k, x1, x2)", [&](LatticeColorVector& d) { d = where(I == 3, x1, x2); },
       [&](int i, const VSite&) { return ival(I.elem(i)) == 3 ? x1.elem(i) : x2.elem(i); }},
      {"-= U x + y", [&](LatticeColorVector& d) { d -= U * x1 + y; },
       [&](int i, const VSite& o) { return vs(old(o) - (cmv(m(U, i), v(x1, i)) + v(y, i))); }, 1e-14},
  };
  runForms(rows, V0);

  // One-value colour leaves yield the stored value.
  ColorVector cv;
  ColorMatrix cm;
  fill(cv, 20);
  fill(cm, 21);
  LatticeColorVector lv = cv;
  LatticeColorMatrix lm = zero;
  // Adding to a zero field takes the one-value leaf through a compound assignment, whereas lv
  // above takes it through plain initialisation.
  lm += cm;
  for (int i = 0; i < sites(); ++i) {
    ASSERT_EQ(std::memcmp(&lv.elem(i), &cv.elem(), sizeof(VSite)), 0);
    ASSERT_TRUE(siteMatches(lm.elem(i), cm.elem(), kExact));
  }
  ColorVector cv2;
  ColorMatrix cm2;
  assign(cv2, cv);
  assign(cm2, cm);
  EXPECT_EQ(std::memcmp(&cv2.elem(), &cv.elem(), sizeof(VSite)), 0);
  EXPECT_EQ(std::memcmp(&cm2.elem(), &cm.elem(), sizeof(MSite)), 0);
}

TEST_F(ColourForms, EdgeCases) {
  // The poke changes one entry of every site in its subset and nothing else.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      // A fresh copy for each of the nine positions keeps an earlier poke from hiding a stray
      // write.
      LatticeColorMatrix d = M0;
      pokeColor(d[rb[1]], cmplx(cos(r1), -sin(r2)), row, col);
      for (int i = 0; i < sites(); ++i) {
        const CM got = m(d, i), was = m(M0, i);
        // This treats rb[1] as one unbroken run of site numbers with both ends included.
        const bool in = i >= rb[1].start() && i <= rb[1].end();
        for (int k = 0; k < 9; ++k) {
          // For row 2 and column 0 the one element expected to change is k = 6, and only at sites
          // inside the subset.
          const Cx want = (in && k == 3 * row + col)
                              ? Cx{std::cos(dOf(r1.elem(i))), -std::sin(dOf(r2.elem(i)))}
                              : was[k];
          ASSERT_EQ(std::memcmp(&got[k], &want, sizeof(Cx)), 0);
        }
      }
    }

  // Unit factors leave the field as it was.
  Complex one = cmplx(Real(1.0), Real(0.0));
  Real nil = 0.0;
  LatticeColorMatrix d = M0;
  // Both branches hold 1 + 0i, so the mask cannot matter; the next factor is cos 0 + i sin 0,
  // which is the same number.
  d *= where(I == 1, one, one);
  d *= cmplx(cos(nil), sin(nil));
  for (int i = 0; i < sites(); ++i) ASSERT_TRUE(siteMatches(d.elem(i), M0.elem(i), kBits));

  // where(I == k) with no such site takes the second branch everywhere.
  LatticeColorVector w = where(I == 99, x1, x2);
  // This relies on coordinate 0 never reaching 99, so the lattice must be shorter than 100 sites
  // in that direction.
  for (int i = 0; i < sites(); ++i) ASSERT_TRUE(siteMatches(w.elem(i), x2.elem(i), kBits));

  // traceSpin(outerProduct(u, u)) is hermitian, with trace localNorm2(u).
  LatticeColorMatrix h = traceSpin(outerProduct(f1, f1));
  LatticeReal n = localNorm2(f1);
  for (int i = 0; i < sites(); ++i) {
    const CM x = m(h, i);
    for (int p = 0; p < 3; ++p)
      for (int q = 0; q < 3; ++q) {
        // Exchanging p and q only swaps the factors of each product and negates the imaginary
        // terms, so the comparison needs no tolerance. For p == q the second check demands a zero
        // imaginary part.
        ASSERT_EQ(x[3 * p + q].re, x[3 * q + p].re);
        ASSERT_EQ(x[3 * p + q].im, -x[3 * q + p].im);
      }
    const double tr = (x[0].re + x[4].re) + x[8].re;
    // The trace adds the squares colour by colour, which need not be the order used by localNorm2,
    // so a gap relative to the norm is allowed.
    ASSERT_NEAR(tr, dOf(n.elem(i)), 1e-14 * dOf(n.elem(i)));
  }
}

}  // namespace
