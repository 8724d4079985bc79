// The even-odd NEF operator with constant coefficients
// EvenOddPrecNEFDWLinOpArray, and the per-slice one with constant arrays,
// at b5 = 1, c5 = 0, against the Shamir operator EvenOddPrecDWLinOpArray,
// on a 4^3 x 8 lattice on 1, 2 and 4 processes: every block (both signs,
// both checkerboards), the Schur complement and the full operator agree
// to rounding, for a table of N5, masses and heights.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "nef_operators_test_util.h"

using namespace dwftest;
using Veltra::MINUS;
using Veltra::PLUS;
using ZAM::rb;

namespace {

struct ShamirCase {
  int n5;
  double m, wm;
};

TEST_F(NEFOperators, UnitB5AndZeroC5GiveTheShamirOperator) {
  const std::vector<ShamirCase> cases = {{4, 0.1, 1.8}, {2, 0.0, 1.8}, {5, -1.0, 1.2},
                                         {8, 0.05, 1.8}};
  for (const ShamirCase& c : cases) {
    const std::unique_ptr<EODWF> S(eo(c.m, c.n5, Veltra::AnisoParam_t(), c.wm));
    std::vector<std::unique_ptr<EONEFLIKE>> ops;
    ops.emplace_back(eonef(c.m, 1.0, 0.0, c.n5, c.wm));
    ops.emplace_back(gen(c.m, Coeffs(c.n5, 1.0), Coeffs(c.n5, 0.0), c.wm));
    const Fields psi = randomFields(c.n5, 71);
    for (std::size_t k = 0; k < ops.size(); ++k) {
      const EONEFLIKE& N = *ops[k];
      const std::string what = "operator " + std::to_string(k) + " N5 " +
                               std::to_string(c.n5) + " m " + std::to_string(c.m);
      for (Veltra::PlusMinus isign : {PLUS, MINUS}) {
        for (int cb = 0; cb < 2; ++cb) {
          const Fields start = randomFields(c.n5, 72);
          Fields x = start, y = start;
          N.applyDiag(x, psi, isign, cb);
          S->applyDiag(y, psi, isign, cb);
          EXPECT_LE(relDiff(x, y), 1e-14) << what << " diag cb " << cb;
          N.applyDiagInv(x, psi, isign, cb);
          S->applyDiagInv(y, psi, isign, cb);
          EXPECT_LE(relDiff(x, y), 1e-14) << what << " inverse cb " << cb;
          N.applyOffDiag(x, psi, isign, cb);
          S->applyOffDiag(y, psi, isign, cb);
          EXPECT_LE(relDiff(x, y), 1e-14) << what << " hopping cb " << cb;
        }
        Fields x, y;
        N(x, psi, isign);
        (*S)(y, psi, isign);
        EXPECT_LE(relDiff(x, y, rb[1]), 1e-14) << what << " Schur";
        N.unprecLinOp(x, psi, isign);
        S->unprecLinOp(y, psi, isign);
        EXPECT_LE(relDiff(x, y), 1e-14) << what << " full";
      }
    }
  }
}

}  // namespace
