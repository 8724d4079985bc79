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
