// Complex field forms: every assignment to a LatticeComplex that the
// correlators, contractions, sources and the exact SU(3) exponential
// write, including its three series forms, where the branch that the mask
// does not choose may be not a number. Traces, norms and inner products
// inside them must give the bits of reference loops in their fixed orders;
// a complex divided by a real is multiplied by the reciprocal.
#include <gtest/gtest.h>

#include "forms_test_util.h"

using namespace forms_test;

namespace {

// Fixture with numbered arrays of operand fields, so that a row can give its operands different
// fields. The accessors turn one site into plain numbers, and the reference lambdas build on those
// alone. SetUp also runs in the middle of a SeriesForms test to replace overwritten inputs, so it
// has to assign whatever a test alters.
class ComplexForms : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fill numbers do not overlap: r takes 60 to 75, z 80 to 84, P 1 to 8, F 20 to 22 and the
    // single fields 30 to 36. A new operand needs a number outside these to stay distinct.
    for (int k = 0; k < 16; ++k) fill(r[k], 60 + k);
    for (int k = 0; k < 5; ++k) fill(z[k], 80 + k);
    for (int k = 0; k < 8; ++k) fill(P[k], 1 + k);
    for (int k = 0; k < 3; ++k) fill(F[k], 20 + k);
    fill(U, 30);
    fill(X, 31);
    fill(S, 32);
    fill(S2, 33);
    fill(b, 34);
    fill(b1, 35);
    fill(b2, 36);
    a = 0.6875;
    // 0.3 and -1.1 have no exact binary form, so the references read the stored values back
    // through dOf instead of repeating the literals.
    a1 = 0.3;
    a2 = -1.1;
    // The three coordinates come from different directions, so conditions on d1 and d2 vary
    // independently over the lattice.
    d = Layout::latticeCoordinate(3);
    d1 = Layout::latticeCoordinate(0);
    d2 = Layout::latticeCoordinate(2);
  }
  double R(int k, int i) const { return dOf(r[k].elem(i)); }
  Cx Z(int k, int i) const { return cxOf(z[k].elem(i)); }
  // A propagator site has 12 x 12 = 144 complex entries, from 4 spins times 3 colours on either
  // side; a fermion site has 12.
  CP p(int k, int i) const { return toC<144>(P[k].elem(i)); }
  CF f(int k, int i) const { return toC<12>(F[k].elem(i)); }
  int I(const LatticeInteger& x, int i) const { return ival(x.elem(i)); }
  bool Bv(const LatticeBoolean& x, int i) const { return bval(x.elem(i)); }
  static Cx old(const ZSite& x) { return cxOf(x); }

  // The first series form alone reads r[1] to r[15], which sets the size of this array.
  LatticeReal r[16];
  LatticeComplex z[5];
  LatticePropagator P[8];
  LatticeFermion F[3];
  LatticeColorMatrix U;
  LatticeSpinMatrix X;
  SpinMatrix S, S2;
  LatticeBoolean b, b1, b2;
  LatticeInteger d, d1, d2;
  Real a, a1, a2;
};

// colorContract from its definition.
Cx colourContractM(const CM& x, const CM& y, const CM& w) {
  Cx s{0, 0};
  // One counter stands for three colour indices, its digits in base 3: i = 5 gives 0, 1, 2. The 27
  // values cover the index triples in a fixed order, and j does the same for the columns.
  for (int i = 0; i < 27; ++i)
    for (int j = 0; j < 27; ++j) {
      // The product of the two signs is 1, -1 or 0. It is nonzero only when both triples are
      // permutations, which leaves 6 * 6 = 36 of the 729 terms.
      const int e = eps(i / 9, (i / 3) % 3, i % 3) * eps(j / 9, (j / 3) % 3, j % 3);
      // Digit n of i is the row and digit n of j the column in the n-th matrix, so the three
      // factors share no index.
      if (e != 0) s += double(e) * (x[3 * (i / 9) + j / 9] * y[3 * ((i / 3) % 3) + (j / 3) % 3] * w[3 * (i % 3) + j % 3]);
    }
  return s;
}
Cx colourContractV(const CV& x, const CV& y, const CV& w) {
  Cx s{0, 0};
  for (int i = 0; i < 27; ++i) {
    // Only the 6 permutations among the 27 triples contribute: i = 7 has the digits 0, 2, 1 and
    // enters with a minus sign.
    const int e = eps(i / 9, (i / 3) % 3, i % 3);
    if (e != 0) s += double(e) * (x[i / 9] * y[(i / 3) % 3] * w[i % 3]);
  }
  return s;
}
// A complex divided by a real: times the reciprocal, formed first.
Cx divR(Cx x, double y) {
  // Two roundings take place here, one for the reciprocal and one for the product, so the result
  // can differ from x / y in the last bit: in double precision 49 * (1.0 / 49) is just below 1. A
  // plain division would therefore be the wrong reference for a bit comparison.
  const double inv = 1.0 / y;
  return {x.re * inv, x.im * inv};
}

TEST_F(ComplexForms, ComplexDestinationFormsGiveTheirSiteValues) {
  typedef FormCase<ZSite> Row;
  LatticeComplex c0;
  // The destination's starting value has a fill number of its own, so a compound assignment that
  // lost the old value could not match by chance.
  fill(c0, 99);
  // The same constants index Gamma in the expressions and gammaN in the references. They differ
  // from one another, so exchanged matrices show up as a mismatch.
  const int g = 10, g1 = 3, g2 = 12, g3 = 5, g4 = 15, g5 = 1, g6 = 9;
  const double A = dOf(a), A1 = dOf(a1), A2 = dOf(a2);
  // Rows that multiply full propagators or sum over epsilon signs pass this tolerance. Rows
  // without it are held to the default of FormCase, so their references must copy the grouping of
  // the expression.
  const double tol = 1e-13;  // forms with 3 x 3 colour products or epsilon sums
  const CS s = toC<16>(S.elem()), s2 = toC<16>(S2.elem());
  auto zs = [](Cx v) { return zsite(v); };
  // gl applies the gamma matrix from the left and gr from the right; the two are not
  // interchangeable, since matrix products do not commute.
  auto gl = [](int n, const CP& x) { return smulP(gammaN(n), x); };
  auto gr = [](const CP& x, int n) { return pmulS(x, gammaN(n)); };
  std::vector<Row> rows = {
      {"-= z1", [&](LatticeComplex& x) { x -= z[0]; },
       [&](int i, const ZSite& o) { return zs(old(o) - Z(0, i)); }},
      {"+= z1", [&](LatticeComplex& x) { x += z[0]; },
       [&](int i, const ZSite& o) { return zs(old(o) + Z(0, i)); }},
      {"localNorm2(P), imaginary part 0", [&](LatticeComplex& x) { x = localNorm2(P[0]); },
       [&](int i, const ZSite&) { return zs({lnorm2P(p(0, i)), 0.0}); }},
      {"+= z1 - z2", [&](LatticeComplex& x) { x += z[0] - z[1]; },
       [&](int i, const ZSite& o) { return zs(old(o) + (Z(0, i) - Z(1, i))); }},
      {"localInnerProduct(P1, P2)", [&](LatticeComplex& x) { x = localInnerProduct(P[0], P[1]); },
       [&](int i, const ZSite&) { return zs(lipP(p(0, i), p(1, i))); }},
      {"localInnerProduct(P1, G P2)",
       [&](LatticeComplex& x) { x = localInnerProduct(P[0], Gamma(g) * P[1]); },
       [&](int i, const ZSite&) { return zs(lipP(p(0, i), gl(g, p(1, i)))); }},
      {"((z1 - (k1 a) z2) - k2 z3) + k3 z4",
       [&](LatticeComplex& x) { x = ((z[0] - (2.0 * a) * z[1]) - 0.5 * z[2]) + 1.25 * z[3]; },
       [&](int i, const ZSite&) {
         // The factor 2 a is formed before it meets z2, and the differences run from left to
         // right, as the parentheses in the expression prescribe.
         return zs(((Z(0, i) - (2.0 * A) * Z(1, i)) - 0.5 * Z(2, i)) + 1.25 * Z(3, i));
       }},
      {"k (((tm((adj(P1) G1) G2, P2) - tm(adj(P3) G3, P4)) + tm((adj(P5) G4) G5, P6)) + "
       "tm(adj(P7) G6, P8))",
       [&](LatticeComplex& x) {
         // The four traces read eight different propagators, so a mixed-up operand in one of them
         // cannot cancel against another.
         x = 0.5 * (((traceMultiply((adj(P[0]) * Gamma(g1)) * Gamma(g2), P[1]) -
                      traceMultiply(adj(P[2]) * Gamma(g3), P[3])) +
                     traceMultiply((adj(P[4]) * Gamma(g4)) * Gamma(g5), P[5])) +
                    traceMultiply(adj(P[6]) * Gamma(g6), P[7]));
       },
       [&](int i, const ZSite&) {
         // The traces combine as ((t1 - t2) + t3) + t4 and are halved last. Floating-point
         // addition is not associative, so a regrouping could change the last bits.
         return zs(0.5 * (((traceMulP(gr(gr(padj(p(0, i)), g1), g2), p(1, i)) -
                            traceMulP(gr(padj(p(2, i)), g3), p(3, i))) +
                           traceMulP(gr(gr(padj(p(4, i)), g4), g5), p(5, i))) +
                          traceMulP(gr(padj(p(6, i)), g6), p(7, i))));
       }},
      {"colorContract(peekSpin(P1, i1, j1), peekSpin(P2, i2, j2), peekSpin(P3, i3, j3))",
       [&](LatticeComplex& x) {
         x = colorContract(peekSpin(P[0], 0, 1), peekSpin(P[1], 2, 2), peekSpin(P[2], 3, 0));
       },
       [&](int i, const ZSite&) {
         // pspin takes the colour matrix at one pair of spins. The pairs are mostly off the
         // diagonal, so exchanging the two spin indices would pick a different block.
         return zs(colourContractM(pspin(p(0, i), 0, 1), pspin(p(1, i), 2, 2), pspin(p(2, i), 3, 0)));
       },
       tol},
      {"traceColor(peekSpin(P1, i1, j1) peekSpin(P2, i2, j2))",
       [&](LatticeComplex& x) { x = traceColor(peekSpin(P[0], 1, 3) * peekSpin(P[1], 2, 0)); },
       [&](int i, const ZSite&) { return zs(ctraceMul(pspin(p(0, i), 1, 3), pspin(p(1, i), 2, 0))); }},
      {"*= a", [&](LatticeComplex& x) { x *= a; },
       [&](int, const ZSite& o) { return zs(old(o) * A); }},
      {"+= traceMultiply(S, traceColor(P1 traceSpin(P2)))",
       [&](LatticeComplex& x) { x += traceMultiply(S, traceColor(P[0] * traceSpin(P[1]))); },
       [&](int i, const ZSite& o) {
         // The innermost step traces P2 over spin, leaving a colour matrix. Multiplying it into P1
         // and tracing over colour leaves a spin matrix, which S then closes to one number.
         return zs(old(o) + traceMulS(s, traceColorPT(p(0, i), ptraceSpin(p(1, i)))));
       }},
      {"traceMultiply(S, traceColor(P1 traceSpin(P2)))",
       [&](LatticeComplex& x) { x = traceMultiply(S, traceColor(P[0] * traceSpin(P[1]))); },
       [&](int i, const ZSite&) {
         return zs(traceMulS(s, traceColorPT(p(0, i), ptraceSpin(p(1, i)))));
       }},
      {"traceMultiply(S1, traceColor(P1 traceSpin(P2))) + traceMultiply(S2, traceColor(P3 P4))",
       [&](LatticeComplex& x) {
         x = traceMultiply(S, traceColor(P[0] * traceSpin(P[1]))) +
             traceMultiply(S2, traceColor(P[2] * P[3]));
       },
       [&](int i, const ZSite&) {
         // The second term differs in kind: P3 and P4 are multiplied with their full spin
         // structure, and only colour is traced before S2 is applied. Both terms are complete
         // before they are added.
         return zs(traceMulS(s, traceColorPT(p(0, i), ptraceSpin(p(1, i)))) +
                   traceMulS(s2, traceColorPQ(p(2, i), p(3, i))));
       }},
      {"+= traceMultiply(S, traceColor(P1 P2))",
       [&](LatticeComplex& x) { x += traceMultiply(S, traceColor(P[0] * P[1])); },
       [&](int i, const ZSite& o) { return zs(old(o) + traceMulS(s, traceColorPQ(p(0, i), p(1, i)))); }},
      {"= z1", [&](LatticeComplex& x) { x = z[0]; },
       [&](int i, const ZSite&) { return z[0].elem(i); }},
      {"trace((adj(U P1) (P2 + G1 P3)) G2)",
       [&](LatticeComplex& x) { x = trace((adj(U * P[0]) * (P[1] + Gamma(g1) * P[2])) * Gamma(g2)); },
       [&](int i, const ZSite&) {
         // The adjoint is taken of the finished product U P1, so the colour matrix has to be
         // applied before padj. The gamma matrix g1 acts only on P3, and g2 multiplies the whole
         // product from the right before the trace.
         const CP l = gr(pmul(padj(colourTimesP(toC<9>(U.elem(i)), p(0, i))), p(1, i) + gl(g1, p(2, i))), g2);
         return zs(traceP(l));
       },
       tol},
      {"-= trace((adj(P1) (P2 - G1 P3)) G2)",
       [&](LatticeComplex& x) { x -= trace((adj(P[0]) * (P[1] - Gamma(g1) * P[2])) * Gamma(g2)); },
       [&](int i, const ZSite& o) {
         // The trace of the whole product is subtracted from the old value; the inner minus sign
         // belongs to the gamma term alone.
         return zs(old(o) - traceP(gr(pmul(padj(p(0, i)), p(1, i) - gl(g1, p(2, i))), g2)));
       },
       tol},
      {"trace(((adj(P1) G1) P2) G2)",
       [&](LatticeComplex& x) { x = trace(((adj(P[0]) * Gamma(g1)) * P[1]) * Gamma(g2)); },
       [&](int i, const ZSite&) { return zs(traceP(gr(pmul(gr(padj(p(0, i)), g1), p(1, i)), g2))); },
       tol},
      {"localInnerProduct(P1, (G1 P2) G2)",
       [&](LatticeComplex& x) { x = localInnerProduct(P[0], (Gamma(g1) * P[1]) * Gamma(g2)); },
       [&](int i, const ZSite&) { return zs(lipP(p(0, i), gr(gl(g1, p(1, i)), g2))); }},
      {"+= colorContract(peekSpin(F1, i1), peekSpin(F2, i2), peekSpin(F3, i3))",
       [&](LatticeComplex& x) {
         x += colorContract(peekSpin(F[0], 0), peekSpin(F[1], 2), peekSpin(F[2], 3));
       },
       [&](int i, const ZSite& o) {
         // The spins 0, 2 and 3 match the order of the three fermions. Exchanging two of the
         // vectors would flip the sign of the contraction.
         return zs(old(o) + colourContractV(fspin(f(0, i), 0), fspin(f(1, i), 2), fspin(f(2, i), 3)));
       },
       tol},
      {"+= traceSpin(S X)", [&](LatticeComplex& x) { x += traceSpin(S * X); },
       [&](int i, const ZSite& o) { return zs(old(o) + traceMulS(s, toC<16>(X.elem(i)))); }},
      {"colorContract(peekSpin(F1, i1), peekSpin(F2, i2), peekSpin(F3, i3))",
       [&](LatticeComplex& x) {
         x = colorContract(peekSpin(F[0], 1), peekSpin(F[1], 1), peekSpin(F[2], 2));
       },
       [&](int i, const ZSite&) {
         return zs(colourContractV(fspin(f(0, i), 1), fspin(f(1, i), 1), fspin(f(2, i), 2)));
       },
       tol},
      {"-colorContract(peekSpin(F1, i1), peekSpin(F2, i2), peekSpin(F3, i3))",
       [&](LatticeComplex& x) {
         x = -colorContract(peekSpin(F[0], 3), peekSpin(F[1], 0), peekSpin(F[2], 1));
       },
       [&](int i, const ZSite&) {
         // The sign is applied to the finished contraction, just as the unary minus in the
         // expression stands outside it.
         return zs(-colourContractV(fspin(f(0, i), 3), fspin(f(1, i), 0), fspin(f(2, i), 1)));
       },
       tol},
      {"*= exp(a d)", [&](LatticeComplex& x) { x *= exp(a * d); },
       [&](int i, const ZSite& o) { return zs(old(o) * std::exp(A * double(I(d, i)))); }},
      {"*= exp(-a)", [&](LatticeComplex& x) { x *= exp(-a); },
       [&](int, const ZSite& o) { return zs(old(o) * std::exp(-A)); }},
      {"cmplx(cos(r1), sin(r2))", [&](LatticeComplex& x) { x = cmplx(cos(r[0]), sin(r[1])); },
       [&](int i, const ZSite&) { return zs({std::cos(R(0, i)), std::sin(R(1, i))}); }},
      {"*= cmplx(cos(a1), sin(a2))", [&](LatticeComplex& x) { x *= cmplx(cos(a1), sin(a2)); },
       [&](int, const ZSite& o) { return zs(old(o) * Cx{std::cos(A1), std::sin(A2)}); }},
      {"where((d1 >= m1) && (d2 <= m2), z1, z2)",
       [&](LatticeComplex& x) { x = where((d1 >= 2) && (d2 <= 1), z[0], z[1]); },
       [&](int i, const ZSite&) {
         // Both conditions must hold: coordinates d1 = 3 and d2 = 1 select z1, while d1 = 3 and d2
         // = 2 select z2. The site is returned unconverted, as where only copies it.
         return (I(d1, i) >= 2 && I(d2, i) <= 1) ? z[0].elem(i) : z[1].elem(i);
       }},
      {"cmplx(((k1 r1) r2) - k2, (k3 r3) r4)",
       [&](LatticeComplex& x) { x = cmplx(((2.0 * r[0]) * r[1]) - 0.5, (3.0 * r[2]) * r[3]); },
       [&](int i, const ZSite&) {
         // The products group from the left: 2 r1 is formed before r2 enters, and the 0.5 is
         // subtracted last.
         return zs({((2.0 * R(0, i)) * R(1, i)) - 0.5, (3.0 * R(2, i)) * R(3, i)});
       }},
      {"cmplx(r1, -r2)", [&](LatticeComplex& x) { x = cmplx(r[0], -r[1]); },
       [&](int i, const ZSite&) { return zs({R(0, i), -R(1, i)}); }},
      {"where(b1 && b2, k adj(z1), z2)",
       [&](LatticeComplex& x) { x = where(b1 && b2, 0.25 * adj(z[0]), z[1]); },
       [&](int i, const ZSite&) {
         // The conjugate and the factor belong to the first branch only, so sites where either
         // mask is false must hold z2 unchanged.
         return Bv(b1, i) && Bv(b2, i) ? zs(0.25 * conjOf(Z(0, i))) : z[1].elem(i);
       }},
      {"where(b1 && b2, adj(z1), z2)",
       [&](LatticeComplex& x) { x = where(b1 && b2, adj(z[0]), z[1]); },
       [&](int i, const ZSite&) { return Bv(b1, i) && Bv(b2, i) ? zs(conjOf(Z(0, i))) : z[1].elem(i); }},
  };
  runForms(rows, c0);
}

// The three series forms: the exact branch divided by a real field, the
// series branch where the mask is false.
struct Series {
  // run evaluates the whole expression on a field, while exact and series compute one branch at
  // one site. Keeping the branches apart lets a test ask for the series value even where the exact
  // one is not a number.
  std::function<void(LatticeComplex&)> run;
  std::function<Cx(int)> exact, series;
  // These fields may be overwritten to spoil the exact branch, so no index listed here may also be
  // read by the series branch of the same form.
  std::vector<int> exactReals;  // the real fields only the exact branch reads
};

// Adds the three forms to the inputs of ComplexForms. Their closures keep a pointer to the fixture
// and read its fields when called, so a change made to r after forms() has returned still reaches
// both the expression and the references.
class SeriesForms : public ComplexForms {
 protected:
  std::vector<Series> forms() {
    // The reference lambdas outlive this function and therefore copy Rr with [=]; a reference to
    // it would dangle. The copy holds only the fixture pointer, not the field values.
    auto Rr = [this](int k, int i) { return R(k, i); };
    std::vector<Series> v;
    v.push_back(
        {[this](LatticeComplex& x) {
           x = where(b,
                     ((1.5 * r[1]) * z[1] - z[2] * cmplx((0.5 * r[2]) * r[3], (r[4] - 3.0 * r[5]) * r[6])) /
                         r[7],
                     cmplx((r[8] / 2.0) * (1.0 - (r[9] / 6.0) * (1.0 - (4.0 * r[10]) / 12.0)),
                           (1.0 - (r[11] / 2.0) * (1.0 - (r[12] / 12.0) * (1.0 - r[13] / 30.0))) -
                               (r[14] * r[15]) / 24.0));
         },
         [=](int i) {
           // The real and imaginary parts are built first and multiplied by z2 as one complex
           // number. divR then applies the reciprocal of r7 to the finished numerator.
           const Cx w{(0.5 * Rr(2, i)) * Rr(3, i), (Rr(4, i) - 3.0 * Rr(5, i)) * Rr(6, i)};
           return divR((1.5 * Rr(1, i)) * Z(1, i) - Z(2, i) * w, Rr(7, i));
         },
         [=](int i) {
           // The nested factors are evaluated from the inside out. With the reals 8, 9 and 10 all
           // 1, the real part is 0.5 * (1 - (1/6) * (1 - 1/3)) = 4/9.
           return Cx{(Rr(8, i) / 2.0) * (1.0 - (Rr(9, i) / 6.0) * (1.0 - (4.0 * Rr(10, i)) / 12.0)),
                     (1.0 - (Rr(11, i) / 2.0) * (1.0 - (Rr(12, i) / 12.0) * (1.0 - Rr(13, i) / 30.0))) -
                         (Rr(14, i) * Rr(15, i)) / 24.0};
         },
         {1, 2, 3, 4, 5, 6, 7}});
    v.push_back(
        {[this](LatticeComplex& x) {
           // Here r[9] is the denominator, and the series branch starts at r[10], so the inputs of
           // the two branches stay disjoint.
           x = where(b,
                     ((r[1] - r[2]) * z[1] +
                      z[2] * cmplx((2.0 * r[3]) * r[4], ((0.5 * r[5]) * ((3.0 * r[6]) + r[7])) * r[8])) /
                         r[9],
                     cmplx(1.0 - (r[10] * r[11]) / 2.0,
                           ((-r[12]) / 6.0) * (1.0 - (r[13] / 20.0) * (1.0 - r[14] / 42.0))));
         },
         [=](int i) {
           const Cx w{(2.0 * Rr(3, i)) * Rr(4, i), ((0.5 * Rr(5, i)) * ((3.0 * Rr(6, i)) + Rr(7, i))) * Rr(8, i)};
           return divR((Rr(1, i) - Rr(2, i)) * Z(1, i) + Z(2, i) * w, Rr(9, i));
         },
         [=](int i) {
           // The minus sign applies to r12 before the division by 6, matching the expression.
           return Cx{1.0 - (Rr(10, i) * Rr(11, i)) / 2.0,
                     ((-Rr(12, i)) / 6.0) * (1.0 - (Rr(13, i) / 20.0) * (1.0 - Rr(14, i) / 42.0))};
         },
         {1, 2, 3, 4, 5, 6, 7, 8, 9}});
    v.push_back(
        {[this](LatticeComplex& x) {
           x = where(b, (z[1] - z[2] * cmplx(r[1], (2.0 * r[2]) * r[3])) / r[4],
                     0.5 * cmplx((1.0 + (r[5] / 3.0) * (1.0 - (r[6] / 4.0) * (1.0 - r[7] / 5.0))) +
                                     (r[8] * r[9]) / 6.0,
                                 (r[10] / 7.0) * (1.0 - (r[11] / 8.0) * (1.0 - r[12] / 9.0))));
         },
         [=](int i) { return divR(Z(1, i) - Z(2, i) * Cx{Rr(1, i), (2.0 * Rr(2, i)) * Rr(3, i)}, Rr(4, i)); },
         [=](int i) {
           // The factor 0.5 multiplies the finished complex number, so both parts are halved last.
           return 0.5 * Cx{(1.0 + (Rr(5, i) / 3.0) * (1.0 - (Rr(6, i) / 4.0) * (1.0 - Rr(7, i) / 5.0))) +
                               (Rr(8, i) * Rr(9, i)) / 6.0,
                           (Rr(10, i) / 7.0) * (1.0 - (Rr(11, i) / 8.0) * (1.0 - Rr(12, i) / 9.0))};
         },
         {1, 2, 3, 4}});
    return v;
  }
};

TEST_F(SeriesForms, EachBranchWhereTheMaskChoosesIt) {
  int n = 0;
  for (const Series& f : forms()) {
    SCOPED_TRACE("series form " + std::to_string(++n));
    // x starts from z[4], which none of the forms reads, so a site that the evaluation skipped
    // keeps a foreign value and fails the comparison.
    LatticeComplex x = z[4];
    f.run(x);
    for (int i = 0; i < sites(); ++i) {
      // Only the chosen branch is computed for the reference, so the other one cannot influence
      // the expected value.
      const Cx want = Bv(b, i) ? f.exact(i) : f.series(i);
      ASSERT_TRUE(siteMatches(x.elem(i), zsite(want), kBits)) << "site " << i;
    }
  }
}

TEST_F(SeriesForms, TheSeriesBranchIsStoredWhereTheExactOneIsNotANumber) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  int n = 0;
  for (const Series& f : forms()) {
    SCOPED_TRACE("series form " + std::to_string(++n));
    // Every real input of the exact branch not a number (the denominators
    // zero would do as well) where the mask is false.
    for (int k : f.exactReals)
      for (int i = 0; i < sites(); ++i)
        if (!Bv(b, i)) r[k].elem(i) = rsite(nan);
    // The inputs are spoiled before the evaluation, so the expression meets the bad numbers
    // wherever the mask is false.
    LatticeComplex x = z[4];
    f.run(x);
    for (int i = 0; i < sites(); ++i) {
      // Sites where the mask is true kept their inputs and are covered by the test above.
      if (Bv(b, i)) continue;
      const Cx got = cxOf(x.elem(i)), want = f.series(i);
      // A separate check, because a NaN in the result means the unchosen branch leaked through,
      // for instance by blending both branches with factors 0 and 1: 0 times NaN is still NaN.
      ASSERT_FALSE(std::isnan(got.re) || std::isnan(got.im)) << "site " << i;
      ASSERT_TRUE(siteMatches(x.elem(i), zsite(want), kBits)) << "site " << i;
    }
    // The next form needs clean inputs again. r[5], for example, feeds only the exact branch of
    // the first form but the series branch of the third, whose reference would otherwise be NaN
    // too.
    SetUp();
  }
}

TEST_F(ComplexForms, EdgeCases) {
  // localNorm2 stores an imaginary part of exactly +0.
  LatticeComplex x = z[0];
  // x held z[0] before, so a form that wrote only the real part would leave a foreign imaginary
  // part behind.
  x = localNorm2(P[0]);
  for (int i = 0; i < sites(); ++i) {
    const double im = cxOf(x.elem(i)).im;
    ASSERT_EQ(im, 0.0);
    // 0.0 == -0.0 holds, so the comparison above cannot tell the two zeros apart; the sign bit
    // can.
    ASSERT_FALSE(std::signbit(im));
  }
  // *= a multiplies both parts; a unit phase and exp(0 d) leave z as it was.
  x = z[1];
  x *= a;
  for (int i = 0; i < sites(); ++i) {
    ASSERT_EQ(cxOf(x.elem(i)).re, Z(1, i).re * dOf(a));
    ASSERT_EQ(cxOf(x.elem(i)).im, Z(1, i).im * dOf(a));
  }
  Real nil = 0.0;
  x = z[1];
  x *= cmplx(cos(nil), sin(nil));
  // The exponent is 0 at whatever coordinate d holds, so the factor is exp(0) = 1 on the whole
  // lattice.
  x *= exp(nil * d);
  for (int i = 0; i < sites(); ++i) ASSERT_TRUE(siteMatches(x.elem(i), z[1].elem(i), kBits));
  // The copy assignment copies every site.
  x = z[2];
  for (int i = 0; i < sites(); ++i) ASSERT_TRUE(siteMatches(x.elem(i), z[2].elem(i), kBits));
  // A complex divided by a real field is multiplied by its reciprocal.
  x = z[0] / r[0];
  // The reference is divR rather than a direct quotient, since the two can differ in the last bit.
  for (int i = 0; i < sites(); ++i) ASSERT_TRUE(siteMatches(x.elem(i), zsite(divR(Z(0, i), R(0, i))), kBits));
  // An evaluation over a subset with no sites on a node leaves it alone.
  NodeZeroRange part(3, 9);
  LatticeComplex y = z[3];
  y[part.s] = cmplx(r[0], r[1]);
  for (int i = 0; i < sites(); ++i) {
    // Both ends count, so seven sites, 3 to 9, change on node 0. On other nodes the condition is
    // false throughout, and y must still equal z[3].
    const bool in = Layout::nodeNumber() == 0 && i >= 3 && i <= 9;
    ASSERT_TRUE(siteMatches(y.elem(i), in ? zsite({R(0, i), R(1, i)}) : z[3].elem(i), kBits));
  }
}

}  // namespace
