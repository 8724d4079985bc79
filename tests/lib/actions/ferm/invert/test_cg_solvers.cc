// What the CG kernels are checked for together, on 1, 2 and 4 processes: a
// start that already meets the tolerance returns at once; two global sums
// an iteration; the same iteration counts on every process count.
#include <gtest/gtest.h>

#include <functional>

#include "actions/ferm/invert/invcg1.h"
#include "actions/ferm/invert/invcg2.h"
#include "cg_solvers_test_util.h"
#include "zam_internal.h"

namespace {

using namespace cgsolvertest;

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
