// The unpreconditioned NEF operator UnprecNEFDWLinOpArray (and the
// overlap-domain-wall one, NEF at b5 = c5 = 1) on a 4^3 x 8 lattice on 1,
// 2 and 4 processes:
//  - PLUS is the operator written slice by slice from the four-dimensional
//    Wilson operator (nef_operators_test_util.h), for per-slice
//    coefficients and a table of masses and N5;
//  - MINUS is the adjoint of PLUS for coefficients that vary by slice;
//  - at b5 = 1, c5 = 0 operator and force are those of the Shamir
//    operator UnprecDWLinOpArray;
//  - its force matches a finite difference of chi^dag M psi.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "nef_operators_test_util.h"

using namespace dwftest;
using Veltra::MINUS;
using Veltra::PLUS;

namespace {

TEST_F(NEFOperators, UnprecIsTheOperatorBuiltFromTheWilsonOperator) {
  const Veltra::UnprecWilsonLinOp Dw(state, real(-kOverMass));
  const struct {
    double m;
    int n5;
  } cases[] = {{0.1, 4}, {0.0, 2}, {-1.0, 3}, {0.6, 8}};
  for (const auto& c : cases) {
    const Fields psi = randomFields(c.n5, 81);
    Fields x, y;
    (*std::unique_ptr<UNNEF>(unnef(c.m, variedB5(c.n5), variedC5(c.n5))))(x, psi, PLUS);
    EXPECT_LE(relDiff(x, referenceNEF(Dw, variedB5(c.n5), variedC5(c.n5), c.m, psi)), 1e-14)
        << "NEF m " << c.m << " N5 " << c.n5;
    (*std::unique_ptr<UNOVDW>(unovdw(c.m, c.n5)))(y, psi, PLUS);
    EXPECT_LE(relDiff(y, referenceNEF(Dw, Coeffs(c.n5, 1.0), Coeffs(c.n5, 1.0), c.m, psi)),
              1e-14)
        << "overlap DWF m " << c.m << " N5 " << c.n5;
  }
}

TEST_F(NEFOperators, UnprecMinusIsTheAdjointOfPlus) {
  for (double m : {0.0, 0.3, -1.0})
    for (int n5 : {2, 5}) {
      const std::unique_ptr<UNNEF> M(unnef(m, variedB5(n5), variedC5(n5)));
      expectAdjoint(*M, randomFields(n5, 51), randomFields(n5, 52),
                    "m " + std::to_string(m) + " N5 " + std::to_string(n5));
    }
}

TEST_F(NEFOperators, UnprecUnitB5AndZeroC5GiveTheShamirOperator) {
  const std::unique_ptr<UNNEF> N(unnef(0.2, Coeffs(kN5, 1.0), Coeffs(kN5, 0.0)));
  const std::unique_ptr<UNDWF> S(un(0.2));
  for (Veltra::PlusMinus isign : {PLUS, MINUS}) {
    Fields x, y;
    (*N)(x, a, isign);
    (*S)(y, a, isign);
    EXPECT_LE(relDiff(x, y), 1e-14) << isign;
    Gauge fn, fs;
    N->deriv(fn, a, b, isign);
    S->deriv(fs, a, b, isign);
    for (int mu = 0; mu < ZAM::Nd; ++mu) {
      const double d = gaugetest::toDouble(ZAM::norm2(fn[mu] - fs[mu]));
      EXPECT_LE(d, 1e-26 * gaugetest::toDouble(ZAM::norm2(fs[mu]))) << isign << " mu " << mu;
    }
  }
}

TEST_F(NEFOperators, UnprecForceMatchesAFiniteDifference) {
  expectArrayForce(
      antiperiodicCreator(), u,
      [&](State s) -> DiffArrayOp* {
        return new UNNEF(s, real(kOverMass), reals(variedB5(kN5)), reals(variedC5(kN5)),
                         real(0.15), kN5);
      },
      a, b, "unpreconditioned NEF");
}

}  // namespace
