// MInvCG on M^dag M, on 1, 2 and 4 processes: each shifted system against
// its own CG solve, the count of the driving shift, converging on the
// MaxCG-th iteration, and a zero source; shifts with targets of their own,
// each met, a loose one left where it stopped.
#include <gtest/gtest.h>

#include "actions/ferm/invert/invcg1.h"
#include "actions/ferm/invert/minvcg.h"
#include "cg_solvers_test_util.h"

namespace {

using namespace cgsolvertest;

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

// Each shift stops on its own target: the loose ones meet theirs and are
// no longer updated (their true residual stays far above the tight
// target), the tight ones go on to meet theirs.
TEST_F(Solvers, EachShiftStopsOnItsOwnTarget) {
  const std::vector<double> sigma = {0.5, 0.02, 2.0, 0.1};
  const std::vector<double> target = {1e-3, 1e-11, 1e-4, 1e-9};
  ZAM::multi1d<ZAM::Real> shifts(4), rsd(4);
  for (int i = 0; i < 4; ++i) {
    shifts[i] = sigma[i];
    rsd[i] = target[i];
  }
  ZAM::multi1d<LatticeFermion> psi;
  int n_count = 0;
  statestest::coutOf([&] { Veltra::MInvCG(*mdagm, chi, psi, shifts, rsd, 500, n_count); });
  for (int i = 0; i < 4; ++i) {
    Shifted A(mdagm, sigma[i]);
    const double r = relResidual(A, psi[i], chi);
    EXPECT_LE(r, target[i]) << "shift " << sigma[i];
    if (target[i] >= 1e-4) {
      EXPECT_GT(r, 1e-8) << "shift " << sigma[i] << " kept iterating";
    }
  }
}

}  // namespace
