// InvCG1 on a hermitian M^dag M, on 1, 2 and 4 processes: it meets its
// tolerance and reports the recomputed true residual.
#include <gtest/gtest.h>

#include "actions/ferm/invert/invcg1.h"
#include "cg_solvers_test_util.h"

namespace {

using namespace cgsolvertest;

TEST_F(Solvers, HermitianCgOnMdagM) {
  LatticeFermion psi = ZAM::zero;
  const auto res = Veltra::InvCG1(*mdagm, chi, psi, real(1e-10), 500);
  EXPECT_TRUE(res.converged);
  EXPECT_GT(res.n_count, 10);
  const double rel = relResidual(*mdagm, psi, chi);
  EXPECT_LE(rel, 1e-10);
  EXPECT_NEAR(value(res.resid), rel * norm(chi), 1e-12);
}

}  // namespace
