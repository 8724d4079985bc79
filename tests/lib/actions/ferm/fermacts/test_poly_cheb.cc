// The Chebyshev polynomial operators and action on a 4^3 x 8 lattice, on 1
// and 2 processes:
//  - the degree rule and its lines, the roots in bit-reversed order, the
//    1/sigma line for degree 8 on [0.1, 2];
//  - on a scalar model of Q (M = sqrt(x) times the identity) the
//    recurrence, the product form and applyA(MINUS) after applyA(PLUS) give
//    one P(x), with |1 - x P(x)| <= 1/T_(n+1)(sigma) on [a, b], reached at
//    a and b; degree 1;
//  - the preconditioned solver solves the auxiliary operator's system: its
//    solution is plain CG's, not the source, in fewer iterations;
//  - the action forwards its operators to the auxiliary action.
#include <gtest/gtest.h>

#include <cmath>

#include "actions/ferm/fermacts/poly_cheb_fermact_w.h"
#include "actions/ferm/fermacts/wilson_fermacts_w.h"
#include "actions/ferm/invert/syssolver_cg.h"
#include "actions/ferm/linop/poly_cheb_linop_w.h"
#include "fermact_test_util.h"

using namespace fermacttest;
using namespace linoptest;
using namespace solvertest;
using Veltra::MINUS;
using Veltra::PLUS;
using ZAM::LatticeFermion;
typedef std::complex<double> C;

namespace {

// chi = w psi: Q = w^2 = x on every field.
class Scale : public Veltra::UnprecLinearOperator<LatticeFermion, Veltra::LinkFields,
                                                   Veltra::LinkFields> {
 public:
  Scale(double w_, State s_) : w(w_), s(s_) {}
  void operator()(LatticeFermion& chi, const LatticeFermion& psi,
                  Veltra::PlusMinus) const override {
    chi = w * psi;
  }
  const Veltra::WilsonTypeFermBC& getFermBC() const override { return s->getBC(); }

 private:
  ZAM::Real w;
  State s;
};

class Poly : public ::testing::Test, public Lattice {
 protected:
  State unitState = antiperiodicState(statestest::unitGauge());
  Veltra::lpoly scalarPoly(double x, int n, double a, double b) {
    return Veltra::lpoly(Veltra::lpoly::OpHandle(new Scale(std::sqrt(x), unitState)), n,
                         real(a), real(b));
  }
  LatticeFermion psi = randomFermion(51);
};

TEST_F(Poly, DegreeRuleAndItsLines) {
  struct Case {
    int degree, n;
    std::string lines;
  };
  const std::string notice = "tlpoly: Polynomium degree must be power of two.\n";
  const std::string use = "tlpoly: Using degree: ";
  const std::vector<Case> cases = {
      {5, 8, notice + use + "6\n" + use + "7\n" + use + "8\n" + use + "8\n"},
      {6, 8, notice + use + "7\n" + use + "8\n" + use + "8\n"},
      {3, 4, notice + use + "4\n" + use + "4\n"},
      {8, 8, ""},
      {1, 1, ""}};
  for (const Case& c : cases) {
    int n = 0;
    const std::string out = statestest::coutOf([&] { n = scalarPoly(1, c.degree, 0.1, 2).degree(); });
    EXPECT_EQ(n, c.n) << c.degree;
    if (statestest::primary()) {
      EXPECT_EQ(out, c.lines) << c.degree;
    }
  }
}

TEST_F(Poly, RootsInBitReversedOrder) {
  const double a = 0.1, b = 2.0, eps = a / b;
  const Veltra::lpoly P = scalarPoly(1, 8, a, b);
  const int order[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int j = 0; j < 8; ++j) {
    const double th = 2 * std::acos(-1.0) * (order[j] + 1) / 9;
    const C r(b * 0.5 * (1 + eps) * (1 - std::cos(th)), -b * std::sqrt(eps) * std::sin(th));
    EXPECT_LE(std::abs(P.getRoots()[j] - r), 1e-14) << j;
    EXPECT_LE(std::abs(P.getWeights()[j] - 1.0 / ((a + b) / 2 - r)), 1e-13) << j;
  }
  for (int j = 0; j < 4; ++j)
    EXPECT_LE(std::abs(P.getRoots()[4 + j] - std::conj(P.getRoots()[3 - j])), 1e-14) << j;
  EXPECT_EQ(P.getC(), 2 / (a + b));
  // Degree 1: one root a + b (up to rounding), weight -2/(a + b).
  const Veltra::lpoly P1 = scalarPoly(1, 1, a, b);
  EXPECT_LE(std::abs(P1.getRoots()[0] - C(a + b, 0)), 1e-12);
  EXPECT_LE(std::abs(P1.getWeights()[0] - C(-2 / (a + b), 0)), 1e-12);
}

// P(x) from a field: the scalar the polynomial multiplies psi by.
C factor(const LatticeFermion& out, const LatticeFermion& in) {
  return inner(in, out) / inner(in, in);
}

TEST_F(Poly, RecurrenceProductFormAndHalvesAgree) {
  const double a = 0.1, b = 2.0, sigma = (b + a) / (b - a);
  const double bound = 1 / std::cosh(9 * std::acosh(sigma));
  EXPECT_NEAR(bound, 0.0333325, 1e-6);
  for (double x : {0.1, 0.37, 1.0, 1.6, 2.0}) {
    Veltra::lpoly P = scalarPoly(x, 8, a, b);
    LatticeFermion r, h, h2;
    const std::string out = statestest::coutOf([&] { P(r, psi, PLUS); });
    const C rec = factor(r, psi);
    C prod = P.getC();
    for (int j = 0; j < 8; ++j) prod *= P.getWeights()[j] * (x - P.getRoots()[j]);
    P.applyA(h, psi, PLUS);
    P.applyA(h2, h, MINUS);
    EXPECT_LE(std::abs(rec - prod), 1e-12) << x;
    EXPECT_LE(std::abs(factor(h2, psi) - prod), 1e-12) << x;
    EXPECT_LE(std::abs(1.0 - x * rec), bound * (1 + 1e-10)) << x;
    if (x == a || x == b) {
      EXPECT_NEAR(std::abs(1.0 - x * rec), bound, 1e-10) << x;
    }
    if (statestest::primary()) {
      EXPECT_EQ(out.find("applyChebInv: 1/sigma(9): 0.033332"), 0u) << out;
    }
    // The same for either sign.
    LatticeFermion rm;
    statestest::coutOf([&] { P(rm, psi, MINUS); });
    EXPECT_EQ(linoptest::maxDiff(r, rm), 0.0);
  }
  // Degree 1: applyA(PLUS) is the identity, and the recurrence differs
  // from the product form.
  Veltra::lpoly P1 = scalarPoly(0.5, 1, a, b);
  LatticeFermion h;
  P1.applyA(h, psi, PLUS);
  EXPECT_EQ(linoptest::maxDiff(h, psi), 0.0);
}

// The preconditioned solver on the auxiliary Wilson operator D: the
// solution of D psi = chi, plain CG's, not chi; fewer iterations.
TEST_F(Poly, PreconditionedSolverSolvesTheAuxiliarySystem) {
  auto S = action4D(
      "<FermAct>POLYNOMIAL_CHEBYSHEV</FermAct><PolyParams><degree>8</degree>"
      "<UpperBound>80</UpperBound><LowerBound>0.5</LowerBound><order>0</order></PolyParams>"
      "<AuxFermAct><FermAct>UNPRECONDITIONED_WILSON</FermAct><Mass>0.5</Mass><boundary>1 1 1 -1</boundary></AuxFermAct>"
      "<boundary>1 1 1 -1</boundary>");
  auto* poly = dynamic_cast<Veltra::PolyChebFermAct*>(&*S);
  ASSERT_NE(poly, nullptr);
  const State s = stateOf(*S, statestest::randomGauge(801));
  const Veltra::GroupXML_t inv = invertParam(cgGroup(1e-10, 1000));
  Veltra::Handle<Veltra::SystemSolver<LatticeFermion>> pp(poly->invPolyPrec(s, inv)),
      plain(S->invLinOp(s, inv));
  const LatticeFermion chi = randomFermion(52);
  LatticeFermion x = ZAM::zero, y = ZAM::zero;
  Veltra::SystemSolverResults_t rp, rc;
  statestest::coutOf([&] {
    rp = (*pp)(x, chi);
    rc = (*plain)(y, chi);
  });
  EXPECT_TRUE(rp.converged);
  Veltra::Handle<const LinOp> D(S->linOp(s));
  EXPECT_LE(relResidual(*D, x, chi), 1e-8);
  EXPECT_LE(linoptest::maxDiff(x, y), 1e-8 * linoptest::maxAbs(y));
  EXPECT_GT(linoptest::maxDiff(x, chi), 0.1 * linoptest::maxAbs(chi));
  EXPECT_LT(rp.n_count, rc.n_count) << rp.n_count << " vs " << rc.n_count;
  RecordProperty("preconditioned", rp.n_count);
  RecordProperty("plain", rc.n_count);
  // PolyPrec gives the same for either sign.
  Veltra::Handle<const LinOp> A(poly->polyPrecLinOp(s));
  LatticeFermion ap, am;
  statestest::coutOf([&] {
    (*A)(ap, chi, PLUS);
    (*A)(am, chi, MINUS);
  });
  EXPECT_EQ(linoptest::maxDiff(ap, am), 0.0);
}

TEST_F(Poly, ActionForwardsToTheAuxiliaryAction) {
  std::string out;
  Veltra::Handle<Veltra::WilsonTypeFermAction> S;
  out = statestest::coutOf([&] {
    S = action4D(
        "<FermAct>POLYNOMIAL_CHEBYSHEV</FermAct><PolyParams><degree>5</degree>"
        "<UpperBound>3</UpperBound><LowerBound>0.2</LowerBound><order>-7</order></PolyParams>"
        "<AuxFermAct><FermAct>WILSON</FermAct><Kappa>0.12</Kappa><boundary>1 1 1 -1</boundary></AuxFermAct>"
        "<boundary>1 1 1 -1</boundary>");
  });
  if (statestest::primary()) {
    EXPECT_EQ(out.find("Constructing PolyChebFermAct from params\nAuxFermAct: WILSON\n"), 0u)
        << out;
  }
  const State s = stateOf(*S, statestest::randomGauge(802));
  Veltra::Handle<const LinOp> M(S->linOp(s)), H(S->hermitianLinOp(s)), N(S->lMdagM(s));
  EXPECT_NE(dynamic_cast<const Veltra::EvenOddPrecWilsonLinOp*>(&*M), nullptr);
  EXPECT_NE(dynamic_cast<const Veltra::lgherm<LatticeFermion>*>(&*H), nullptr);
  EXPECT_EQ(&N->subset(), &ZAM::rb[1]);
  // qprop is the plain four-dimensional adaptor although the auxiliary
  // action is even-odd.
  Veltra::Handle<Veltra::SystemSolver<LatticeFermion>> q(
      S->qprop(s, invertParam(cgGroup(1e-9, 100))));
  EXPECT_NE(dynamic_cast<Veltra::FermActQprop<LatticeFermion>*>(&*q), nullptr);
  // Each polynomial made prints the degree lines again.
  auto* poly = dynamic_cast<Veltra::PolyChebFermAct*>(&*S);
  out = statestest::coutOf([&] { Veltra::Handle<const LinOp> P(poly->polyLinOp(s)); });
  if (statestest::primary()) {
    EXPECT_EQ(out.find("tlpoly: Polynomium degree must be power of two.\n"), 0u) << out;
  }
  // An auxiliary key the Wilson-type factory does not hold.
  std::string thrown, err;
  err = cerrOf([&] {
    try {
      action4D(
          "<FermAct>POLYNOMIAL_CHEBYSHEV</FermAct><PolyParams><degree>4</degree>"
          "<UpperBound>3</UpperBound><LowerBound>0.2</LowerBound><order>0</order></PolyParams>"
          "<AuxFermAct><FermAct>NO_SUCH_ACTION</FermAct></AuxFermAct>"
          "<boundary>1 1 1 -1</boundary>");
    } catch (const std::string& e) {
      thrown = e;
    }
  });
  EXPECT_EQ(thrown, "Factory error: unknown identifier: id = NO_SUCH_ACTION\n");
  if (statestest::primary()) {
    EXPECT_NE(err.find("Couldnt find key NO_SUCH_ACTION in the map: \n"), std::string::npos);
    EXPECT_NE(err.find("Error reading data: Factory error: unknown identifier: id = "
                       "NO_SUCH_ACTION\n"),
              std::string::npos)
        << err;
  }
}

}  // namespace
