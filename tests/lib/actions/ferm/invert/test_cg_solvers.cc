// The conjugate-gradient kernels and the CG system solvers on a 4^3 x 8
// lattice with a random gauge field, on 1, 2 and 4 processes:
//  - InvCG2 meets its tolerance on the true residual of the normal
//    equations of the even-odd Wilson system, and a recomputed residual
//    that misses it is not convergence; InvCG1 on a hermitian M^dag M;
//    the reported resid is the recomputed true residual;
//  - the solver of A psi = chi runs the normal equations of A^dag chi;
//  - the starting-guess, last-allowed-iteration and non-convergence paths,
//    with their lines;
//  - MInvCG equals separate CG solves of each shifted system, resets its
//    count, and converging on the MaxCG-th iteration is a success;
//  - the solvers made by the factories from solver groups, restarts,
//    multi-shift residual targets, the factory's key listing, the
//    parameter records;
//  - the iteration counts are the same on every process count (within
//    one); two global sums an iteration.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "actions/ferm/invert/invcg1.h"
#include "actions/ferm/invert/invcg2.h"
#include "actions/ferm/invert/minvcg.h"
#include "actions/ferm/invert/syssolver_cg.h"
#include "actions/ferm/linop/eoprec_wilson_linop_w.h"
#include "actions/ferm/linop/linop_wrappers.h"
#include "actions/ferm/linop/unprec_wilson_linop_w.h"
#include "solver_test_util.h"
#include "zam_internal.h"

using namespace linoptest;
using namespace solvertest;
using Veltra::PLUS;
using ZAM::LatticeFermion;
using ZAM::rb;

namespace {

class Solvers : public ::testing::Test, public Lattice {
 protected:
  Solvers() {
    Veltra::LinOpSysSolverEnv::registerAll();
    Veltra::MdagMSysSolverEnv::registerAll();
    Veltra::MdagMMultiSysSolverEnv::registerAll();
  }
  State state = antiperiodicState(statestest::randomGauge(601));
  LinOpHandle eo{new Veltra::EvenOddPrecWilsonLinOp(state, real(0.2))};
  LinOpHandle un{new Veltra::UnprecWilsonLinOp(state, real(0.2))};
  LinOpHandle mdagm{new Veltra::MdagMLinOp<LatticeFermion>(un)};
  LatticeFermion chi = randomFermion(21);
  // The normal equations of the even-odd system: A^dag A and A^dag chi.
  LinOpHandle eoNormal{new Veltra::MdagMLinOp<LatticeFermion>(eo)};
  LatticeFermion eochi = adjointOf(*eo, chi);

  static LatticeFermion adjointOf(const LinOp& A, const LatticeFermion& x) {
    LatticeFermion y = ZAM::zero;
    A(y, x, Veltra::MINUS);
    return y;
  }
};

double value(const ZAM::Real& r) { return gaugetest::toDouble(r); }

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

// The solver of A psi = chi runs the normal equations of A^dag chi: the
// same iterations and the same solution as InvCG2 on A^dag chi, so RsdCG is
// the normal equations' tolerance and the system's residual is what the
// conditioning of A^dag A leaves of it.
TEST_F(Solvers, LinOpSolverStopsOnTheNormalEquations) {
  auto solver = makeSolver<Veltra::TheLinOpFermSystemSolverFactory>(cgGroup(1e-9, 500), eo);
  LatticeFermion psi = ZAM::zero, ref = ZAM::zero;
  Veltra::SystemSolverResults_t res, kernel;
  const std::string out = statestest::coutOf([&] { res = (*solver)(psi, chi); });
  statestest::coutOf([&] { kernel = Veltra::InvCG2(*eo, eochi, ref, real(1e-9), 500); });
  EXPECT_TRUE(res.converged);
  EXPECT_EQ(res.n_count, kernel.n_count);
  EXPECT_EQ(value(res.resid), value(kernel.resid));
  EXPECT_EQ(maxDiff(psi, ref), 0.0);
  EXPECT_LE(relResidual(*eoNormal, psi, eochi), 1e-9);
  // The system's own residual is not the test: it is larger, but bounded
  // by the condition number of A.
  const double sys = relResidual(*eo, psi, chi);
  EXPECT_GT(sys, relResidual(*eoNormal, psi, eochi));
  EXPECT_LE(sys, 1e-7);
  if (statestest::primary()) {
    EXPECT_NE(out.find("InvCG: k = " + std::to_string(res.n_count) + "  cp = "),
              std::string::npos)
        << out;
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

TEST_F(Solvers, HermitianCgOnMdagM) {
  LatticeFermion psi = ZAM::zero;
  const auto res = Veltra::InvCG1(*mdagm, chi, psi, real(1e-10), 500);
  EXPECT_TRUE(res.converged);
  EXPECT_GT(res.n_count, 10);
  const double rel = relResidual(*mdagm, psi, chi);
  EXPECT_LE(rel, 1e-10);
  EXPECT_NEAR(value(res.resid), rel * norm(chi), 1e-12);
}

// A start that already meets the tolerance returns at once with its own
// residual.
TEST_F(Solvers, SolvedStartReturnsWithoutIterating) {
  LatticeFermion psi = ZAM::zero;
  Veltra::InvCG2(*eo, eochi, psi, real(1e-11), 500);
  std::string out;
  Veltra::SystemSolverResults_t res;
  out = statestest::coutOf([&] { res = Veltra::InvCG2(*eo, eochi, psi, real(1e-9), 500); });
  EXPECT_EQ(res.n_count, 0);
  EXPECT_TRUE(res.converged);
  EXPECT_LE(value(res.resid), 1e-9 * norm(eochi, rb[1]));
  if (statestest::primary()) {
    EXPECT_EQ(out.find("InvCG: k"), std::string::npos) << out;
  }
  const auto res1 = Veltra::InvCG1(*mdagm, chi, psi = ZAM::zero, real(1e-10), 500);
  const auto again = Veltra::InvCG1(*mdagm, chi, psi, real(1e-9), 500);
  EXPECT_GT(res1.n_count, 0);
  EXPECT_EQ(again.n_count, 0);
  // Zero source, zero start: 0 <= 0 stops at once with residual 0.
  LatticeFermion z = ZAM::zero, zpsi = ZAM::zero;
  const auto zr = Veltra::InvCG2(*un, z, zpsi, real(1e-9), 500);
  EXPECT_EQ(zr.n_count, 0);
  EXPECT_TRUE(zr.converged);
  EXPECT_EQ(value(zr.resid), 0.0);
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

// Each shifted system against its own hermitian CG solve.
TEST_F(Solvers, MultiShiftEqualsSeparateSolves) {
  const std::vector<double> sigma = {0.3, 0.05, 1.0, 0.05};
  ZAM::multi1d<ZAM::Real> shifts(4), rsd(4);
  for (int i = 0; i < 4; ++i) {
    shifts[i] = sigma[i];
    rsd[i] = 1e-10;
  }
  ZAM::multi1d<LatticeFermion> psi;
  int n_count = -5;
  const std::string out =
      statestest::coutOf([&] { Veltra::MInvCG(*mdagm, chi, psi, shifts, rsd, 500, n_count); });
  ASSERT_EQ(psi.size(), 4);
  EXPECT_GT(n_count, 10);
  for (int i = 0; i < 4; ++i) {
    Shifted A(mdagm, sigma[i]);
    EXPECT_LE(relResidual(A, psi[i], chi), 1e-10) << "shift " << sigma[i];
    LatticeFermion ref = ZAM::zero;
    const auto r = Veltra::InvCG1(A, chi, ref, real(1e-12), 1000);
    EXPECT_LE(maxDiff(psi[i], ref), 1e-8 * maxAbs(ref)) << "shift " << sigma[i];
    // The driving shift takes as many iterations as its own CG.
    if (i == 1) {
      EXPECT_NEAR(n_count, Veltra::InvCG1(A, chi, ref = ZAM::zero, real(1e-10), 1000).n_count, 1);
    }
    (void)r;
  }
  if (statestest::primary()) {
    EXPECT_NE(out.find("MInvCG: " + std::to_string(n_count) + " iterations\n"), std::string::npos);
    EXPECT_NE(out.find("ZAM:FlopCount:minvcg Performance/CPU"), std::string::npos);
  }
  // The last shift converging on the MaxCG-th iteration is a success.
  int again = -1;
  Veltra::MInvCG(*mdagm, chi, psi, shifts, rsd, n_count, again);
  EXPECT_EQ(again, n_count);
  // A zero source: zero solutions, the count reset to 0 without an
  // operator application; extra entries of psi stay.
  ZAM::multi1d<LatticeFermion> z(5);
  z[4] = chi;
  int zc = 42;
  LatticeFermion zero = ZAM::zero;
  Veltra::MInvCG(*mdagm, zero, z, shifts, rsd, 500, zc);
  EXPECT_EQ(zc, 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(maxAbs(z[i]), 0.0);
  EXPECT_EQ(maxDiff(z[4], chi), 0.0);
}

// ---- Solvers from the factories -------------------------------------------------------------

TEST_F(Solvers, LinOpSolverSolvesTheSystemAndSumsRestarts) {
  auto solver = makeSolver<Veltra::TheLinOpFermSystemSolverFactory>(cgGroup(1e-9, 500), eo);
  EXPECT_EQ(&solver->subset(), &rb[1]);
  LatticeFermion psi = ZAM::zero;
  const auto res = (*solver)(psi, chi);
  EXPECT_TRUE(res.converged);
  EXPECT_LE(relResidual(*eoNormal, psi, eochi), 1e-9);
  // Three runs of ten iterations, none converging: thirty, the last
  // verdict and residual.
  auto restarts =
      makeSolver<Veltra::TheLinOpFermSystemSolverFactory>(cgGroup(1e-14, 10, 3), eo);
  Veltra::SystemSolverResults_t r3;
  cerrOf([&] { r3 = (*restarts)(psi = ZAM::zero, chi); });
  EXPECT_EQ(r3.n_count, 30);
  EXPECT_FALSE(r3.converged);
  // Restarts after convergence add nothing.
  auto after = makeSolver<Veltra::TheLinOpFermSystemSolverFactory>(cgGroup(1e-9, 500, 3), eo);
  const auto ra = (*after)(psi = ZAM::zero, chi);
  EXPECT_EQ(ra.n_count, res.n_count);
  EXPECT_TRUE(ra.converged);
}

TEST_F(Solvers, MdagMSolverTakesItsSourceAsTheNormalEquations) {
  auto solver = makeSolver<Veltra::TheMdagMFermSystemSolverFactory>(cgGroup(1e-10, 500), un);
  LatticeFermion psi = ZAM::zero;
  const auto res = (*solver)(psi, chi);
  EXPECT_TRUE(res.converged);
  EXPECT_LE(relResidual(*mdagm, psi, chi), 1e-10);
}

TEST_F(Solvers, MultiShiftSolverSharesOneTarget) {
  auto solver = makeSolver<Veltra::TheMdagMFermMultiSystemSolverFactory>(
      "<invType>CG_INVERTER</invType><RsdCG>1e-9</RsdCG><MaxCG>500</MaxCG>", mdagm);
  ZAM::multi1d<ZAM::Real> shifts(3);
  shifts[0] = 0.0;
  shifts[1] = 0.5;
  shifts[2] = 2.0;
  ZAM::multi1d<LatticeFermion> psi;
  const auto res = (*solver)(psi, shifts, chi);
  EXPECT_GT(res.n_count, 0);
  EXPECT_EQ(value(res.resid), 0.0);
  EXPECT_TRUE(res.converged);
  for (int i = 0; i < 3; ++i)
    EXPECT_LE(relResidual(Shifted(mdagm, value(shifts[i])), psi[i], chi), 1e-9);
}

TEST_F(Solvers, UnknownSolverKeyListsCgInverter) {
  std::string thrown;
  const std::string err = cerrOf([&] {
    try {
      makeSolver<Veltra::TheLinOpFermSystemSolverFactory>(
          "<invType>BICGSTAB_INVERTER</invType><RsdCG>1</RsdCG><MaxCG>1</MaxCG>", eo);
    } catch (const std::string& e) {
      thrown = e;
    }
  });
  EXPECT_EQ(thrown, "Factory error: unknown identifier: id = BICGSTAB_INVERTER\n");
  if (statestest::primary()) {
    EXPECT_EQ(err,
              "Couldnt find key BICGSTAB_INVERTER in the map: \nAvailable Keys are : \n"
              "CG_INVERTER\n");
  }
  // A second registration registers nothing and says true.
  EXPECT_TRUE(Veltra::LinOpSysSolverEnv::registerAll());
  EXPECT_TRUE(Veltra::LinOpSysSolverCGEnv::registerAll());
}

TEST_F(Solvers, ParameterRecords) {
  auto xml = statestest::xmlOf("<g>" + cgGroup(1e-7, 99) + "</g>");
  const Veltra::SysSolverCGParams p(*xml, "/g");
  EXPECT_EQ(value(p.RsdCG), 1e-7);
  EXPECT_EQ(p.MaxCG, 99);
  EXPECT_EQ(p.numRestarts, 1);
  ZAM::XMLBufferWriter w;
  Veltra::write(w, "InvertParam", p);
  if (statestest::primary()) {
    EXPECT_EQ(w.printCurrentContext(),
              "\n<InvertParam>\n  <invType>CG_INVERTER</invType>\n  <RsdCG>1e-07</RsdCG>\n"
              "  <MaxCG>99</MaxCG>\n  <numRestarts>1</numRestarts>\n</InvertParam>");
  }
  std::istringstream is(w.str());
  ZAM::XMLReader back(is);
  const Veltra::SysSolverCGParams q(back, "/InvertParam");
  EXPECT_EQ(value(q.RsdCG), 1e-7);
  EXPECT_EQ(q.MaxCG, 99);
  EXPECT_EQ(q.numRestarts, 1);
  auto mx = statestest::xmlOf("<g><RsdCG>1e-8 1e-9 1e-10</RsdCG><MaxCG>7</MaxCG></g>");
  const Veltra::MultiSysSolverCGParams m(*mx, "/g");
  ASSERT_EQ(m.RsdCG.size(), 3);
  EXPECT_EQ(value(m.RsdCG[2]), 1e-10);
  EXPECT_EQ(m.MaxCG, 7);
  // A missing MaxCG is the reader's text.
  auto bad = statestest::xmlOf("<g><RsdCG>1e-8</RsdCG></g>");
  EXPECT_THROW(Veltra::SysSolverCGParams(*bad, "/g"), std::string);
  const Veltra::SystemSolverResults_t fresh;
  EXPECT_EQ(fresh.n_count, 0);
  EXPECT_EQ(value(fresh.resid), 0.0);
  EXPECT_FALSE(fresh.converged);
}

// Each reduction of an iteration is one global sum: two an iteration for
// every single-shift kernel, counted as the difference between solves that stop at
// different iterations, so the set-up and the end cancel.
TEST_F(Solvers, TwoGlobalSumsAnIteration) {
  const auto sums = [](const std::function<void()>& f) {
    const long before = ZAM::Internal::globalSumCount();
    statestest::coutOf([&] { cerrOf(f); });
    return ZAM::Internal::globalSumCount() - before;
  };
  LatticeFermion psi;
  // Out of iterations at 4 and at 9.
  for (const bool evenOdd : {false, true}) {
    const auto run = [&](int maxcg) {
      return sums([&] {
        psi = ZAM::zero;
        if (evenOdd)
          Veltra::InvCG2(*eo, eochi, psi, real(1e-12), maxcg);
        else
          Veltra::InvCG2(*un, chi, psi, real(1e-12), maxcg);
      });
    };
    EXPECT_EQ(run(9) - run(4), 2 * 5) << (evenOdd ? "even-odd" : "unpreconditioned");
  }
  // Converged at k1 < k2.
  int k1 = 0, k2 = 0;
  const long s1 =
      sums([&] { k1 = Veltra::InvCG1(*mdagm, chi, psi = ZAM::zero, real(1e-4), 500).n_count; });
  const long s2 =
      sums([&] { k2 = Veltra::InvCG1(*mdagm, chi, psi = ZAM::zero, real(1e-9), 500).n_count; });
  ASSERT_LT(k1, k2);
  EXPECT_EQ(s2 - s1, 2 * (k2 - k1));
}

// The field is the same on every node layout and the sums agree to
// rounding, so every process count takes the same number of iterations
// (within one, for a residual that lands next to its target).
TEST_F(Solvers, IterationCountsDoNotDependOnTheProcessCount) {
  LatticeFermion psi = ZAM::zero;
  const int eoCount = Veltra::InvCG2(*eo, eochi, psi, real(1e-10), 1000).n_count;
  psi = ZAM::zero;
  const int mCount = Veltra::InvCG1(*mdagm, chi, psi, real(1e-10), 1000).n_count;
  RecordProperty("eo", eoCount);
  RecordProperty("mdagm", mCount);
  EXPECT_NEAR(eoCount, 22, 1) << eoCount;
  EXPECT_NEAR(mCount, 46, 1) << mCount;
}

}  // namespace
