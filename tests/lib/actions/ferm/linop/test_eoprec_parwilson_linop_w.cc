// The even-odd parity-Wilson operator over both hopping terms, on 1, 2 and
// 4 processes: the inverse diagonal block, also at Mass = -4, and the fused
// Schur complement against the generic one.
#include <gtest/gtest.h>

#include "wilson_linops_test_util.h"

namespace {

using namespace wilsonlinoptest;

// The inverse diagonal block inverts the diagonal block, also at Mass = -4
// where only the H term is left; the fused Schur complement equals the
// generic one; the even sites are not written.
TYPED_TEST(Operators, ParityWilsonBlocks) {
  typedef Veltra::EvenOddPrecLinearOperator<LatticeFermion, Veltra::LinkFields,
                                            Veltra::LinkFields>
      Generic;
  const State s = antiperiodicState(this->u);
  for (double mass : {0.3, -4.0}) {
    typename TestFixture::PEO M(s, real(mass), real(0.7));
    for (Veltra::PlusMinus sign : {PLUS, MINUS}) {
      LatticeFermion x, y = randomFermion(21);
      const LatticeFermion before = y;
      M.evenEvenInvLinOp(x, this->b, sign);
      M.evenEvenLinOp(y, x, sign);
      EXPECT_LE(maxDiff(y, this->b, rb[0]), 1e-14) << "Mass " << mass;
      EXPECT_TRUE(sameSites(y, before, rb[1]));
      LatticeFermion fused = randomFermion(22), generic;
      const LatticeFermion fb = fused;
      M(fused, this->b, sign);
      M.Generic::operator()(generic, this->b, sign);
      EXPECT_LE(maxDiff(fused, generic, rb[1]), 1e-13);
      EXPECT_TRUE(sameSites(fused, fb, rb[0]));
    }
  }
}

}  // namespace
