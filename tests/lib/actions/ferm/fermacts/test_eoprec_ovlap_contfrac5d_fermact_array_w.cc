// The even-odd continued-fraction overlap action
// "OVERLAP_CONTINUED_FRACTION_5D" and its solver ContFrac5DQprop on a 4^4
// lattice, on 1, 2 and 4 processes:
//  - N5 and isLastZeroP from the degree, the record as read, and the
//    coefficient report that every operator request prints;
//  - the operators it hands out: linOp, hermitianLinOp (the same operator)
//    and linOpPV with the coefficients of init;
//  - the key fact: with a Zolotarev approximation its four-dimensional
//    propagator equals that of the partial-fraction overlap action
//    OVERLAP_PARTIAL_FRACTION_4D (IsChiral false) with the same
//    approximation, mass and kernel (a continued and a partial fraction of
//    one rational function are one operator), for an odd and an even
//    degree;
//  - the four-dimensional solution solves the overlap equation of that
//    action, and the solver's five-dimensional residual is small;
//  - the same numbers on every process count.
#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <memory>
#include <string>

#include "actions/ferm/qprop/contfrac5d_qprop_w.h"
#include "contfrac_fermacts_test_util.h"

using namespace contfractest;

TEST_F(DWF, DegreeGivesN5AndTheRecordAsRead) {
  const struct {
    int degree, n5;
    bool lastZero;
  } rows[] = {{5, 5, false}, {6, 7, true}, {2, 3, true}, {3, 3, false}};
  for (const auto& r : rows) {
    auto S = action5D(cfGroup(0.1, r.degree, zolotarev(0.1, 2)));
    const auto& cf = dynamic_cast<const CFAction&>(*S);
    EXPECT_EQ(cf.size(), r.n5) << r.degree;
    EXPECT_EQ(cf.isLastZero(), r.lastZero) << r.degree;
    EXPECT_EQ(toDouble(cf.getQuarkMass()), 0.1);
    const auto& p = cf.getParams();
    EXPECT_EQ(p.approximation_type, Veltra::COEFF_TYPE_ZOLOTAREV);
    EXPECT_EQ(toDouble(p.ApproxMin), 0.1);
    EXPECT_EQ(toDouble(p.ApproxMax), 2.0);
    EXPECT_EQ(toDouble(p.OverMass), kOverMass);
  }
  // Without ApproximationType: the unscaled tanh form on a zero interval.
  auto S = action5D(cfGroup(0.1, 5, ""));
  const auto& p = dynamic_cast<const CFAction&>(*S).getParams();
  EXPECT_EQ(p.approximation_type, Veltra::COEFF_TYPE_TANH_UNSCALED);
  EXPECT_EQ(toDouble(p.ApproxMin), 0.0);
  EXPECT_EQ(toDouble(p.ApproxMax), 0.0);
}

// The report goes to the primary node's standard output: the other nodes
// build the operators with it and check nothing.
TEST_F(DWF, EveryOperatorRequestPrintsTheReport) {
  const bool primary = ZAM::Layout::primaryNode();
  auto S = action5D(cfGroup(0.1, 6, zolotarev(0.1, 2)));
  const linoptest::State s = stateOf(*S, hot);
  for (int k = 0; k < 2; ++k) {
    const std::string text = statestest::coutOf([&] {
      Veltra::Handle<const ArrayOp> M(k == 0 ? S->linOp(s) : S->linOpPV(s));
    });
    if (!primary) continue;
    EXPECT_EQ(text.find("Initing Linop with Zolotarev Coefficients: epsilon = 0.05\n"
                        "EvenOddPrecOvlapContfrac5d: \n"
                        "  Degree=6  N5=7 scale=0.5  Mass=0.1\n"
                        "  OverMass=1.5  IsLastZeroP=1\n"
                        "Approximation on [-1,eps] U [eps,1] with eps = 0.05"),
              0u)
        << text;
    EXPECT_NE(text.find("Coefficients from Zolotarev\nApproximation type 0 with R(0) = 0\n"),
              std::string::npos)
        << text;
  }
  const std::string tanh = statestest::coutOf([&] {
    auto T = action5D(cfGroup(0.1, 5, ""));
    Veltra::Handle<const ArrayOp> M(T->linOp(stateOf(*T, hot)));
  });
  if (!primary) return;
  EXPECT_EQ(tanh.find("Initing Linop with Higham Rep tanh Coefficients\n"
                      "EvenOddPrecOvlapContfrac5d: \n"
                      "  Degree=5  N5=5 scale=1  Mass=0.1\n"),
            0u)
      << tanh;
  EXPECT_NE(tanh.find("Coefficients from Unscaled Higham Tanh representation\n"), std::string::npos);
}

// linOp, hermitianLinOp and linOpPV are the operators of the coefficients
// init gives, hermitianLinOp the same operator as linOp.
TEST_F(DWF, OperatorsAreThoseOfTheCoefficients) {
  auto S = action5D(cfGroup(0.2, 6, zolotarev(0.1, 2)));
  const auto& cf = dynamic_cast<const CFAction&>(*S);
  const linoptest::State s = stateOf(*S, hot);
  ZAM::Real scale;
  ZAM::multi1d<ZAM::Real> alpha, beta;
  statestest::coutOf([&] { cf.init(scale, alpha, beta); });
  EXPECT_EQ(toDouble(scale), 0.5);
  ASSERT_EQ(alpha.size(), 6);
  ASSERT_EQ(beta.size(), 7);
  EXPECT_EQ(toDouble(beta[6]), 0.0);
  const Veltra::ZAMEvenOddPrecOvlapContFrac5DLinOpArray M(s, ZAM::Real(0.2), ZAM::Real(kOverMass),
                                                          7, scale, alpha, beta, true);
  const Veltra::EvenOddPrecOvlapContFrac5DPVLinOpArray PV(
      s, ZAM::Real(0.2), ZAM::Real(kOverMass), 7, scale, alpha, beta, true);
  std::unique_ptr<ArrayOp> L, H, P;
  statestest::coutOf([&] {
    L.reset(S->linOp(s));
    H.reset(dynamic_cast<const Veltra::WilsonTypeFermAct5D&>(*S).hermitianLinOp(s));
    P.reset(S->linOpPV(s));
  });
  EXPECT_NE(dynamic_cast<Veltra::ZAMEvenOddPrecOvlapContFrac5DLinOpArray*>(L.get()), nullptr);
  EXPECT_NE(dynamic_cast<Veltra::EvenOddPrecOvlapContFrac5DPVLinOpArray*>(P.get()), nullptr);
  ZAM::multi1d<LatticeFermion> x(7), a, b;
  for (int k = 0; k < 7; ++k) x[k] = linoptest::randomFermion(910 + k);
  const struct {
    const ArrayOp* got;
    const ArrayOp* want;
  } rows[] = {{L.get(), &M}, {H.get(), &M}, {P.get(), &PV}};
  for (const auto& r : rows) {
    (*r.got)(a, x, Veltra::PLUS);
    (*r.want)(b, x, Veltra::PLUS);
    for (int k = 0; k < 7; ++k) EXPECT_TRUE(linoptest::sameSites(a[k], b[k], ZAM::rb[1]));
  }
}

// With a Zolotarev approximation the continued fraction's propagator is
// the partial fraction's: same rational function of the same kernel, same
// mass, same extraction (D(m)^-1 - 1) chi / (1 - m), so no conversion
// stands between them. The propagator also solves the partial-fraction
// action's overlap equation D(m) ((1 - m) psi + chi) = chi, the
// five-dimensional residual the solver reports is within 100 RsdCG of the
// source norm, and <chi, psi> is the same on every process count.
TEST_F(DWF, ZolotarevPropagatorIsThePartialFractionOverlapPropagator) {
  const double mass = 0.1, lo = 0.2, hi = 6;
  const LatticeFermion chi = linoptest::randomFermion(95);
  const struct {
    int degree;
    Cd chiPsi;  // of one process
  } rows[] = {{5, Cd(77.907298877100544, -60.089692323363636)},
              {6, Cd(56.487213718662765, -60.201584643261015)}};
  for (const auto& row : rows) {
    const int degree = row.degree;
    const Veltra::GroupXML_t inv = invertParam(cgGroup(1e-10, 5000));
    LatticeFermion cf = ZAM::zero, pf = ZAM::zero, Dx, x;
    Veltra::SystemSolverResults_t r;
    std::unique_ptr<Veltra::LinearOperator<LatticeFermion>> D;
    statestest::coutOf([&] {
      auto S = action5D(cfGroup(mass, degree, zolotarev(lo, hi)));
      auto O = action(partFracGroup(mass, degree, lo, hi));
      Veltra::Handle<Veltra::SystemSolver<LatticeFermion>> Q(S->qprop(stateOf(*S, hot), inv));
      EXPECT_NE(dynamic_cast<Veltra::ContFrac5DQprop*>(Q.operator->()), nullptr);
      r = (*Q)(cf, chi);
      const linoptest::State os = stateOf(*O, hot);
      Veltra::Handle<Veltra::SystemSolver<LatticeFermion>> P(O->qprop(os, inv));
      (*P)(pf, chi);
      D.reset(dynamic_cast<const Veltra::WilsonTypeFermAction&>(*O).linOp(os));
      x = ZAM::Real(1 - mass) * cf + chi;
      (*D)(Dx, x, Veltra::PLUS);
    });
    const double scale = linoptest::maxAbs(pf);
    EXPECT_LE(linoptest::maxDiff(cf, pf) / scale, 1e-7) << "degree " << degree;
    EXPECT_LE(linoptest::maxDiff(Dx, chi) / linoptest::maxAbs(chi), 1e-7) << "degree " << degree;
    EXPECT_GT(r.n_count, 0);
    EXPECT_LE(toDouble(r.resid), 1e-8 * std::sqrt(toDouble(ZAM::norm2(chi)))) << degree;
    const Cd z = linoptest::inner(chi, cf);
    EXPECT_LE(linoptest::relDist(z, row.chiPsi), 1e-9)
        << "degree " << degree << ": " << std::setprecision(17) << z;
  }
}
