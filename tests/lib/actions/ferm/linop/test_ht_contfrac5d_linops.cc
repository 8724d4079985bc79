// The HT continued-fraction operators, EvenOddPrecHtContFrac5DLinOpArray and
// UnprecHTContFrac5DLinOpArray, on a 4^3 x 8 lattice with random links on
// 1, 2 and 4 processes, for a table of slice counts, masses, kernel
// parameters and weights (a zero last weight among them): the even-odd
// blocks are adjoint pairs and the diagonal inverse is exact; the fused
// Schur complement equals the one made from the blocks and MINUS is its
// adjoint; the full operator assembled from the even-odd blocks (hopping
// term of the kit) equals the unpreconditioned operator made slice by slice
// from the four-dimensional Wilson operator, for both signs, and MINUS is
// the adjoint of PLUS there too.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actions/ferm/linop/eoprec_ht_contfrac5d_linop_array_w.h"
#include "actions/ferm/linop/unprec_ht_contfrac5d_linop_array_w.h"
#include "dwf_operators_test_util.h"

using namespace dwftest;
using Veltra::MINUS;
using Veltra::PLUS;
using ZAM::rb;

namespace {

typedef Veltra::EvenOddPrecHtContFrac5DLinOpArray EOHT;
typedef Veltra::UnprecHTContFrac5DLinOpArray UNHT;

struct HtCase {
  int n5;
  double m, b5, c5, scale;
  bool lastZero;  // beta[N5-1] = 0 and isLastZeroP
  std::string name() const {
    return "N5 " + std::to_string(n5) + " m " + std::to_string(m) + " b5 " +
           std::to_string(b5) + " c5 " + std::to_string(c5) + (lastZero ? " last 0" : "");
  }
};

const std::vector<HtCase> kCases = {{5, 0.1, 1.5, 0.5, 0.5, false},
                                    {5, -0.3, 1.0, 0.0, 1.0, true},
                                    {3, 0.2, 0.8, 0.8, 0.7, false},
                                    {7, 0.05, 2.0, -0.4, 0.3, false}};

ZAM::multi1d<ZAM::Real> weights(const HtCase& c, double scale = 1) {
  const double v[] = {1.0, 0.9, 1.2, 0.8, 1.1, 0.95, 0.6};
  ZAM::multi1d<ZAM::Real> beta(c.n5);
  for (int s = 0; s < c.n5; ++s) beta[s] = v[s] * scale;
  if (c.lastZero) beta[c.n5 - 1] = 0.0;
  return beta;
}
ZAM::multi1d<ZAM::Real> couplings(const HtCase& c) {
  const double v[] = {0.7, 0.5, 0.65, 0.4, 0.55, 0.45};
  ZAM::multi1d<ZAM::Real> alpha(c.n5 - 1);
  for (int s = 0; s < c.n5 - 1; ++s) alpha[s] = v[s];
  return alpha;
}

class HtOperators : public DWFOperators {
 protected:
  EOHT* eoht(const HtCase& c) const {
    return new EOHT(state, real(c.m), real(kOverMass), c.n5, real(c.scale), couplings(c),
                    weights(c), real(c.b5), real(c.c5), c.lastZero);
  }
  // The same matrix with the scale in the weights.
  UNHT* unht(const HtCase& c) const {
    UNHT* M = nullptr;
    statestest::coutOf([&] {
      M = new UNHT(state, real(kOverMass), real(c.m), c.n5, couplings(c), weights(c, c.scale),
                   real(c.b5), real(c.c5), c.lastZero);
    });
    return M;
  }
};

TEST_F(HtOperators, EvenOddBlocksAndSchurComplement) {
  for (const HtCase& c : kCases) {
    const std::unique_ptr<EOHT> M(eoht(c));
    ASSERT_EQ(M->size(), c.n5);
    const Fields x = randomFields(c.n5, 41), y = randomFields(c.n5, 42);
    expectExactDiagonalInverse(*M, c.n5, c.name());
    expectBlockAdjoints(*M, x, y, c.name());
    expectAdjoint(*M, x, y, c.name() + " Schur");
    for (Veltra::PlusMinus isign : {PLUS, MINUS}) {
      Fields fused, blocks;
      (*M)(fused, y, isign);
      Veltra::linop_detail::schurComplement(*M, blocks, y, isign);
      EXPECT_LE(relDiff(fused, blocks, rb[1]), 1e-13) << c.name() << " isign " << isign;
    }
  }
}

TEST_F(HtOperators, EvenOddFullOperatorIsTheUnpreconditionedOne) {
  for (const HtCase& c : kCases) {
    const std::unique_ptr<EOHT> E(eoht(c));
    const std::unique_ptr<UNHT> U(unht(c));
    ASSERT_EQ(U->size(), c.n5);
    const Fields x = randomFields(c.n5, 43), y = randomFields(c.n5, 44);
    for (Veltra::PlusMinus isign : {PLUS, MINUS}) {
      Fields fromBlocks, whole;
      E->unprecLinOp(fromBlocks, y, isign);
      (*U)(whole, y, isign);
      EXPECT_LE(relDiff(fromBlocks, whole), 1e-13) << c.name() << " isign " << isign;
    }
    expectAdjoint(*U, x, y, c.name() + " unpreconditioned");
  }
}

// The operator is not hermitian unless b5 = c5, where its couplings lose
// their hopping part and MINUS gives what PLUS gives.
TEST_F(HtOperators, HermitianExactlyWhenTheCouplingsHaveNoHopping) {
  for (const HtCase& c : kCases) {
    const std::unique_ptr<UNHT> U(unht(c));
    const Fields y = randomFields(c.n5, 45);
    Fields plus, minus;
    (*U)(plus, y, PLUS);
    (*U)(minus, y, MINUS);
    if (c.b5 == c.c5)
      EXPECT_LE(relDiff(minus, plus), 1e-13) << c.name();
    else
      EXPECT_GT(relDiff(minus, plus), 1e-3) << c.name();
  }
}

}  // namespace
