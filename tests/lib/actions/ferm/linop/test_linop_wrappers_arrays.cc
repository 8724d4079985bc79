// The wrappers of array operators on the unpreconditioned and even-odd
// Shamir domain-wall operators, on a 4^3 x 8 lattice on 1, 2 and 4
// processes:
//  - gamma5 R M is hermitian for the domain-wall operator M (R the
//    reflection of the fifth dimension), and lg5RHermArray applies it;
//  - MdagMLinOpArray and DiffMdagMLinOpArray give M^dag M psi for both
//    signs, and the latter's force matches a finite difference of
//    chi^dag M^dag M psi, the same for both signs;
//  - lopsclArray scales on A's subset and leaves the other sites as A left
//    them.
#include <gtest/gtest.h>

#include "actions/ferm/linop/linop_wrappers.h"
#include "dwf_operators_test_util.h"

using namespace dwftest;
using Veltra::MINUS;
using Veltra::PLUS;
using ZAM::LatticeFermion;

namespace {

typedef Veltra::DiffMdagMLinOpArray<LatticeFermion, Veltra::LinkFields, Veltra::LinkFields>
    DiffMdagM;
typedef Veltra::Handle<const DiffArrayOp> DiffHandle;

TEST_F(DWFOperators, Gamma5ReflectionTimesTheOperatorIsHermitian) {
  for (double m : {0.0, 0.3}) {
    const Veltra::lg5RHermArray<LatticeFermion> H(ArrayHandle(un(m)));
    Fields Hb, Ha;
    H(Hb, b, PLUS);
    H(Ha, a, MINUS);
    const Cd lhs = inner(a, Hb), rhs = std::conj(inner(b, Ha));
    EXPECT_LE(relDist(lhs, rhs), 1e-13) << m;
    EXPECT_GT(std::abs(lhs), 1.0);
    EXPECT_EQ(H.size(), kN5);
    EXPECT_EQ(H.nFlops(), 0UL);
  }
}

TEST_F(DWFOperators, MdagMWrappers) {
  const ArrayHandle M(un(0.2));
  Fields Mb, MdMb;
  (*M)(Mb, b, PLUS);
  (*M)(MdMb, Mb, MINUS);
  const Veltra::MdagMLinOpArray<LatticeFermion> plain(M);
  const DiffMdagM diff(DiffHandle(un(0.2)));
  for (Veltra::PlusMinus isign : {PLUS, MINUS}) {
    Fields x, y;
    plain(x, b, isign);
    diff(y, b, isign);
    EXPECT_TRUE(sameSites(x, MdMb, ZAM::all));
    EXPECT_TRUE(sameSites(y, MdMb, ZAM::all));
  }
  Gauge fp, fm;
  diff.deriv(fp, a, b, PLUS);
  diff.deriv(fm, a, b, MINUS);
  EXPECT_EQ(statestest::maxDiff(fp, fm), 0.0);
  expectArrayForce(
      antiperiodicCreator(), u,
      [&](State s) -> DiffArrayOp* {
        return new DiffMdagM(DiffHandle(new UNDWF(s, real(kOverMass), real(0.2), kN5,
                                                  Veltra::AnisoParam_t())));
      },
      a, b, "M^dag M");
}

TEST_F(DWFOperators, ScaledOperatorKeepsTheOtherSites) {
  const ArrayHandle S(eo(0.2));  // defined on the odd sites
  const Veltra::lopsclArray<LatticeFermion, ZAM::Real> neg(S, real(-1.0));
  Fields x = zeros(kN5), y = zeros(kN5);
  (*S)(x, b, PLUS);
  neg(y, b, PLUS);
  EXPECT_TRUE(sameSites(y, x, ZAM::rb[0]));
  for (int s = 0; s < kN5; ++s) x[s][ZAM::rb[1]] = real(-1.0) * x[s];
  EXPECT_TRUE(sameSites(y, x, ZAM::rb[1]));
  EXPECT_EQ(neg.subset().start(), ZAM::rb[1].start());
}

}  // namespace
