// The even-odd NEF operator with per-slice coefficients
// EvenOddPrecGenNEFDWLinOpArray, beside the other even-odd NEF-type
// operators on the same body, on a 4^3 x 8 lattice on 1, 2 and 4
// processes:
//  - the exact diagonal inverse undoes the diagonal block in either order
//    to 1e-13, for coefficients that vary from slice to slice, both signs,
//    both checkerboards and a table of N5, masses and heights, and touches
//    only its checkerboard;
//  - every block's MINUS form is the adjoint of its PLUS form;
//  - the fused Schur complement is the base's composition of the blocks,
//    with B A^-1 folded into one pass and chained;
//  - with constant arrays it is the constant-coefficient operator;
//  - the Schur-complement force and the force of the full operator match a
//    finite difference of chi^dag M psi; the diagonal block forces are 0.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "nef_operators_test_util.h"

using namespace dwftest;
using Veltra::MINUS;
using Veltra::PLUS;
using ZAM::rb;

namespace {

struct InverseCase {
  int n5;
  double m, wm;
};

TEST_F(NEFOperators, DiagonalInverseTimesDiagonalIsOne) {
  const std::vector<InverseCase> cases = {{2, 0.1, 1.8}, {3, 0.0, 1.8}, {4, -1.0, 1.8},
                                          {8, 0.05, 1.8}, {5, 0.7, 1.2}, {6, 0.3, 7.5}};
  for (const InverseCase& c : cases) {
    std::vector<std::unique_ptr<EONEFLIKE>> ops;
    ops.emplace_back(gen(c.m, variedB5(c.n5), variedC5(c.n5), c.wm));
    ops.emplace_back(eonef(c.m, 1.4, 0.35, c.n5, c.wm));
    ops.emplace_back(eoovdw(c.m, c.n5, c.wm));
    for (std::size_t k = 0; k < ops.size(); ++k)
      expectExactDiagonalInverse(*ops[k], c.n5,
                                 "operator " + std::to_string(k) + " N5 " +
                                     std::to_string(c.n5) + " m " + std::to_string(c.m));
  }
}

TEST_F(NEFOperators, MinusBlocksAreTheAdjointsOfThePlusBlocks) {
  for (double m : {0.0, 0.2}) {
    expectBlockAdjoints(*std::unique_ptr<EOGEN>(gen(m, variedB5(kN5), variedC5(kN5))), a, b,
                        "general NEF m " + std::to_string(m));
    expectBlockAdjoints(*std::unique_ptr<EONEF>(eonef(m, 1.4, 0.35)), a, b,
                        "constant NEF m " + std::to_string(m));
    expectBlockAdjoints(*std::unique_ptr<EOOVDW>(eoovdw(m)), a, b,
                        "overlap DWF m " + std::to_string(m));
  }
}

// The fused Schur complement takes B A^-1 (A^-T B^T) as one pass where
// the neighbour coefficients of B are small multiples of those of A (the
// constant and overlap operators here), as two chained ones otherwise
// (the per-slice coefficients with c5 near 1 / (4 - WilsonMass), and a
// block A without neighbours at c5 = 1 / (4 - WilsonMass)).
TEST_F(NEFOperators, FusedSchurComplementIsTheOneOfTheBlocks) {
  std::vector<std::unique_ptr<EONEFLIKE>> ops;
  ops.emplace_back(gen(0.1, variedB5(kN5), variedC5(kN5)));
  ops.emplace_back(gen(-1.0, variedB5(2), variedC5(2)));
  ops.emplace_back(eonef(0.0, 1.4, 0.35, 5));
  ops.emplace_back(eonef(0.1, 1.4, 0.5, 4, 2.0));
  ops.emplace_back(eoovdw(0.05));
  for (std::size_t k = 0; k < ops.size(); ++k) {
    const int n5 = ops[k]->size();
    const Fields psi = randomFields(n5, 93), start = randomFields(n5, 94);
    for (Veltra::PlusMinus isign : {PLUS, MINUS}) {
      Fields fused = start, blocks = start;
      (*ops[k])(fused, psi, isign);
      Veltra::linop_detail::schurComplement(*ops[k], blocks, psi, isign);
      EXPECT_LE(relDiff(fused, blocks, rb[1]), 1e-14) << "operator " << k << " isign " << isign;
      EXPECT_TRUE(sameSites(fused, start, rb[0])) << "operator " << k;  // even sites kept
    }
  }
}

TEST_F(NEFOperators, ConstantArraysGiveTheConstantCoefficientOperator) {
  const std::unique_ptr<EOGEN> G(gen(0.15, Coeffs(kN5, 1.4), Coeffs(kN5, 0.35)));
  const std::unique_ptr<EONEF> C(eonef(0.15, 1.4, 0.35));
  for (Veltra::PlusMinus isign : {PLUS, MINUS}) {
    Fields x, y, u, v;
    (*G)(x, a, isign);
    (*C)(y, a, isign);
    G->unprecLinOp(u, a, isign);
    C->unprecLinOp(v, a, isign);
    EXPECT_LE(relDiff(x, y, rb[1]), 1e-14) << isign;
    EXPECT_LE(relDiff(u, v), 1e-14) << isign;
  }
}

TEST_F(NEFOperators, GeneralForcesMatchFiniteDifferences) {
  for (double m : {0.15, 0.0})
    expectEvenOddForces(
        antiperiodicCreator(), u,
        [&](State s) -> DiffArrayOp* {
          return new EOGEN(s, real(kOverMass), real(m), reals(variedB5(kN5)),
                           reals(variedC5(kN5)), kN5);
        },
        a, b, "m " + std::to_string(m));
}

}  // namespace
