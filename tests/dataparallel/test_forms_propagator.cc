// Propagator and spin-matrix forms: every assignment to a propagator field
// (and the element store into a spin-matrix field) that the contractions,
// sources and smearings write, the site values of the propagator trees they
// trace, and the orders of the spin, colour and trace sums, which must give
// the bits of reference loops written in those orders.
#include <gtest/gtest.h>

#include "forms_test_util.h"

using namespace forms_test;

namespace {

// Holds propagator and spin-matrix expressions against reference arithmetic on plain complex
// arrays, site by site. SetUp gives the operand fields their values; a test then pairs a form with
// a lambda for the expected site and hands the rows to runForms with a starting field, or loops
// over the sites itself. The accessors ending in an underscore turn a library site into the flat
// array the reference functions take, and site and old convert whole propagator sites in both
// directions. The reference lambdas read the operands when they are called, so a form may write to
// its destination but not to an operand.
class PropagatorForms : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each operand has a seed of its own, so P and Q, or w1 and w2, differ and a form that swapped
    // them would miss its reference.
    fill(P, 1);
    fill(Q, 2);
    fill(R, 3);
    fill(X, 4);
    fill(U, 5);
    fill(S, 6);
    fill(w, 7);
    fill(w1, 8);
    fill(w2, 9);
    fill(y1, 10);
    fill(y2, 11);
    fill(B, 12);
    fill(D0, 13);
    // -0.625 is -5/8, and the parts of z are 3/4 and -3/2. All are exact in binary, so they are
    // stored without rounding and dOf and cxOf give back the same numbers.
    r = -0.625;
    z.elem() = zsite({0.75, -1.5});
    // K holds each site's coordinate in direction 3, so a condition such as K == 2 selects one
    // slice of the lattice.
    K = Layout::latticeCoordinate(3);
  }
  // A propagator site is 144 complex numbers: 4 x 4 spin elements, each a 3 x 3 colour matrix.
  // Single entries are addressed through pidx(spin row, spin column, colour row, colour column).
  CP P_(int i) const { return toC<144>(P.elem(i)); }
  CP Q_(int i) const { return toC<144>(Q.elem(i)); }
  CP R_(int i) const { return toC<144>(R.elem(i)); }
  CP X_() const { return toC<144>(X.elem()); }
  CM U_(int i) const { return toC<9>(U.elem(i)); }
  // The 16 entries run row by row, element (a, b) at 4 * a + b, so (2, 3) is entry 11. Code below
  // that indexes the array directly relies on this order.
  CS S_() const { return toC<16>(S.elem()); }
  // W and Y take the field as an argument, so one accessor serves w, w1 and w2, and the other y1
  // and y2.
  Cx W(const LatticeComplex& f, int i) const { return cxOf(f.elem(i)); }
  double Y(const LatticeReal& f, int i) const { return dOf(f.elem(i)); }
  static PSite site(const CP& p) { return fromC<PSite>(p); }
  static CP old(const PSite& p) { return toC<144>(p); }

  // D0 is no operand: it is the starting field given to runForms. Forms such as += and *= depend
  // on what the destination held before, which their reference lambdas receive as the site o.
  LatticePropagator P, Q, R, D0;
  Propagator X;
  LatticeColorMatrix U;
  SpinMatrix S;
  LatticeComplex w, w1, w2;
  LatticeReal y1, y2;
  LatticeBoolean B;
  LatticeInteger K;
  Real r;
  Complex z;
};

// gl puts gamma n on the left of the spin indices and gr on the right. Nesting the calls mirrors
// the parentheses of a form: gr(gl(g1, p), g2) is (G1 P) G2.
CP gl(int n, const CP& p) { return smulP(gammaN(n), p); }
CP gr(const CP& p, int n) { return pmulS(p, gammaN(n)); }

// A row is a name for the failure message, the library form, the expected value of site i, and
// optionally a tolerance. The second argument of the reference is the old destination site,
// unnamed where the form overwrites it.
TEST_F(PropagatorForms, EvaluationFormsGiveTheirSiteValues) {
  typedef FormCase<PSite> Row;
  // Four different gamma numbers from 0 to 15, so a form that confuses two of its gammas uses the
  // wrong matrix. The loop at the end of this test goes through all sixteen.
  const int g = 11, g1 = 7, g2 = 14, g3 = 3;
  const double rr = dOf(r);
  const Cx zz = cxOf(z);
  // Rows that multiply colour matrices pass this as their last entry; rows without a colour
  // product leave it out and take the default of FormCase.
  const double tol = 1e-14;  // forms with 3 x 3 colour products
  std::vector<Row> rows = {
      {"transpose(P)", [&](LatticePropagator& d) { d = transpose(P); },
       [&](int i, const PSite&) { return site(ptranspose(P_(i))); }},
      {"adj(G1 P G2)", [&](LatticePropagator& d) { d = adj(Gamma(g1) * P * Gamma(g2)); },
       [&](int i, const PSite&) { return site(padj(gr(gl(g1, P_(i)), g2))); }},
      {"-(G1 P G2)", [&](LatticePropagator& d) { d = -(Gamma(g1) * P * Gamma(g2)); },
       [&](int i, const PSite&) { return site(-gr(gl(g1, P_(i)), g2)); }},
      {"(U P) G", [&](LatticePropagator& d) { d = (U * P) * Gamma(g); },
       [&](int i, const PSite&) { return site(gr(colourTimesP(U_(i), P_(i)), g)); }, tol},
      {"(adj(P) G) Q", [&](LatticePropagator& d) { d = (adj(P) * Gamma(g)) * Q; },
       [&](int i, const PSite&) { return site(pmul(gr(padj(P_(i)), g), Q_(i))); }, tol},
      {"= X", [&](LatticePropagator& d) { d = X; },
       [&](int, const PSite&) { return X.elem(); }},
      {"(P G) X", [&](LatticePropagator& d) { d = (P * Gamma(g)) * X; },
       [&](int i, const PSite&) { return site(pmul(gr(P_(i), g), X_())); }, tol},
      {"P r", [&](LatticePropagator& d) { d = P * r; },
       [&](int i, const PSite&) {
         // The scalar stands on the right, as in the form P * r; the row for r * P has it on the
         // left. A real factor scales both parts of each entry.
         return site(mapC<144>(P_(i), [&](Cx x) { return x * rr; }));
       }},
      {"-= U P + Q", [&](LatticePropagator& d) { d -= U * P + Q; },
       [&](int i, const PSite& o) { return site(old(o) - (colourTimesP(U_(i), P_(i)) + Q_(i))); },
       tol},
      {"+= G P", [&](LatticePropagator& d) { d += Gamma(g) * P; },
       [&](int i, const PSite& o) { return site(old(o) + gl(g, P_(i))); }},
      {"G2 (G1 P)", [&](LatticePropagator& d) { d = Gamma(g2) * (Gamma(g1) * P); },
       [&](int i, const PSite&) { return site(gl(g2, gl(g1, P_(i)))); }},
      {"+= r (G P)", [&](LatticePropagator& d) { d += r * (Gamma(g) * P); },
       [&](int i, const PSite& o) { return site(old(o) + rr * gl(g, P_(i))); }},
      {"+= r P", [&](LatticePropagator& d) { d += r * P; },
       [&](int i, const PSite& o) { return site(old(o) + rr * P_(i)); }},
      {"P - Q", [&](LatticePropagator& d) { d = P - Q; },
       [&](int i, const PSite&) { return site(P_(i) - Q_(i)); }},
      {"*= r", [&](LatticePropagator& d) { d *= r; },
       [&](int, const PSite& o) { return site(mapC<144>(old(o), [&](Cx x) { return x * rr; })); }},
      {"*= z", [&](LatticePropagator& d) { d *= z; },
       [&](int, const PSite& o) { return site(mapC<144>(old(o), [&](Cx x) { return x * zz; })); }},
      {"P S", [&](LatticePropagator& d) { d = P * S; },
       [&](int i, const PSite&) { return site(pmulS(P_(i), S_())); }},
      {"+= P S", [&](LatticePropagator& d) { d += P * S; },
       [&](int i, const PSite& o) { return site(old(o) + pmulS(P_(i), S_())); }},
      {"S P", [&](LatticePropagator& d) { d = S * P; },
       [&](int i, const PSite&) { return site(smulP(S_(), P_(i))); }},
      {"+= traceSpin(P) S", [&](LatticePropagator& d) { d += traceSpin(P) * S; },
       [&](int i, const PSite& o) {
         // The spin trace leaves a 3 x 3 colour matrix t. Its product with S spreads it over the
         // spin elements again: block (a, b) is t times S(a, b), so block (1, 2) uses entry 4 * 1
         // + 2 = 6 of S.
         const CM t = ptraceSpin(P_(i));
         // No zeroing is needed, since the two loops set all 16 spin blocks before e is read.
         CP e;
         for (int a = 0; a < 4; ++a)
           for (int b = 0; b < 4; ++b)
             setPspin(e, a, b, mapC<9>(t, [&](Cx x) { return x * S_()[4 * a + b]; }));
         return site(old(o) + e);
       }},
      {"z P", [&](LatticePropagator& d) { d = z * P; },
       [&](int i, const PSite&) { return site(zz * P_(i)); }},
      {"P - transposeSpin(Q)", [&](LatticePropagator& d) { d = P - transposeSpin(Q); },
       [&](int i, const PSite&) { return site(P_(i) - ptransposeSpin(Q_(i))); }},
      {"(((G1 adj(P)) G2) G3) Q",
       [&](LatticePropagator& d) {
         d = (((Gamma(g1) * adj(P)) * Gamma(g2)) * Gamma(g3)) * Q;
       },
       [&](int i, const PSite&) {
         // Read from the inside out, the calls follow the parentheses of the form: G1 from the
         // left, G2 and then G3 from the right, and the product with Q last.
         return site(pmul(gr(gr(gl(g1, padj(P_(i))), g2), g3), Q_(i)));
       },
       tol},
      {"(adj(P) G1) G2", [&](LatticePropagator& d) { d = (adj(P) * Gamma(g1)) * Gamma(g2); },
       [&](int i, const PSite&) { return site(gr(gr(padj(P_(i)), g1), g2)); }},
      {"S (U P)", [&](LatticePropagator& d) { d = S * (U * P); },
       [&](int i, const PSite&) { return site(smulP(S_(), colourTimesP(U_(i), P_(i)))); }, tol},
      {"(w1 P - w2 Q) G", [&](LatticePropagator& d) { d = (w1 * P - w2 * Q) * Gamma(g); },
       [&](int i, const PSite&) { return site(gr(W(w1, i) * P_(i) - W(w2, i) * Q_(i), g)); }},
      {"where(B, w P, Q)", [&](LatticePropagator& d) { d = where(B, w * P, Q); },
       [&](int i, const PSite&) { return bval(B.elem(i)) ? site(W(w, i) * P_(i)) : Q.elem(i); }},
      {"*= cmplx(cos(y1), sin(y2))",
       [&](LatticePropagator& d) { d *= cmplx(cos(y1), sin(y2)); },
       [&](int i, const PSite& o) {
         // Cosine and sine take their angles from two different fields, so the factor is in
         // general not of modulus 1, and exchanging the two fields would change the result.
         const Cx ph{std::cos(Y(y1, i)), std::sin(Y(y2, i))};
         return site(mapC<144>(old(o), [&](Cx x) { return x * ph; }));
       }},
      {"where(K == m, P, Q)", [&](LatticePropagator& d) { d = where(K == 2, P, Q); },
       [&](int i, const PSite&) { return ival(K.elem(i)) == 2 ? P.elem(i) : Q.elem(i); }},
      {"Gamma(0) is the unit: (adj(P) G0) G0 = adj(P)",
       [&](LatticePropagator& d) { d = (adj(P) * Gamma(0)) * Gamma(0); },
       [&](int i, const PSite&) { return site(padj(P_(i))); }},
  };
  // The lambdas hold g, rr, zz and the other locals by reference, so the rows have to be run
  // before this function returns.
  runForms(rows, D0);

  // Every gamma product from the left and from the right.
  std::vector<Row> gammas;
  // Adds 32 rows, two for each gamma. They capture n by value because they run after the loop,
  // when the loop variable no longer exists; a capture by reference would dangle.
  for (int n = 0; n < 16; ++n) {
    gammas.push_back({"G(" + std::to_string(n) + ") P",
                      [&, n](LatticePropagator& d) { d = Gamma(n) * P; },
                      [&, n](int i, const PSite&) { return site(gl(n, P_(i))); }});
    gammas.push_back({"P G(" + std::to_string(n) + ")",
                      [&, n](LatticePropagator& d) { d = P * Gamma(n); },
                      [&, n](int i, const PSite&) { return site(gr(P_(i), n)); }});
  }
  runForms(gammas, D0);
}

TEST_F(PropagatorForms, ElementStoreChangesOneSpinElement) {
  LatticeSpinMatrix M0;
  fill(M0, 21);
  std::vector<FormCase<SSite>> rows;
  // Elements (0, 1), (0, 3), (2, 1) and (2, 3), which are entries 1, 3, 9 and 11. None lies on the
  // diagonal, so a store that exchanged row and column would hit another entry, for example 4
  // instead of 1.
  for (int k : {0, 2})
    for (int l : {1, 3})
      rows.push_back({"element (" + std::to_string(k) + ", " + std::to_string(l) + ") = w",
                      [&, k, l](LatticeSpinMatrix& d) { pokeSpin(d, w, k, l); },
                      [&, k, l](int i, const SSite& o) {
                        // The reference starts from the old site and replaces one entry, so the
                        // row also requires the other 15 spin elements to stay as they were.
                        CS e = toC<16>(o);
                        e[4 * k + l] = W(w, i);
                        return fromC<SSite>(e);
                      }});
  runForms(rows, M0);
}

TEST_F(PropagatorForms, SiteValueTreesUnderTraces) {
  const int g = 9, g1 = 5, g2 = 12;
  // Complex-valued trees, into a complex field.
  typedef FormCase<ZSite> ZRow;
  LatticeComplex c0;
  fill(c0, 30);
  // The first two rows share one reference: traceMultiply(A, B) and trace(A * B) must both give
  // what traceMulP computes from the two factors.
  std::vector<ZRow> rows = {
      {"traceMultiply((adj(P) G1) G2, Q)",
       [&](LatticeComplex& c) { c = traceMultiply((adj(P) * Gamma(g1)) * Gamma(g2), Q); },
       [&](int i, const ZSite&) { return zsite(traceMulP(gr(gr(padj(P_(i)), g1), g2), Q_(i))); }},
      {"trace(((adj(P) G1) G2) Q), the same node",
       [&](LatticeComplex& c) { c = trace(((adj(P) * Gamma(g1)) * Gamma(g2)) * Q); },
       [&](int i, const ZSite&) { return zsite(traceMulP(gr(gr(padj(P_(i)), g1), g2), Q_(i))); }},
      {"traceMultiply(adj(P) G, Q)",
       [&](LatticeComplex& c) { c = traceMultiply(adj(P) * Gamma(g), Q); },
       [&](int i, const ZSite&) { return zsite(traceMulP(gr(padj(P_(i)), g), Q_(i))); }},
      {"traceMultiply(S, traceColor(P traceSpin(Q)))",
       [&](LatticeComplex& c) { c = traceMultiply(S, traceColor(P * traceSpin(Q))); },
       [&](int i, const ZSite&) {
         // traceSpin(Q) leaves a colour matrix, which multiplies P and keeps its spin indices; the
         // colour trace turns that into a 4 x 4 spin matrix, and the trace of its product with S
         // is one complex number per site.
         return zsite(traceMulS(S_(), traceColorPT(P_(i), ptraceSpin(Q_(i)))));
       }},
      {"traceMultiply(S, traceColor(P Q))",
       [&](LatticeComplex& c) { c = traceMultiply(S, traceColor(P * Q)); },
       [&](int i, const ZSite&) { return zsite(traceMulS(S_(), traceColorPQ(P_(i), Q_(i)))); }},
  };
  runForms(rows, c0);

  // localInnerProductReal(P, Q): spin elements column by column, and within
  // each the colour entries column by column; each element's sum first.
  LatticeReal r0;
  fill(r0, 31);
  std::vector<FormCase<RSite>> reals = {
      {"localInnerProductReal(P, Q)",
       [&](LatticeReal& x) { x = localInnerProductReal(P, Q); },
       [&](int i, const RSite&) { return rsite(liprP(P_(i), Q_(i))); }},
  };
  runForms(reals, r0);

  // Propagator-valued trees.
  std::vector<FormCase<PSite>> props = {
      {"(adj(U P) (Q + G1 R)) G2",
       [&](LatticePropagator& d) { d = (adj(U * P) * (Q + Gamma(g1) * R)) * Gamma(g2); },
       [&](int i, const PSite&) {
         // The adjoint is taken of the finished product U P, as the form writes it, and not as a
         // product of adjoints in reverse order.
         return site(gr(pmul(padj(colourTimesP(U_(i), P_(i))), Q_(i) + gl(g1, R_(i))), g2));
       },
       1e-14},
      {"((adj(P) G1) Q) G2",
       [&](LatticePropagator& d) { d = ((adj(P) * Gamma(g1)) * Q) * Gamma(g2); },
       [&](int i, const PSite&) { return site(gr(pmul(gr(padj(P_(i)), g1), Q_(i)), g2)); },
       1e-14},
      {"(G1 adj(P)) G2", [&](LatticePropagator& d) { d = (Gamma(g1) * adj(P)) * Gamma(g2); },
       [&](int i, const PSite&) { return site(gr(gl(g1, padj(P_(i))), g2)); }},
  };
  runForms(props, D0);

  // One-value trees: G S and the stored propagator itself.
  for (int n = 0; n < 16; ++n) {
    // A SpinMatrix has a single value and no site index, so one comparison for each gamma number
    // is enough.
    SpinMatrix gs = Gamma(n) * S;
    EXPECT_TRUE(siteMatches(gs.elem(), fromC<SSite>(smm(gammaN(n), S_())), kBits)) << n;
  }
  Propagator y;
  // memcmp over the whole site demands a copy equal in every bit, so even a zero of the other sign
  // would count as a difference.
  assign(y, X);
  EXPECT_EQ(std::memcmp(&y.elem(), &X.elem(), sizeof(PSite)), 0);
}

// Propagators whose colour matrices hold one number, at colour (0, 0): the
// colour products are then single products, so the bits of a spin sum show
// the order in which its terms were added.
void fillSpinOnly(LatticePropagator& p, int seed) {
  for (int i = 0; i < sites(); ++i) {
    // The start from zero matters: the loops write only colour entry (0, 0) of each spin element,
    // and the other eight must be zero for a colour product to shrink to a single term.
    CP e = zeroC<144>();
    // Each real and imaginary part gets its own word number, from 0 and 1 for (0, 0) to 30 and 31
    // for (3, 3). Using the global index makes a site's values independent of the node that holds
    // it.
    for (int a = 0; a < 4; ++a)
      for (int b = 0; b < 4; ++b)
        e[pidx(a, b, 0, 0)] = {realWord(globalIndex(i), 8 * a + 2 * b, seed),
                               realWord(globalIndex(i), 8 * a + 2 * b + 1, seed)};
    p.elem(i) = fromC<PSite>(e);
  }
}

// Floating-point addition is not associative: in double precision (1e16 - 1e16) + 1 is 1, while
// 1e16 + (-1e16 + 1) is 0. An exact comparison of the sums can therefore expose a change in their
// order.
TEST_F(PropagatorForms, SpinSumsStartAtZeroAndAddInIncreasingOrder) {
  LatticePropagator A, E, d;
  fillSpinOnly(A, 41);
  fillSpinOnly(E, 42);
  // run writes the shared field d and entry computes one expected number from the operand sites,
  // so a case must be run just before d is read, and the next case overwrites it.
  struct Case {
    const char* name;
    std::function<void()> run;
    std::function<Cx(const CP&, const CP&, int, int)> entry;  // colour (0, 0) of (a, b)
  };
  const Case cases[] = {
      {"P Q", [&] { d = A * E; },
       [](const CP& p, const CP& q, int a, int b) {
         // The sum begins with the product for t = 0 and adds t = 1, 2, 3 in turn. Rewriting it in
         // another order would change the bits it stands for.
         Cx s = p[pidx(a, 0, 0, 0)] * q[pidx(0, b, 0, 0)];
         for (int t = 1; t < 4; ++t) s += p[pidx(a, t, 0, 0)] * q[pidx(t, b, 0, 0)];
         return s;
       }},
      {"adj(P) Q", [&] { d = adj(A) * E; },
       [](const CP& p, const CP& q, int a, int b) {
         // The adjoint exchanges the spin indices of p, so the summed index t comes first: entry
         // (1, 2) starts with the conjugate of p(0, 1) times q(0, 2).
         Cx s = adjMul(p[pidx(0, a, 0, 0)], q[pidx(0, b, 0, 0)]);
         for (int t = 1; t < 4; ++t) s += adjMul(p[pidx(t, a, 0, 0)], q[pidx(t, b, 0, 0)]);
         return s;
       }},
      {"P S", [&] { d = A * S; },
       [&](const CP& p, const CP&, int a, int b) {
         // S_()[b] is the t = 0 case of S_()[4 * t + b], the element S(t, b). This lambda needs
         // the fixture and so captures, and it ignores the second propagator.
         Cx s = p[pidx(a, 0, 0, 0)] * S_()[b];
         for (int t = 1; t < 4; ++t) s += p[pidx(a, t, 0, 0)] * S_()[4 * t + b];
         return s;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.run();
    for (int i = 0; i < sites(); ++i) {
      const CP got = toC<144>(d.elem(i)), p = toC<144>(A.elem(i)), q = toC<144>(E.elem(i));
      for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b) {
          const Cx want = c.entry(p, q, a, b);
          const Cx have = got[pidx(a, b, 0, 0)];
          // Both doubles are compared bit by bit, for colour entry (0, 0) only. The assertion ends
          // the test at the first difference, so later cases do not run after a failure.
          ASSERT_EQ(std::memcmp(&have, &want, sizeof(Cx)), 0) << "site " << i << " spin " << a << b;
        }
    }
  }
}

TEST_F(PropagatorForms, EdgeCases) {
  // One entry, i, at spin (0, 1), colour (0, 2).
  LatticePropagator one = zero, d;
  for (int i = 0; i < sites(); ++i) {
    CP e = zeroC<144>();
    e[pidx(0, 1, 0, 2)] = {0.0, 1.0};
    one.elem(i) = fromC<PSite>(e);
  }
  struct Moved {
    const char* name;
    std::function<void()> run;
    int a, b, c, dd;
    Cx v;
  };
  // The entry starts off the diagonal in spin and in colour, which tells the three operations
  // apart: transposeSpin moves spin (0, 1) to (1, 0) and leaves colour (0, 2), transpose also
  // moves the colour to (2, 0), and adj conjugates i to -i as well.
  const Moved moved[] = {
      {"transposeSpin", [&] { d = transposeSpin(one); }, 1, 0, 0, 2, {0, 1}},
      {"transpose", [&] { d = transpose(one); }, 1, 0, 2, 0, {0, 1}},
      {"adj", [&] { d = adj(one); }, 1, 0, 2, 0, {0, -1}},
  };
  for (const Moved& m : moved) {
    m.run();
    for (int i = 0; i < sites(); ++i) {
      const CP got = toC<144>(d.elem(i));
      // All 144 entries are checked, so a copy left at the old place is found. The comparison is
      // by value because conjugation can turn a zero imaginary part into -0, which equals 0 but
      // has other bits.
      for (int k = 0; k < 144; ++k) {
        const bool hit = k == pidx(m.a, m.b, m.c, m.dd);
        ASSERT_EQ(got[k].re, hit ? m.v.re : 0.0) << m.name << " entry " << k;
        ASSERT_EQ(got[k].im, hit ? m.v.im : 0.0) << m.name << " entry " << k;
      }
    }
  }

  // P - transposeSpin(P) is zero exactly at the sites where P is symmetric
  // in its spin indices (every third site here).
  LatticePropagator sym = P;
  // Sites 0, 3, 6 and so on get P plus its spin transpose. Since x + y and y + x round alike,
  // mirrored entries are equal to the bit and their difference is exactly zero, with no tolerance.
  for (int i = 0; i < sites(); ++i)
    if (globalIndex(i) % 3 == 0) sym.elem(i) = fromC<PSite>(toC<144>(P.elem(i)) + ptransposeSpin(toC<144>(P.elem(i))));
  d = sym - transposeSpin(sym);
  for (int i = 0; i < sites(); ++i) {
    bool allZero = true;
    for (const Cx& x : toC<144>(d.elem(i))) allZero = allZero && x.re == 0 && x.im == 0;
    // This works both ways: a symmetric site must vanish entirely, and any other site must keep at
    // least one nonzero entry.
    EXPECT_EQ(allZero, globalIndex(i) % 3 == 0) << "site " << i;
  }

  // where with a condition false everywhere gives Q, true everywhere w P.
  LatticeBoolean no = false, yes = true;
  d = where(no, w * P, Q);
  EXPECT_TRUE(allSites(d, [&](int i) { return Q.elem(i); }));
  d = where(yes, w * P, Q);
  EXPECT_TRUE(allSites(d, [&](int i) { return fromC<PSite>(W(w, i) * P_(i)); }));

  // The time-slice selection keeps P on slice 1 and the zero elsewhere.
  LatticePropagator nothing = zero;
  d = where(K == 1, P, nothing);
  for (int i = 0; i < sites(); ++i) {
    const PSite want = ival(K.elem(i)) == 1 ? P.elem(i) : nothing.elem(i);
    ASSERT_EQ(std::memcmp(&d.elem(i), &want, sizeof(PSite)), 0);
  }

  // A phase of angle 0 leaves the field as it was.
  LatticeReal nil = 0.0;
  d = P;
  // The phase is 1 + 0i, so an entry x + iy becomes (x * 1 - y * 0) + i(x * 0 + y * 1). For
  // nonzero x and y the added zeros change no bit, which is why memcmp can be used below.
  d *= cmplx(cos(nil), sin(nil));
  for (int i = 0; i < sites(); ++i) ASSERT_EQ(std::memcmp(&d.elem(i), &P.elem(i), sizeof(PSite)), 0);

  // The unit propagator: trace of its square and its real inner product with itself are 12.
  LatticePropagator unit;
  // Each of the 4 x 3 = 12 diagonal entries contributes 1 to either sum. Sums of ones this small
  // are exact, so the results are compared without a tolerance.
  for (int i = 0; i < sites(); ++i) unit.elem(i) = fromC<PSite>(punit());
  LatticeComplex t = traceMultiply(unit, unit);
  LatticeReal lr = localInnerProductReal(unit, unit);
  for (int i = 0; i < sites(); ++i) {
    EXPECT_EQ(cxOf(t.elem(i)).re, 12.0);
    EXPECT_EQ(cxOf(t.elem(i)).im, 0.0);
    EXPECT_EQ(dOf(lr.elem(i)), 12.0);
  }

  // An evaluation over an empty subset changes nothing.
  OrderedSubset empty;
  // d is set to P first and the forms use Q, so a write to any site, by the assignment or by the
  // addition, would show as a difference from P.
  d = P;
  evaluate(d, OpAssign(), Gamma(5) * Q, empty);
  evaluate(d, OpAddAssign(), Gamma(5) * Q, empty);
  for (int i = 0; i < sites(); ++i) ASSERT_EQ(std::memcmp(&d.elem(i), &P.elem(i), sizeof(PSite)), 0);
}

}  // namespace
