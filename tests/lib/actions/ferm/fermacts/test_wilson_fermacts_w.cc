// The Wilson actions on a 4^3 x 8 lattice, on 1, 2 and 4 processes: a
// propagator on unit links equals the free propagator worked out in
// momentum space; the even-odd and unpreconditioned actions give the same
// propagator on a random field, every column's true residual meeting
// RsdCG; the solver builders, qprop adaptors, lMdagM and the hermitian
// forms.
#include <gtest/gtest.h>

#include "actions/ferm/fermacts/wilson_fermacts_w.h"
#include "actions/ferm/invert/syssolver_cg.h"
#include "util/ferm/transf.h"
#include "wilson_fermacts_test_util.h"

namespace {

using namespace wilsonfermacttest;

TEST_F(Actions, FreePropagatorEqualsMomentumSpace) {
  const double mass = 0.1;
  const LatticePropagator src = pointSource();
  const LatticePropagator ref = freePropagatorField(mass);
  for (const std::string key : {"WILSON", "UNPRECONDITIONED_WILSON"}) {
    auto S = action("<FermAct>" + key + "</FermAct><Mass>0.1</Mass>" + kBoundary);
    ZAM::XMLBufferWriter w;
    int ncg = 0;
    const LatticePropagator q =
        propagator(*S, unit, src, 1e-12, w, Veltra::QUARK_SPIN_TYPE_FULL, &ncg);
    EXPECT_LE(fermacttest::maxDiff(q, ref), 1e-10) << key;
    const auto recs = qpropRecords(w);
    ASSERT_EQ(recs.size(), 12u);
    int total = 0;
    for (int k = 0; k < 12; ++k) {
      EXPECT_EQ(recs[k].color, k / 4);
      EXPECT_EQ(recs[k].spin, k % 4);
      EXPECT_LE(recs[k].resid, 1e-12) << key << " column " << k;
      EXPECT_GT(recs[k].n_count, 0);
      total += recs[k].n_count;
    }
    EXPECT_EQ(ncg, total);
  }
}

// The true residual of every column meets RsdCG on a random field, and
// the two actions agree.
TEST_F(Actions, EvenOddAndUnpreconditionedGiveOnePropagator) {
  const LatticePropagator src = pointSource();
  LatticePropagator q[2];
  const char* keys[2] = {"WILSON", "UNPRECONDITIONED_WILSON"};
  for (int k = 0; k < 2; ++k) {
    auto S = action(std::string("<FermAct>") + keys[k] + "</FermAct><Kappa>0.115</Kappa>" +
                    kBoundary);
    ZAM::XMLBufferWriter w;
    q[k] = propagator(*S, hot, src, 1e-9, w);
    // The true residual of each column, recomputed with the operator.
    auto un = action4D("<FermAct>UNPRECONDITIONED_WILSON</FermAct><Kappa>0.115</Kappa>" +
                       kBoundary);
    Veltra::Handle<const LinOp> M(un->linOp(stateOf(*un, hot)));
    for (int c = 0; c < 3; ++c)
      for (int s = 0; s < 4; ++s) {
        LatticeFermion psi, chi;
        Veltra::PropToFerm(q[k], psi, c, s);
        Veltra::PropToFerm(src, chi, c, s);
        EXPECT_LE(relResidual(*M, psi, chi), 1e-9) << keys[k] << " " << c << " " << s;
      }
    for (const Qprop& r : qpropRecords(w)) EXPECT_LE(r.resid, 1e-9) << keys[k];
  }
  EXPECT_LE(fermacttest::maxDiff(q[0], q[1]), 1e-8);
}

TEST_F(Actions, SolverBuildersAndAdaptors) {
  const Veltra::GroupXML_t inv = invertParam(cgGroup(1e-10, 500));
  auto eo = action4D("<FermAct>WILSON</FermAct><Mass>0.2</Mass>" + kBoundary);
  auto un = action4D("<FermAct>UNPRECONDITIONED_WILSON</FermAct><Mass>0.2</Mass>" + kBoundary);
  const State s = stateOf(*eo, hot);
  typedef Veltra::Handle<Veltra::SystemSolver<LatticeFermion>> Solver;
  Solver lin(eo->invLinOp(s, inv)), mdm(eo->invMdagM(s, inv)), qp(eo->qprop(s, inv)),
      uqp(un->qprop(s, inv));
  EXPECT_NE(dynamic_cast<Veltra::LinOpSysSolverCG*>(&*lin), nullptr);
  EXPECT_NE(dynamic_cast<Veltra::MdagMSysSolverCG*>(&*mdm), nullptr);
  typedef Veltra::PrecFermActQprop<LatticeFermion, Veltra::LinkFields, Veltra::LinkFields> Prec;
  EXPECT_NE(dynamic_cast<Prec*>(&*qp), nullptr);
  EXPECT_NE(dynamic_cast<Veltra::FermActQprop<LatticeFermion>*>(&*uqp), nullptr);
  EXPECT_EQ(&qp->subset(), &ZAM::all);
  EXPECT_EQ(&lin->subset(), &ZAM::rb[1]);
  Veltra::Handle<Veltra::MdagMMultiSystemSolver<LatticeFermion>> multi(
      un->mInvMdagM(s, invertParam("<invType>CG_INVERTER</invType><RsdCG>1e-9</RsdCG>"
                                   "<MaxCG>500</MaxCG>")));
  EXPECT_NE(dynamic_cast<Veltra::MdagMMultiSysSolverCG*>(&*multi), nullptr);

  // The even-odd adaptor: the even sites of the start do not matter, the
  // residual is that of the full system.
  const LatticeFermion chi = randomFermion(31);
  LatticeFermion psi1 = randomFermion(32), psi2 = psi1;
  psi1[ZAM::rb[1]] = ZAM::zero;
  psi2[ZAM::rb[1]] = ZAM::zero;
  psi2[ZAM::rb[0]] = randomFermion(33);
  const auto r1 = (*qp)(psi1, chi);
  const auto r2 = (*qp)(psi2, chi);
  EXPECT_EQ(linoptest::maxDiff(psi1, psi2), 0.0);
  EXPECT_EQ(r1.n_count, r2.n_count);
  Veltra::Handle<const LinOp> M(un->linOp(s));
  EXPECT_NEAR(gaugetest::toDouble(r1.resid), relResidual(*M, psi1, chi) * norm(chi), 1e-12);
  EXPECT_LE(relResidual(*M, psi1, chi), 1e-10);

  // lMdagM: a fresh operator each call, M^dag M of linOp.
  Veltra::Handle<const LinOp> a(un->lMdagM(s)), b(un->lMdagM(s));
  EXPECT_NE(&*a, &*b);
  LatticeFermion x, y, t;
  (*a)(x, chi, MINUS);
  (*M)(t, chi, PLUS);
  (*M)(y, t, MINUS);
  EXPECT_LE(linoptest::maxDiff(x, y), 1e-13);
  // The hermitian forms: gamma5 M with M taken with PLUS for either sign.
  for (auto act : {eo, un}) {
    Veltra::Handle<const LinOp> H(act->hermitianLinOp(s)), A(act->linOp(s));
    LatticeFermion hp, hm, m;
    (*H)(hp, chi, PLUS);
    (*H)(hm, chi, MINUS);
    (*A)(m, chi, PLUS);
    const LatticeFermion g5m = ZAM::GammaConst<4, 15>() * m;
    EXPECT_LE(linoptest::maxDiff(hp, g5m, A->subset()), 1e-14);
    EXPECT_LE(linoptest::maxDiff(hm, g5m, A->subset()), 1e-14);
  }
  // An unknown solver key: the listing, after the operator was made.
  EXPECT_THROW(eo->invLinOp(s, invertParam("<invType>NONE</invType>")), std::string);
}

}  // namespace
