// InvCG2 on the even-odd Wilson system, on 1, 2 and 4 processes: it meets
// its tolerance on the true residual of the normal equations and reports
// that residual; with an operator's fused steps (Wilson, clover, SLIC) it
// is the solve of the operator without them; a recomputed residual that
// misses the tolerance is not convergence; converging on the MaxCG-th
// iteration is convergence, one iteration less is not and says so.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "actions/ferm/invert/invcg2.h"
#include "cg_solvers_test_util.h"
#include "clover_linop_test_util.h"

namespace {

using namespace cgsolvertest;

TEST_F(Solvers, NormalEquationsMeetTheirToleranceOnTheTrueResidual) {
  LatticeFermion psi = randomFermion(22);
  const LatticeFermion start = psi;
  psi[rb[1]] = ZAM::zero;
  Veltra::SystemSolverResults_t res;
  const std::string out =
      statestest::coutOf([&] { res = Veltra::InvCG2(*eo, eochi, psi, real(1e-9), 500); });
  EXPECT_TRUE(res.converged);
  EXPECT_GT(res.n_count, 10);
  const double rel = relResidual(*eoNormal, psi, eochi);
  EXPECT_LE(rel, 1e-9);
  EXPECT_NEAR(value(res.resid), rel * norm(eochi, rb[1]), 1e-12);
  EXPECT_TRUE(sameSites(psi, start, rb[0])) << "sites off the subset changed";
  if (statestest::primary()) {
    EXPECT_EQ(out.find("InvCG2: starting\n"), 0u) << out;
    EXPECT_NE(out.find("InvCG: k = " + std::to_string(res.n_count) + "  cp = "),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("ZAM:FlopCount:invcg2 Performance/CPU: t="), std::string::npos);
    EXPECT_NE(out.find("ZAM:FlopCount:invcg2 Total performance:  "), std::string::npos);
  }
}

// The even-odd Wilson, clover and SLIC operators take the solver's vector
// steps into their last passes; hidden behind a plain wrapper each is
// applied and stepped. Both solves are the same bits.
TEST_F(Solvers, FusedStepsGiveTheSolveOfThePlainOperator) {
  class Plain : public LinOp {
   public:
    explicit Plain(LinOpHandle m) : M(m) {}
    void operator()(LatticeFermion& c, const LatticeFermion& p,
                    Veltra::PlusMinus s) const override {
      (*M)(c, p, s);
    }
    const ZAM::OrderedSubset& subset() const override { return M->subset(); }

   private:
    LinOpHandle M;
  };
  const Veltra::CloverFermActParams cp = clovertest::params(0.2, 1.0);
  const Gauge& u = state->getLinks();
  const State slic((*creatorOf(cloverlinoptest::slicGroup(1)))(u));
  const std::vector<std::pair<std::string, LinOpHandle>> ops = {
      {"Wilson", eo},
      {"clover", LinOpHandle(new Veltra::EvenOddPrecCloverLinOp(state, cp))},
      {"SLIC", LinOpHandle(new Veltra::EvenOddPrecSLICLinOp(slic, cp))}};
  for (const auto& op : ops) {
    const auto* steps = dynamic_cast<const Veltra::FusedCGSteps<LatticeFermion>*>(&*op.second);
    ASSERT_TRUE(steps != nullptr && steps->fusesCGSteps()) << op.first;
    const LatticeFermion source = adjointOf(*op.second, chi);
    const Plain plain(op.second);
    LatticeFermion fused = ZAM::zero, unfused = ZAM::zero;
    Veltra::SystemSolverResults_t a, b;
    statestest::coutOf([&] {
      a = Veltra::InvCG2(*op.second, source, fused, real(1e-9), 500);
      b = Veltra::InvCG2(plain, source, unfused, real(1e-9), 500);
    });
    EXPECT_TRUE(a.converged) << op.first;
    EXPECT_GT(a.n_count, 10) << op.first;
    EXPECT_EQ(a.n_count, b.n_count) << op.first;
    EXPECT_EQ(value(a.resid), value(b.resid)) << op.first;
    EXPECT_TRUE(sameSites(fused, unfused, ZAM::all)) << op.first;
  }
}

// Below the rounding of double precision the iterated residual keeps
// falling while the recomputed one stays near 1e-16 relative: a solution
// whose recomputed residual misses the tolerance by more than 10 times is
// not converged, whatever the iteration's test said.
TEST_F(Solvers, RecomputedResidualMissingTheToleranceIsNotConvergence) {
  LatticeFermion psi = ZAM::zero;
  Veltra::SystemSolverResults_t res;
  const std::string err = cerrOf([&] {
    statestest::coutOf([&] { res = Veltra::InvCG2(*eo, eochi, psi, real(1e-22), 1000); });
  });
  EXPECT_FALSE(res.converged);
  EXPECT_LT(res.n_count, 1000);
  EXPECT_GT(value(res.resid), 10 * 1e-22 * norm(eochi, rb[1]));
  if (statestest::primary()) {
    EXPECT_NE(err.find("InvCG2: true residual "), std::string::npos) << err;
  }
}

// Converging on the MaxCG-th iteration is convergence; one iteration less
// is not, and says so.
TEST_F(Solvers, LastAllowedIterationCounts) {
  LatticeFermion psi = ZAM::zero;
  const int k = Veltra::InvCG2(*eo, eochi, psi, real(1e-8), 500).n_count;
  ASSERT_GT(k, 2);
  Veltra::SystemSolverResults_t res;
  std::string err = cerrOf(
      [&] { res = Veltra::InvCG2(*eo, eochi, psi = ZAM::zero, real(1e-8), k); });
  EXPECT_TRUE(res.converged);
  EXPECT_EQ(res.n_count, k);
  EXPECT_EQ(err, "");
  err = cerrOf([&] { res = Veltra::InvCG2(*eo, eochi, psi = ZAM::zero, real(1e-8), k - 1); });
  EXPECT_FALSE(res.converged);
  EXPECT_EQ(res.n_count, k - 1);
  EXPECT_GT(value(res.resid), 1e-8 * norm(eochi, rb[1]));
  if (statestest::primary()) {
    EXPECT_EQ(err.find("Nonconvergence Warning\n"), 0u) << err;
    EXPECT_NE(err.find("too many CG iterations: count =" + std::to_string(k - 1) + " rsd^2= "),
              std::string::npos)
        << err;
  }
  // MaxCG 0: no iteration, the start's residual.
  err = cerrOf([&] { res = Veltra::InvCG2(*un, chi, psi = ZAM::zero, real(1e-8), 0); });
  EXPECT_FALSE(res.converged);
  EXPECT_EQ(res.n_count, 0);
}

}  // namespace
