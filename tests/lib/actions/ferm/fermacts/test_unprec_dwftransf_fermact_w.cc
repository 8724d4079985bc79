// The DWF-transfer action on a 4^3 x 8 lattice, on 1, 2 and 4 processes:
// its operator (b5 + c5) Dw Den^-1 and its hermitian form, PLUS and MINUS
// adjoint, M^dag M, a zero field.
#include <gtest/gtest.h>

#include "actions/ferm/fermacts/unprec_dwftransf_fermact_w.h"
#include "actions/ferm/linop/unprec_wilson_linop_w.h"
#include "actions/ferm/invert/syssolver_cg.h"
#include "wilson_fermacts_test_util.h"

namespace {

using namespace wilsonfermacttest;

// The DWF-transfer action, made directly (its key comes with the
// five-dimensional actions): its operator is (b5 + c5) Dw Den^-1, its
// hermitian form that operator itself.
TEST_F(Actions, DwfTransferAction) {
  auto xml = statestest::xmlOf(
      "<FermionAction><FermAct>UNPRECONDITIONED_DWFTRANSF</FermAct><Mass>0.1</Mass>"
      "<b5>1.5</b5><c5>1.5</c5><RsdCG>1e-12</RsdCG><MaxCG>200</MaxCG>" +
      kBoundary + "</FermionAction>");
  Veltra::Handle<Veltra::WilsonTypeFermAction> S(
      Veltra::UnprecDWFTransfFermActEnv::createFermAct4D(*xml, "/FermionAction"));
  const State s = stateOf(*S, hot);
  std::string out;
  Veltra::Handle<const LinOp> M, H;
  out = statestest::coutOf([&] {
    M = Veltra::Handle<const LinOp>(S->linOp(s));
    H = Veltra::Handle<const LinOp>(S->hermitianLinOp(s));
  });
  EXPECT_NE(dynamic_cast<const Veltra::UnprecDWFTransfLinOp*>(&*H), nullptr);
  if (statestest::primary()) {
    EXPECT_EQ(out.find("Creating UnprecDWFTransfLinOp with  b5=1.5 c5=1.5 Mass=0.1 RsdCG=1e-12\n"),
              0u)
        << out;
  }
  // c5 = b5: Den = 2, one inner iteration, M psi = (b5 + c5) Dw psi / 2.
  const LatticeFermion psi = randomFermion(41);
  LatticeFermion chi, dw;
  out = statestest::coutOf([&] { (*M)(chi, psi, PLUS); });
  Veltra::UnprecWilsonLinOp Dw(s, real(0.1));
  Dw(dw, psi, PLUS);
  dw *= ZAM::Real(1.5);
  EXPECT_LE(linoptest::maxDiff(chi, dw), 1e-11);
  if (statestest::primary()) {
    EXPECT_NE(out.find("UnprecDWFTransfLinOp: ncount= 1\n"), std::string::npos) << out;
  }
  // b5 != c5: MINUS is the adjoint of PLUS, and the M^dag M operator is
  // MINUS after PLUS.
  Veltra::SysSolverCGParams innerCG;
  innerCG.RsdCG = 1e-13;
  innerCG.MaxCG = 500;
  statestest::coutOf([&] {
    Veltra::UnprecDWFTransfLinOp T(s, real(0.1), real(1.4), real(0.6), innerCG);
    Veltra::UnprecDWFTransfMdagMLinOp TT(s, real(0.1), real(1.4), real(0.6), innerCG);
    const LatticeFermion phi = randomFermion(42);
    LatticeFermion tp, tm, t2, mm;
    T(tp, psi, PLUS);
    T(tm, phi, MINUS);
    const Cd lhs = inner(phi, tp), rhs = std::conj(inner(psi, tm));
    EXPECT_LE(std::abs(lhs - rhs), 1e-9 * std::abs(lhs));
    T(t2, tp, MINUS);
    TT(mm, psi, PLUS);
    EXPECT_LE(linoptest::maxDiff(mm, t2), 1e-9 * linoptest::maxAbs(mm));
  });
  // A zero field: zero, no inner iteration.
  LatticeFermion z = ZAM::zero, zc;
  out = statestest::coutOf([&] { (*M)(zc, z, PLUS); });
  EXPECT_EQ(linoptest::maxAbs(zc), 0.0);
  if (statestest::primary()) {
    EXPECT_NE(out.find("UnprecDWFTransfLinOp: ncount= 0\n"), std::string::npos) << out;
  }
}

}  // namespace
