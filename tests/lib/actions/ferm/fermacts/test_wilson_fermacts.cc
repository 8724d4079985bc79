// The Wilson-type actions and the propagator driver on a 4^3 x 8 lattice,
// on 1, 2 and 4 processes:
//  - every key in both factories, made from XML; the key listing of a miss;
//    the mass rule and the parameter records;
//  - a Wilson propagator on unit links equals the free propagator worked
//    out here in momentum space; the even-odd and unpreconditioned actions
//    give the same propagator on a random field; every column's true
//    residual meets RsdCG; QuarkProp4 with its records, FULL, UPPER and
//    LOWER and their spin relations; the scaling of the source columns;
//  - the solver builders, qprop adaptors, lMdagM and the hermitian forms;
//  - the parity-Wilson, Hamber-Wu and DWF-transfer actions.
#include <gtest/gtest.h>

#include <algorithm>
#include <typeinfo>

#include "actions/ferm/fermacts/clover_fermacts_w.h"
#include "actions/ferm/fermacts/parwilson_fermacts_w.h"
#include "actions/ferm/fermacts/poly_cheb_fermact_w.h"
#include "actions/ferm/fermacts/unprec_dwftransf_fermact_w.h"
#include "actions/ferm/fermacts/unprec_hamberwu_fermact_w.h"
#include "actions/ferm/fermacts/wilson_fermacts_w.h"
#include "actions/ferm/invert/syssolver_cg.h"
#include "fermact_test_util.h"
#include "util/ferm/transf.h"

using namespace fermacttest;
using namespace linoptest;
using namespace solvertest;
using Veltra::MINUS;
using Veltra::PLUS;
using ZAM::LatticeFermion;
using ZAM::LatticePropagator;

namespace {

class Actions : public ::testing::Test, public Lattice {
 protected:
  Actions() { Veltra::WilsonTypeFermActs4DEnv::registerAll(); }
  statestest::Gauge unit = statestest::unitGauge();
  statestest::Gauge hot = statestest::randomGauge(701);
};

const std::string kBoundary = "<boundary>1 1 1 -1</boundary>";

std::vector<std::string> expectedKeys() {
  return {"CLOVER",
          "OVERLAP_PARTIAL_FRACTION_4D",
          "PARWILSON",
          "POLYNOMIAL_CHEBYSHEV",
          "SLIC",
          "UNPRECONDITIONED_CLOVER",
          "UNPRECONDITIONED_HAMBER-WU",
          "UNPRECONDITIONED_PARWILSON",
          "UNPRECONDITIONED_WILSON",
          "WILSON"};
}

TEST_F(Actions, BothFactoriesHoldEveryKey) {
  EXPECT_EQ(Veltra::TheFermionActionFactory::Instance().keys(), expectedKeys());
  EXPECT_EQ(Veltra::TheWilsonTypeFermActFactory::Instance().keys(), expectedKeys());
  EXPECT_TRUE(Veltra::WilsonTypeFermActs4DEnv::registerAll());
  EXPECT_TRUE(Veltra::WilsonTypeFermActsEnv::registerAll());
  EXPECT_TRUE(Veltra::EvenOddPrecWilsonFermActEnv::registerAll());
  struct Case {
    std::string xml;
    const std::type_info& type;
  };
  const std::vector<Case> cases = {
      {"<FermAct>WILSON</FermAct><Mass>0.1</Mass>" + kBoundary,
       typeid(Veltra::EvenOddPrecWilsonFermAct)},
      {"<FermAct>UNPRECONDITIONED_WILSON</FermAct><Kappa>0.12</Kappa>" + kBoundary,
       typeid(Veltra::UnprecWilsonFermAct)},
      {"<FermAct>PARWILSON</FermAct><H>0.5</H><Mass>0.1</Mass>" + kBoundary,
       typeid(Veltra::EvenOddPrecParWilsonFermAct)},
      {"<FermAct>UNPRECONDITIONED_PARWILSON</FermAct><H>0.5</H><Mass>0.1</Mass>" + kBoundary,
       typeid(Veltra::UnprecParWilsonFermAct)},
      {"<FermAct>UNPRECONDITIONED_HAMBER-WU</FermAct><Mass>0.1</Mass><u0>0.9</u0>" + kBoundary,
       typeid(Veltra::UnprecHamberWuFermAct)},
      {"<FermAct>CLOVER</FermAct><Mass>0.1</Mass><clovCoeff>1</clovCoeff>" + kBoundary,
       typeid(Veltra::EvenOddPrecCloverFermAct)},
      {"<FermAct>UNPRECONDITIONED_CLOVER</FermAct><Kappa>0.12</Kappa><clovCoeff>1</clovCoeff>" +
           kBoundary,
       typeid(Veltra::UnprecCloverFermAct)},
      {"<FermAct>SLIC</FermAct><Mass>0.1</Mass><clovCoeff>1</clovCoeff>" + kBoundary,
       typeid(Veltra::EvenOddPrecSLICFermAct)},
      {"<FermAct>POLYNOMIAL_CHEBYSHEV</FermAct><PolyParams><degree>4</degree>"
       "<UpperBound>2</UpperBound><LowerBound>0.1</LowerBound><order>0</order></PolyParams>"
       "<AuxFermAct><FermAct>WILSON</FermAct><Mass>0.1</Mass>" +
           kBoundary + "</AuxFermAct>" + kBoundary,
       typeid(Veltra::PolyChebFermAct)},
  };
  for (const Case& c : cases) {
    Veltra::Handle<Veltra::WilsonFermionAction> a;
    Veltra::Handle<Veltra::WilsonTypeFermAction> b;
    statestest::coutOf([&] {  // the clover and Chebyshev readers' lines
      a = action(c.xml);
      b = action4D(c.xml);
    });
    EXPECT_EQ(typeid(*a), c.type) << c.xml;
    EXPECT_EQ(typeid(*b), c.type) << c.xml;
  }
  std::string thrown;
  const std::string err = cerrOf([&] {
    try {
      action4D("<FermAct>UNPRECONDITIONED_DWFTRANSF</FermAct>");
    } catch (const std::string& e) {
      thrown = e;
    }
  });
  EXPECT_EQ(thrown, "Factory error: unknown identifier: id = UNPRECONDITIONED_DWFTRANSF\n");
  if (statestest::primary()) {
    std::string listing = "Couldnt find key UNPRECONDITIONED_DWFTRANSF in the map: \n"
                          "Available Keys are : \n";
    for (const std::string& k : expectedKeys()) listing += k + "\n";
    EXPECT_EQ(err, listing);
  }
}

TEST_F(Actions, MassRuleAndRecords) {
  struct Case {
    std::string xml;
    double mass;
  };
  for (const Case& c : std::vector<Case>{{"<Kappa>0.125</Kappa>", 0.0},
                                         {"<Kappa>0.1</Kappa>", 1.0},
                                         {"<Mass>-0.25</Mass>", -0.25}}) {
    auto xml = statestest::xmlOf("<FermionAction>" + c.xml + "</FermionAction>");
    EXPECT_EQ(gaugetest::toDouble(Veltra::WilsonFermActParams(*xml, "/FermionAction").Mass),
              c.mass)
        << c.xml;
  }
  auto pw = statestest::xmlOf("<a><H>0.5</H><Kappa>0.125</Kappa></a>");
  const Veltra::ParWilsonFermActParams p(*pw, "/a");
  EXPECT_EQ(gaugetest::toDouble(p.Mass), 0.0);
  EXPECT_EQ(gaugetest::toDouble(p.H), 0.5);
  // H is read first: without it the reader's text, not the mass rule.
  auto noH = statestest::xmlOf("<a><Mass>0.1</Mass><Kappa>0.1</Kappa></a>");
  EXPECT_THROW(Veltra::ParWilsonFermActParams(*noH, "/a"), std::string);
  auto hw = statestest::xmlOf(
      "<a><Mass>0.1</Mass><u0>0.8</u0><AnisoParam><anisoP>false</anisoP></AnisoParam></a>");
  const Veltra::UnprecHamberWuFermActParams h(*hw, "/a");
  EXPECT_FALSE(h.anisoParam.anisoP);
  EXPECT_EQ(gaugetest::toDouble(h.u0), 0.8);
  auto dwf = statestest::xmlOf(
      "<a><Mass>0.1</Mass><b5>1.5</b5><c5>0.5</c5><RsdCG>1e-9</RsdCG><MaxCG>77</MaxCG>"
      "<numRestarts>4</numRestarts></a>");
  const Veltra::UnprecDWFTransfFermActParams d(*dwf, "/a");
  EXPECT_EQ(d.invParam.MaxCG, 77);
  EXPECT_EQ(d.invParam.numRestarts, 1);
  EXPECT_EQ(gaugetest::toDouble(d.b5), 1.5);
  // The Wilson record writes AnisoParam only when anisotropic.
  Veltra::WilsonFermActParams w;
  w.Mass = 0.5;
  ZAM::XMLBufferWriter out;
  Veltra::write(out, "WilsonFermActParams", w);
  if (statestest::primary()) {
    EXPECT_EQ(out.printCurrentContext(),
              "\n<WilsonFermActParams>\n  <Mass>0.5</Mass>\n</WilsonFermActParams>");
  }
}

// The parity-Wilson, Hamber-Wu, DWF-transfer and Chebyshev records read
// back from what they write.
TEST_F(Actions, RecordsReadBackFromTheirWriters) {
  using gaugetest::toDouble;
  using statestest::writtenAndReadBack;
  auto pw = statestest::xmlOf("<a><H>0.5</H><Kappa>0.1</Kappa></a>");
  const Veltra::ParWilsonFermActParams p =
      writtenAndReadBack(Veltra::ParWilsonFermActParams(*pw, "/a"));
  EXPECT_EQ(toDouble(p.H), 0.5);
  EXPECT_EQ(toDouble(p.Mass), 1.0);
  for (const char* aniso : {"", "<AnisoParam><anisoP>true</anisoP><t_dir>2</t_dir><xi_0>1.5</xi_0>"
                                "<nu>0.75</nu></AnisoParam>"}) {
    auto hw = statestest::xmlOf(std::string("<a><Mass>0.1</Mass><u0>0.8</u0>") + aniso + "</a>");
    Veltra::UnprecHamberWuFermActParams h0;
    statestest::coutOf([&] { h0 = Veltra::UnprecHamberWuFermActParams(*hw, "/a"); });
    const Veltra::UnprecHamberWuFermActParams h = writtenAndReadBack(h0);
    EXPECT_EQ(toDouble(h.Mass), 0.1);
    EXPECT_EQ(toDouble(h.u0), 0.8);
    EXPECT_EQ(h.anisoParam.anisoP, h0.anisoParam.anisoP);
    EXPECT_EQ(h.anisoParam.t_dir, h0.anisoParam.t_dir);
    EXPECT_EQ(h.anisoParam.xi_0, h0.anisoParam.xi_0);
  }
  auto dwf = statestest::xmlOf(
      "<a><Mass>0.1</Mass><b5>1.5</b5><c5>0.5</c5><RsdCG>1e-9</RsdCG><MaxCG>77</MaxCG></a>");
  const Veltra::UnprecDWFTransfFermActParams d =
      writtenAndReadBack(Veltra::UnprecDWFTransfFermActParams(*dwf, "/a"));
  EXPECT_EQ(toDouble(d.Mass), 0.1);
  EXPECT_EQ(toDouble(d.b5), 1.5);
  EXPECT_EQ(toDouble(d.c5), 0.5);
  EXPECT_EQ(toDouble(d.invParam.RsdCG), 1e-9);
  EXPECT_EQ(d.invParam.MaxCG, 77);
  auto pc = statestest::xmlOf(
      "<a><PolyParams><degree>4</degree><UpperBound>2</UpperBound><LowerBound>0.1</LowerBound>"
      "<order>1</order></PolyParams><AuxFermAct><FermAct>WILSON</FermAct><Mass>0.1</Mass>"
      "</AuxFermAct></a>");
  const Veltra::PolyChebFermActParams c0(*pc, "/a");
  const Veltra::PolyChebFermActParams c = writtenAndReadBack(c0);
  EXPECT_EQ(c.poly.degree, 4);
  EXPECT_EQ(toDouble(c.poly.UpperBound), 2.0);
  EXPECT_EQ(toDouble(c.poly.LowerBound), 0.1);
  EXPECT_EQ(c.poly.order, 1);
  EXPECT_EQ(c.AuxFermAct, c0.AuxFermAct);
}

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

// UPPER and LOWER solve six columns and fill the rest; a source column
// scaled by a constant scales its solution, and a zero column stays zero.
TEST_F(Actions, SpinTypesAndSourceScaling) {
  auto S = action("<FermAct>WILSON</FermAct><Mass>0.2</Mass>" + kBoundary);
  LatticePropagator src = pointSource();
  ZAM::XMLBufferWriter wf;
  const LatticePropagator full = propagator(*S, hot, src, 1e-11, wf);
  for (Veltra::QuarkSpinType t : {Veltra::QUARK_SPIN_TYPE_UPPER, Veltra::QUARK_SPIN_TYPE_LOWER}) {
    ZAM::XMLBufferWriter w;
    const LatticePropagator q = propagator(*S, hot, src, 1e-11, w, t);
    const auto recs = qpropRecords(w);
    ASSERT_EQ(recs.size(), 6u);
    const int first = t == Veltra::QUARK_SPIN_TYPE_UPPER ? 0 : 2;
    for (int k = 0; k < 6; ++k) {
      EXPECT_EQ(recs[k].color, k / 2);
      EXPECT_EQ(recs[k].spin, first + k % 2);
    }
    for (int c = 0; c < 3; ++c)
      for (int s = 0; s < 2; ++s) {
        LatticeFermion solved, filled, ref;
        Veltra::PropToFerm(q, solved, c, first + s);
        Veltra::PropToFerm(q, filled, c, (first + 2 + s) % 4);
        Veltra::PropToFerm(full, ref, c, first + s);
        EXPECT_LE(linoptest::maxDiff(solved, ref), 1e-9);
        const LatticeFermion expect = t == Veltra::QUARK_SPIN_TYPE_UPPER ? LatticeFermion(-solved)
                                                                         : solved;
        EXPECT_EQ(linoptest::maxDiff(filled, expect), 0.0);
      }
  }
  // Scaling: column (1, 2) times 7, column (2, 3) zero.
  LatticeFermion col, zero = ZAM::zero;
  Veltra::PropToFerm(src, col, 1, 2);
  col *= ZAM::Real(7.0);
  Veltra::FermToProp(col, src, 1, 2);
  Veltra::FermToProp(zero, src, 2, 3);
  ZAM::XMLBufferWriter w;
  const LatticePropagator q = propagator(*S, hot, src, 1e-11, w);
  LatticeFermion a, b;
  Veltra::PropToFerm(q, a, 1, 2);
  Veltra::PropToFerm(full, b, 1, 2);
  b *= ZAM::Real(7.0);
  EXPECT_LE(linoptest::maxDiff(a, b), 7e-9);
  Veltra::PropToFerm(q, a, 2, 3);
  EXPECT_EQ(linoptest::maxAbs(a), 0.0);
  EXPECT_EQ(qpropRecords(w)[11].n_count, 0);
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

// The second quarkProp form is the first: the same propagator and XML.
TEST_F(Actions, MultiSourceFormIsTheFirst) {
  auto S = action("<FermAct>UNPRECONDITIONED_WILSON</FermAct><Mass>0.3</Mass>" + kBoundary);
  const LatticePropagator src = pointSource();
  const Veltra::GroupXML_t inv = invertParam(cgGroup(1e-9, 500));
  LatticePropagator q1 = ZAM::zero, q2 = ZAM::zero;
  ZAM::XMLBufferWriter w1, w2;
  int n1 = 0, n2 = 0;
  statestest::coutOf([&] {
    S->quarkProp(q1, w1, src, stateOf(*S, hot), inv, Veltra::QUARK_SPIN_TYPE_FULL, n1);
    S->quarkProp(q2, w2, src, 5, 2, stateOf(*S, hot), inv, Veltra::QUARK_SPIN_TYPE_FULL, true,
                 n2);
  });
  EXPECT_EQ(fermacttest::maxDiff(q1, q2), 0.0);
  EXPECT_EQ(n1, n2);
  EXPECT_EQ(w1.str(), w2.str());
}

// The parity-Wilson actions: both give one propagator that solves the
// parity-Wilson operator's system.
TEST_F(Actions, ParityWilsonPropagators) {
  const LatticePropagator src = pointSource();
  LatticePropagator q[2];
  const std::string group = "</FermAct><H>0.3</H><Mass>0.2</Mass>" + kBoundary;
  const char* keys[2] = {"PARWILSON", "UNPRECONDITIONED_PARWILSON"};
  for (int k = 0; k < 2; ++k) {
    ZAM::XMLBufferWriter w;
    q[k] = propagator(*action(std::string("<FermAct>") + keys[k] + group), hot, src, 1e-10, w);
    for (const Qprop& r : qpropRecords(w)) EXPECT_LE(r.resid, 1e-10) << keys[k];
  }
  EXPECT_LE(fermacttest::maxDiff(q[0], q[1]), 1e-8);
}

TEST_F(Actions, HamberWuPropagator) {
  auto S = action("<FermAct>UNPRECONDITIONED_HAMBER-WU</FermAct><Mass>0.3</Mass><u0>0.9</u0>" +
                  kBoundary);
  ZAM::XMLBufferWriter w;
  const LatticePropagator q = propagator(*S, hot, pointSource(), 1e-10, w);
  const auto recs = qpropRecords(w);
  ASSERT_EQ(recs.size(), 12u);
  // RsdCG is the tolerance of the normal equations; the system's residual
  // (of a unit-norm column) is bounded by it times the condition number.
  for (const Qprop& r : recs) EXPECT_LE(r.resid, 10 * 1e-10);
  EXPECT_GT(fermacttest::maxDiff(q, LatticePropagator(ZAM::zero)), 0.01);
}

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
