// The one-pass forms of the even-odd Shamir domain-wall operator against
// its blocks written as whole-field statements (dwf_reference_test_util.h),
// on a 4^3 x 8 lattice on 1, 2 and 4 processes: the diagonal block, its
// inverse and the fused Schur complement give the same bits, for a table
// of N5, masses and heights, both signs and both checkerboards; the fused
// Schur complement also gives the bits of the base's composition of the
// operator's own blocks.
#include <gtest/gtest.h>

#include <vector>

#include "dwf_operators_test_util.h"
#include "dwf_reference_test_util.h"

using namespace dwftest;
using Veltra::MINUS;
using Veltra::PLUS;

namespace {

struct PassCase {
  int n5;
  double m, wm;
};
const std::vector<PassCase> kCases = {
    {2, 0.1, 1.8}, {3, 0.0, 1.8}, {4, -1.0, 1.2}, {8, 0.05, 1.8}, {5, 0.7, 7.5}};

TEST_F(DWFOperators, DiagonalPassesGiveTheBitsOfTheBlockStatements) {
  for (const PassCase& c : kCases) {
    const std::unique_ptr<EODWF> M(eo(c.m, c.n5, Veltra::AnisoParam_t(), c.wm));
    const ReferenceCoefficients r(c.wm, c.m, c.n5);
    const Fields psi = randomFields(c.n5, 91), start = randomFields(c.n5, 92);
    for (Veltra::PlusMinus isign : {PLUS, MINUS})
      for (int cb = 0; cb < 2; ++cb) {
        Fields x = start, xr = start, y = start, yr = start;
        M->applyDiag(x, psi, isign, cb);
        referenceDiag(xr, psi, isign, r, cb);
        M->applyDiagInv(y, psi, isign, cb);
        referenceDiagInv(yr, psi, isign, r, cb);
        EXPECT_TRUE(sameSites(x, xr, ZAM::all)) << "diag N5 " << c.n5 << " cb " << cb;
        EXPECT_TRUE(sameSites(y, yr, ZAM::all)) << "inverse N5 " << c.n5 << " cb " << cb;
      }
  }
}

TEST_F(DWFOperators, FusedSchurComplementGivesTheBitsOfTheBlocks) {
  for (const PassCase& c : kCases) {
    const std::unique_ptr<EODWF> M(eo(c.m, c.n5, Veltra::AnisoParam_t(), c.wm));
    const ReferenceCoefficients r(c.wm, c.m, c.n5);
    const Veltra::VEKWilsonDslashArray D(state, c.n5);
    const Fields psi = randomFields(c.n5, 93), start = randomFields(c.n5, 94);
    for (Veltra::PlusMinus isign : {PLUS, MINUS}) {
      Fields fused = start, blocks = start, reference = start;
      (*M)(fused, psi, isign);
      Veltra::linop_detail::schurComplement(*M, blocks, psi, isign);
      referenceSchur(D, r, reference, psi, isign);
      EXPECT_TRUE(sameSites(fused, blocks, ZAM::rb[1])) << "N5 " << c.n5;
      EXPECT_TRUE(sameSites(fused, reference, ZAM::rb[1])) << "N5 " << c.n5;
      EXPECT_TRUE(sameSites(fused, start, ZAM::rb[0])) << "N5 " << c.n5;  // even sites kept
    }
  }
}

}  // namespace
