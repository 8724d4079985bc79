// The unpreconditioned Shamir domain-wall operator UnprecDWLinOpArray on a
// 4^3 x 8 lattice, on 1, 2 and 4 processes:
//  - MINUS is the adjoint of PLUS, for a table of masses, N5 and
//    anisotropy;
//  - at m_q = -1 the fifth dimension is periodic: the operator commutes
//    with the cyclic shift of the slices; at m_q = 0 the boundary slices
//    decouple;
//  - its force matches a finite difference of chi^dag M psi.
#include <gtest/gtest.h>

#include <vector>

#include "dwf_operators_test_util.h"

using namespace dwftest;
using Veltra::MINUS;
using Veltra::PLUS;

namespace {

TEST_F(DWFOperators, UnprecMinusIsTheAdjointOfPlus) {
  const std::vector<Case> cases = {{0.1, 4, false}, {0.0, 2, false}, {-1.0, 3, false},
                                   {0.5, 6, true}};
  for (const Case& c : cases) {
    const std::unique_ptr<UNDWF> M(un(c.m, c.n5, c.aniso()));
    EXPECT_EQ(M->size(), c.n5);
    expectAdjoint(*M, randomFields(c.n5, 51), randomFields(c.n5, 52),
                  "m " + std::to_string(c.m) + " N5 " + std::to_string(c.n5));
  }
}

// s -> s + 1 modulo N5.
Fields shifted(const Fields& f) {
  Fields g(f.size());
  for (int s = 0; s < f.size(); ++s) g[(s + 1) % f.size()] = f[s];
  return g;
}

TEST_F(DWFOperators, PeriodicAndDecoupledFifthDimension) {
  const std::unique_ptr<UNDWF> periodic(un(-1.0));
  for (Veltra::PlusMinus isign : {PLUS, MINUS}) {
    Fields Ma, Msa;
    (*periodic)(Ma, a, isign);
    (*periodic)(Msa, shifted(a), isign);
    EXPECT_LE(relDiff(Msa, shifted(Ma)), 1e-15);
  }
  // Only the last slice set: with m_q = 0 nothing reaches slice 0, with
  // m_q != 0 the mass term does.
  Fields last = zeros(kN5);
  last[kN5 - 1] = a[kN5 - 1];
  for (double m : {0.0, 0.3}) {
    Fields chi;
    (*std::unique_ptr<UNDWF>(un(m)))(chi, last, PLUS);
    if (m == 0.0)
      EXPECT_EQ(linoptest::maxAbs(chi[0]), 0.0);
    else
      EXPECT_GT(linoptest::maxAbs(chi[0]), 0.1);
  }
}

TEST_F(DWFOperators, UnprecForceMatchesAFiniteDifference) {
  for (const Veltra::AnisoParam_t& r : {Veltra::AnisoParam_t(), aniso(3, 2.0, 0.7)})
    expectArrayForce(
        antiperiodicCreator(), u,
        [&](State s) -> DiffArrayOp* { return new UNDWF(s, real(kOverMass), real(0.15), kN5, r); },
        a, b, "unpreconditioned");
}

}  // namespace
