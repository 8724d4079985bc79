// MInvCG on arrays of four slices, on 1 and 2 processes: every shift meets
// its target and prints its explicit check; on a block-diagonal operator
// each slice is the four-dimensional solve.
#include <gtest/gtest.h>

#include "actions/ferm/invert/minvcg.h"
#include "cg_arrays_test_util.h"

namespace {

using namespace cgarraytest;

TEST_F(Arrays, MultiShiftMeetsEveryShiftsTarget) {
  ZAM::multi1d<ZAM::Real> shifts(3), rsd(3);
  const double sigma[3] = {0.5, 0.1, 2.0};
  for (int i = 0; i < 3; ++i) {
    shifts[i] = sigma[i];
    rsd[i] = 1e-10;
  }
  ZAM::multi1d<Fields> psi(7);
  int n = -1;
  const std::string out =
      statestest::coutOf([&] { Veltra::MInvCG(*AdA, chi, psi, shifts, rsd, 500, n); });
  ASSERT_EQ(psi.size(), 3);
  EXPECT_GT(n, 5);
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(psi[i].size(), kN5);
    // (A^dag A + sigma) psi_i = chi.
    Fields t(kN5);
    (*AdA)(t, psi[i], PLUS);
    for (int s = 0; s < kN5; ++s) t[s] += ZAM::Real(sigma[i]) * psi[i][s];
    for (int s = 0; s < kN5; ++s) t[s] -= chi[s];
    EXPECT_LE(std::sqrt(gaugetest::toDouble(ZAM::norm2(t, ZAM::all)) /
                        gaugetest::toDouble(ZAM::norm2(chi, ZAM::all))),
              1e-10)
        << sigma[i];
  }
  if (statestest::primary()) {
    EXPECT_EQ(out.find("MinvCG starting\n"), 0u) << out;
    EXPECT_NE(out.find("MinvCGArray finished: " + std::to_string(n) + " iterations \n"),
              std::string::npos);
    EXPECT_NE(out.find("MinvCG Explicit solution check: \nMInvCG (conv): s = 0 shift = 0.5 r = "),
              std::string::npos)
        << out;
  }
  // Block-diagonal: every slice is the four-dimensional multi-shift solve.
  ArrayHandle B(new Coupled(un, 0.0));
  ArrayHandle BdB(new Veltra::MdagMLinOpArray<LatticeFermion>(B));
  LinOpHandle mdagm(new Veltra::MdagMLinOp<LatticeFermion>(un));
  ZAM::multi1d<Fields> pb;
  statestest::coutOf([&] { Veltra::MInvCG(*BdB, chi, pb, shifts, rsd, 500, n); });
  for (int s = 0; s < kN5; ++s) {
    ZAM::multi1d<LatticeFermion> p4;
    int n4 = 0;
    statestest::coutOf([&] { Veltra::MInvCG(*mdagm, chi[s], p4, shifts, rsd, 500, n4); });
    EXPECT_LE(n4, n);
    for (int i = 0; i < 3; ++i) EXPECT_LE(maxDiff(pb[i][s], p4[i]), 1e-8 * maxAbs(p4[i]));
  }
}

}  // namespace
