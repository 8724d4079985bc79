// InvCG2 on arrays of four slices, on 1 and 2 processes: it meets its
// tolerance on the true residual of the normal equations, with the array
// lines.
#include <gtest/gtest.h>

#include "actions/ferm/invert/invcg2.h"
#include "cg_arrays_test_util.h"

namespace {

using namespace cgarraytest;

TEST_F(Arrays, KernelsMeetTheirTolerances) {
  // The normal equations of A psi = chi.
  Fields achi = zeros(), psi = zeros();
  (*A)(achi, chi, MINUS);
  Veltra::SystemSolverResults_t res;
  std::string out = statestest::coutOf([&] { res = Veltra::InvCG2(*A, achi, psi, real(1e-10), 500); });
  EXPECT_TRUE(res.converged);
  EXPECT_LE(relResidual(*AdA, psi, achi), 1e-10);
  EXPECT_LE(relResidual(*A, psi, chi), 1e-8);
  if (statestest::primary()) {
    EXPECT_NE(out.find("Actual residual r = "), std::string::npos) << out;
    EXPECT_NE(out.find("ZAM:FlopCount:invcg2_array Performance"), std::string::npos) << out;
  }
  // A source taken as the normal equations' own; a solved start prints the
  // k = 0 line.
  Fields psi2 = zeros();
  EXPECT_TRUE(Veltra::InvCG2(*A, chi, psi2, real(1e-10), 500).converged);
  EXPECT_LE(relResidual(*AdA, psi2, chi), 1e-10);
  out = statestest::coutOf([&] { res = Veltra::InvCG2(*A, chi, psi2, real(1e-9), 500); });
  EXPECT_EQ(res.n_count, 0);
  if (statestest::primary()) {
    EXPECT_NE(out.find("InvCG: k = 0  cp = "), std::string::npos) << out;
    EXPECT_NE(out.find("  rsd_sq = "), std::string::npos) << out;
  }
}

}  // namespace

namespace {

using namespace cgarraytest;

// The five-dimensional callers read a count of MaxCG as no convergence, so
// the array form never calls a solve converged at that count: a solve whose
// tolerance is first met on iteration k converges with MaxCG = k + 1, and
// with MaxCG = k (or fewer) it reports MaxCG iterations, unconverged, with
// the warning; its solution then is the one of the k-th iteration all the
// same.
TEST_F(Arrays, ConvergedResultsHaveFewerThanMaxCGIterations) {
  Fields achi = zeros(), psi = zeros();
  (*A)(achi, chi, MINUS);
  const ZAM::Real rsd = real(1e-8);
  int k = 0;
  statestest::coutOf([&] { k = Veltra::InvCG2(*A, achi, psi, rsd, 500).n_count; });
  ASSERT_GT(k, 2);
  const Fields solved = psi;
  struct Case {
    int max_cg;
    bool converged;
    int n_count;
  };
  for (const Case& c : {Case{k + 1, true, k}, Case{k, false, k}, Case{k - 1, false, k - 1}}) {
    SCOPED_TRACE("MaxCG " + std::to_string(c.max_cg));
    Veltra::SystemSolverResults_t res;
    psi = zeros();
    const std::string err = cerrOf(
        [&] { statestest::coutOf([&] { res = Veltra::InvCG2(*A, achi, psi, rsd, c.max_cg); }); });
    EXPECT_EQ(res.converged, c.converged);
    EXPECT_EQ(res.n_count, c.n_count);
    EXPECT_FALSE(res.converged && res.n_count == c.max_cg);
    if (statestest::primary()) {
      EXPECT_EQ(err.find("Nonconvergence Warning\n") != std::string::npos, !c.converged) << err;
    }
  }
  // MaxCG = k: the k-th iterate is kept, meeting the tolerance.
  psi = zeros();
  cerrOf([&] { statestest::coutOf([&] { Veltra::InvCG2(*A, achi, psi, rsd, k); }); });
  EXPECT_LE(relResidual(*AdA, psi, achi), 1e-8);
  double diff = 0;
  for (int s = 0; s < kN5; ++s) diff += gaugetest::toDouble(ZAM::norm2(psi[s] - solved[s]));
  EXPECT_EQ(diff, 0.0);
}

}  // namespace
