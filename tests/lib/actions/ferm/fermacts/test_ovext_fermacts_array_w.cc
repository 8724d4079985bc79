// The ovext actions "OVEXT" and "UNPRECONDITIONED_OVEXT" and their
// propagator solvers on a 4^4 lattice, on 1, 2 and 4 processes: the poles
// and slices of a degree and the approximation the coefficients make; the
// coefficient report; the two actions give one four-dimensional
// propagator; with a Zolotarev approximation and the Wilson kernel (b5 =
// c5 = 1) it is the propagator of OVERLAP_PARTIAL_FRACTION_4D of the same
// approximation, mass and kernel, and it solves the overlap equation; the
// solvers report the true five-dimensional residual; the registration.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "actions/ferm/fermacts/ovlap_partfrac4d_fermact_w.h"
#include "ovext_fermacts_test_util.h"

namespace {

using namespace ovexttest;
typedef Veltra::EvenOddPrecOvExtFermActArray EOAction;
typedef Veltra::UnprecOvExtFermActArray UnAction;
const char* const kKeys[] = {"OVEXT", "UNPRECONDITIONED_OVEXT"};

// The coefficients init hands out, with its report.
struct Coefficients {
  int Npoles = 0;
  ZAM::Real coeffP;
  ZAM::multi1d<ZAM::Real> resP, rootQ;
  std::string report;
};
template <class Action>
Coefficients coefficientsOf(const Veltra::WilsonTypeFermAct5D& S) {
  Coefficients c;
  c.report = statestest::coutOf(
      [&] { dynamic_cast<const Action&>(S).init(c.Npoles, c.coeffP, c.resP, c.rootQ); });
  return c;
}
Coefficients coefficientsOf(const std::string& key, const Veltra::WilsonTypeFermAct5D& S) {
  return key == "OVEXT" ? coefficientsOf<EOAction>(S) : coefficientsOf<UnAction>(S);
}
// R(x) = x (coeffP + sum_p resP_p / (x^2 + rootQ_p)).
double rational(const Coefficients& c, double x) {
  double r = toDouble(c.coeffP);
  for (int p = 0; p < c.Npoles; ++p) r += toDouble(c.resP[p]) / (x * x + toDouble(c.rootQ[p]));
  return x * r;
}

TEST_F(DWF, DegreeGivesPolesSlicesAndTheApproximation) {
  const struct {
    int degree, n5, poles;
    bool zolotarev;
  } rows[] = {{5, 5, 2, true}, {6, 7, 3, true}, {4, 5, 2, false}, {7, 7, 3, false}};
  const double lo = 0.2, hi = 6.0;
  for (const auto& r : rows)
    for (const char* key : kKeys) {
      OvExtParams a;
      a.degree = r.degree;
      a.approximation = r.zolotarev ? zolotarevPart(lo, hi)
                                    : "<ApproximationType>TANH_UNSCALED</ApproximationType>";
      a.strategy = strategyPart("OVEXT_NEUBERGER_STRATEGY");
      const std::string what = std::string(key) + " degree " + std::to_string(r.degree);
      auto S = action5D(ovextGroup(key, a));
      EXPECT_EQ(S->size(), r.n5) << what;
      const Coefficients c = coefficientsOf(key, *S);
      ASSERT_EQ(c.Npoles, r.poles) << what;
      if (r.degree % 2 == 0) {
        EXPECT_EQ(toDouble(c.coeffP), 0.0) << what;
      }
      // The rational function approximates the sign function: Zolotarev's
      // within its error on [ApproxMin, ApproxMax], Higham's is tanh(n
      // artanh x).
      for (double t : {0.0, 0.3, 0.7, 1.0}) {
        if (r.zolotarev) {
          const double x = lo * std::pow(hi / lo, t);
          EXPECT_LE(std::fabs(rational(c, x) - 1), 0.1) << what << " x " << x;
        } else {
          const double x = 0.05 + 0.9 * t;
          EXPECT_NEAR(rational(c, x), std::tanh(r.degree * std::atanh(x)), 1e-12) << what;
        }
      }
    }
}

TEST_F(DWF, OperatorRequestsPrintTheCoefficients) {
  OvExtParams a;
  a.approximation = zolotarevPart(0.2, 6.0);
  a.strategy = strategyPart("OVEXT_CONSTANT_STRATEGY", "0.75");
  for (const char* key : kKeys) {
    auto S = action5D(ovextGroup(key, a));
    const std::string out = statestest::coutOf(
        [&] { Veltra::Handle<const ArrayOp> M(S->linOp(stateOf(*S, unit))); });
    if (!statestest::primary()) continue;
    for (const char* line :
         {"Initing Linop with Zolotarev Coefficients\nMaxerr ", "\nPartFracApprox n=5 scale=",
          "\nApproximation on [-1,-eps] U [eps,1] with eps = 0.0333333333333",
          "\nMaximum error |R(x) - sqn(x)| <= ",
          "\nCoefficients from Zolotarev\nApproximation type 0 with R(0) = 0\n"
          "Number of poles= 2\nOverall Factor=  ",
          "\nNumerator coefficients:\n  resP[0]= ", "\n  resP[1]= ", "\nDenominator roots: \n",
          "\n  rootQ[1]= ", "\nTuning constant is: 0.75\nbeta[0] = 0.75\nbeta[1] = 0.75\n"})
      EXPECT_NE(out.find(line), std::string::npos) << key << ": " << line << " in\n" << out;
  }
}

// The four-dimensional solves of both actions for one source, each
// strategy: one propagator to the solver's tolerance, each with the true
// five-dimensional residual.
TEST_F(DWF, EvenOddAndUnpreconditionedActionsGiveOnePropagator) {
  const statestest::Gauge u = weakGauge();
  const LatticeFermion chi = randomFermion(57);
  const std::string strategies[] = {
      strategyPart("OVEXT_CONSTANT_STRATEGY", "1.3"),
      strategyPart("OVEXT_DIVIDE_BY_CONSTANT_TIMES_RESP_STRATEGY", "2"),
      strategyPart("OVEXT_NEUBERGER_STRATEGY")};
  for (const std::string& strategy : strategies) {
    OvExtParams a;
    a.b5 = 1.4;
    a.c5 = 0.6;
    a.approximation = zolotarevPart(0.1, 7.0);
    a.strategy = strategy;
    Veltra::SystemSolverResults_t eo, un;
    const LatticeFermion p_eo = solveColumn(*action5D(ovextGroup("OVEXT", a)), u, chi, 1e-11, eo);
    const LatticeFermion p_un =
        solveColumn(*action5D(ovextGroup("UNPRECONDITIONED_OVEXT", a)), u, chi, 1e-11, un);
    EXPECT_LE(linoptest::maxDiff(p_eo, p_un) / linoptest::maxAbs(p_un), 1e-8) << strategy;
    for (const Veltra::SystemSolverResults_t* r : {&eo, &un}) {
      EXPECT_TRUE(r->converged) << strategy;
      EXPECT_GT(r->n_count, 0) << strategy;
      EXPECT_GT(toDouble(r->resid), 0.0) << strategy;
      EXPECT_LE(toDouble(r->resid), 1e-8 * linoptest::norm(chi)) << strategy;
    }
  }
}

// A continued and a partial fraction of one rational function are one
// operator: with b5 = c5 = 1 the kernel g5 D_num D_den^-1 is g5 D_W, and
// both actions return (D^-1 - 1) chi / (1 - m) for the overlap operator D
// = (1 + m)/2 + (1 - m)/2 g5 R(g5 D_W), so no conversion is needed.
TEST_F(DWF, ZolotarevPropagatorIsThePartialFractionOverlap) {
  const statestest::Gauge u = weakGauge();
  const LatticeFermion chi = randomFermion(58);
  const double m = 0.1, M5 = 1.5, lo = 0.1, hi = 7.0;
  for (int degree : {5, 6}) {
    Veltra::Handle<Veltra::WilsonFermionAction> D4;
    statestest::coutOf([&] { D4 = action(overlap4DGroup(m, M5, lo, hi, degree)); });
    Veltra::SystemSolverResults_t r4;
    const LatticeFermion ref = solveColumn(*D4, u, chi, 1e-10, r4);
    // The 4D solution solves the overlap equation D ((1 - m) psi + chi) = chi.
    {
      const auto& ov = dynamic_cast<const Veltra::OvlapPartFrac4DFermAct&>(*D4);
      LatticeFermion x = real(1 - m) * ref + chi, Dx;
      statestest::coutOf([&] {
        Veltra::Handle<const Veltra::LinearOperator<LatticeFermion>> D(
            ov.linOp(stateOf(ov, u)));
        (*D)(Dx, x, PLUS);
      });
      EXPECT_LE(linoptest::norm(LatticeFermion(Dx - chi)) / linoptest::norm(chi), 1e-9);
    }
    for (const char* key : kKeys) {
      OvExtParams a;
      a.overMass = M5;
      a.mass = m;
      a.degree = degree;
      a.approximation = zolotarevPart(lo, hi);
      a.strategy = strategyPart("OVEXT_NEUBERGER_STRATEGY");
      Veltra::SystemSolverResults_t r;
      const LatticeFermion psi = solveColumn(*action5D(ovextGroup(key, a)), u, chi, 1e-10, r);
      EXPECT_LE(linoptest::maxDiff(psi, ref) / linoptest::maxAbs(ref), 1e-7)
          << key << " degree " << degree;
    }
  }
}

TEST_F(DWF, RegistrationEntersBothKeysAndTheStrategies) {
  EXPECT_TRUE(Veltra::WilsonTypeFermActs5DEnv::registerAll());
  EXPECT_TRUE(Veltra::EvenOddPrecOvExtFermActArrayEnv::registerAll());
  EXPECT_TRUE(Veltra::UnprecOvExtFermActArrayEnv::registerAll());
  EXPECT_TRUE(Veltra::OvExtTuningStrategyAggregateEnv::registerAll());
  const auto has = [](const std::vector<std::string>& keys, const std::string& k) {
    return std::find(keys.begin(), keys.end(), k) != keys.end();
  };
  for (const char* key : kKeys) {
    EXPECT_TRUE(has(Veltra::TheFermionActionFactory::Instance().keys(), key)) << key;
    EXPECT_TRUE(has(Veltra::TheWilsonTypeFermAct5DFactory::Instance().keys(), key)) << key;
  }
  const std::vector<std::string> strategies = Veltra::TheOvExtTuningStrategyFactory::Instance().keys();
  EXPECT_EQ(strategies, (std::vector<std::string>{"OVEXT_CONSTANT_STRATEGY",
                                                  "OVEXT_DIVIDE_BY_CONSTANT_TIMES_RESP_STRATEGY",
                                                  "OVEXT_NEUBERGER_STRATEGY"}));
}

}  // namespace
