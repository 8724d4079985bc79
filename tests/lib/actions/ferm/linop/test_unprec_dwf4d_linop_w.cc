// The four-dimensional effective operators of the domain-wall actions,
// UnprecDWF4DLinOp over the unpreconditioned operators and
// UnprecPPDWF4DLinOp over the even-odd ones, on a 4^3 x 8 lattice, on 1, 2
// and 4 processes:
//  - MINUS is the adjoint of PLUS to the solver's tolerance;
//  - at m_q = 1 the operator is PV^-1 PV: the identity;
//  - the two forms give the same operator.
#include <gtest/gtest.h>

#include "actions/ferm/linop/unprec_ppdwf4d_linop_w.h"
#include "dwf_operators_test_util.h"

using namespace dwftest;
using Veltra::MINUS;
using Veltra::PLUS;
using ZAM::LatticeFermion;

namespace {

typedef Veltra::LinearOperator<LatticeFermion> LinOp;
typedef Veltra::EvenOddPrecLinearOperatorArray<LatticeFermion, Veltra::LinkFields,
                                               Veltra::LinkFields>
    EOOp;
typedef Veltra::UnprecPPDWF4DLinOp<LatticeFermion, Veltra::LinkFields, Veltra::LinkFields> PP4D;

class EffectiveOperators : public DWFOperators {
 protected:
  Veltra::SysSolverCGParams cg(double rsd) const {
    Veltra::SysSolverCGParams p;
    p.RsdCG = rsd;
    p.MaxCG = 2000;
    return p;
  }
  LinOp* unprec4d(double m, double rsd = 1e-12) const {
    return new Veltra::UnprecDWF4DLinOp<LatticeFermion>(ArrayHandle(un(m)), ArrayHandle(un(1.0)),
                                                        cg(rsd));
  }
  LinOp* eo4d(double m, double rsd = 1e-12) const {
    return new PP4D(Veltra::Handle<const EOOp>(eo(m)), Veltra::Handle<const EOOp>(eo(1.0)),
                    cg(rsd));
  }
  // The text the solver prints stays off the test's output.
  static LatticeFermion applied(const LinOp& D, const LatticeFermion& psi,
                                Veltra::PlusMinus isign) {
    LatticeFermion chi;
    statestest::coutOf([&] { D(chi, psi, isign); });
    return chi;
  }
  LatticeFermion phi = randomFermion(81), psi = randomFermion(82);
};

TEST_F(EffectiveOperators, MinusIsTheAdjointOfPlus) {
  for (bool evenOdd : {false, true}) {
    const std::unique_ptr<LinOp> D(evenOdd ? eo4d(0.1) : unprec4d(0.1));
    const Cd lhs = linoptest::inner(phi, applied(*D, psi, PLUS));
    const Cd rhs = std::conj(linoptest::inner(psi, applied(*D, phi, MINUS)));
    EXPECT_LE(relDist(lhs, rhs), 1e-9) << "even-odd " << evenOdd;
    EXPECT_GT(std::abs(lhs), 1.0);
  }
}

TEST_F(EffectiveOperators, PauliVillarsMassGivesTheIdentity) {
  for (bool evenOdd : {false, true}) {
    const std::unique_ptr<LinOp> D(evenOdd ? eo4d(1.0) : unprec4d(1.0));
    for (Veltra::PlusMinus isign : {PLUS, MINUS})
      EXPECT_LE(linoptest::maxDiff(applied(*D, psi, isign), psi) / linoptest::maxAbs(psi), 1e-9)
          << "even-odd " << evenOdd << " isign " << isign;
  }
}

TEST_F(EffectiveOperators, BothFormsGiveTheSameOperator) {
  const std::unique_ptr<LinOp> U(unprec4d(0.05)), E(eo4d(0.05));
  for (Veltra::PlusMinus isign : {PLUS, MINUS}) {
    const LatticeFermion x = applied(*U, psi, isign), y = applied(*E, psi, isign);
    EXPECT_LE(linoptest::maxDiff(x, y) / linoptest::maxAbs(x), 1e-9) << isign;
    EXPECT_GT(linoptest::maxDiff(x, psi), 0.01);
  }
}

}  // namespace
