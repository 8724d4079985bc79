// The domain-wall actions "DWF" and "UNPRECONDITIONED_DWF" on a 4^3 x 4
// lattice, on 1, 2 and 4 processes: their parameters from XML in both
// forms, the two factories, the free propagator of either four-dimensional
// route against the momentum-space solution of the five-dimensional block
// problem, one propagator from both actions on a random field with every
// column's true five-dimensional residual meeting RsdCG, and the operators
// the bases hand out.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <typeinfo>

#include "actions/ferm/fermacts/contfrac_coeffs_w.h"
#include "actions/ferm/fermacts/ovext_tuning_strategy_w.h"
#include "actions/ferm/qprop/dwf_qprop_w.h"
#include "dwf_fermacts_test_util.h"
#include "util/ferm/transf.h"

namespace {

using namespace dwftest;

typedef Veltra::EvenOddPrecDWFermActArray EO;
typedef Veltra::UnprecDWFermActArray UN;

// What a group gives, through either factory.
TEST_F(DWF, ParametersFromBothForms) {
  struct Case {
    std::string xml;
    double over_mass, mass, a5;
    int n5;
    bool aniso;
  };
  const std::string chiral =
      "<ChiralParam><OverMass>1.7</OverMass><N5>6</N5><a5>0.5</a5><NWilsVec>3</NWilsVec>"
      "</ChiralParam>";
  const std::vector<Case> cases = {
      {dwfGroup("DWF", 1.8, 0.1, 4), 1.8, 0.1, 1.0, 4, false},
      {dwfGroup("DWF", 1.5, -0.2, 2, "<a5>0.75</a5>"), 1.5, -0.2, 0.75, 2, false},
      {dwfGroup("UNPRECONDITIONED_DWF", 1.8, 0.05, 8,
                "<AnisoParam><anisoP>true</anisoP><t_dir>3</t_dir><xi_0>2</xi_0><nu>1</nu>"
                "</AnisoParam>"),
       1.8, 0.05, 1.0, 8, true},
      // The legacy form: OverMass, N5 and a5 from ChiralParam, whatever
      // the top level says, the quark mass from the top level.
      {"<FermAct>DWF</FermAct><Mass>0.3</Mass><OverMass>9</OverMass><N5>1</N5>" + chiral +
           kBoundary,
       1.7, 0.3, 0.5, 6, false},
      {"<FermAct>DWF</FermAct><Mass>0.3</Mass><ChiralParam><OverMass>1.7</OverMass><N5>6</N5>"
       "</ChiralParam>" +
           kBoundary,
       1.7, 0.3, 1.0, 6, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    auto a = action5D(c.xml);
    auto b = action(c.xml);
    EXPECT_EQ(typeid(*a), typeid(*b));
    const Veltra::DWFermActArrayParams* p = nullptr;
    if (auto* eo = dynamic_cast<const EO*>(&*a)) p = &eo->getParams();
    if (auto* un = dynamic_cast<const UN*>(&*a)) p = &un->getParams();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(toDouble(p->OverMass), c.over_mass);
    EXPECT_EQ(toDouble(p->Mass), c.mass);
    EXPECT_EQ(toDouble(p->a5), c.a5);
    EXPECT_EQ(p->N5, c.n5);
    EXPECT_EQ(p->anisoParam.anisoP, c.aniso);
    EXPECT_EQ(a->size(), c.n5);
    EXPECT_EQ(toDouble(a->getQuarkMass()), c.mass);
  }
  // The record written and read back is the same record.
  auto S = action5D(dwfGroup("DWF", 1.6, 0.2, 5, "<a5>0.5</a5>"));
  ZAM::XMLBufferWriter w;
  Veltra::write(w, "FermionAction", dynamic_cast<const EO&>(*S).getParams());
  std::istringstream is(w.str());
  ZAM::XMLReader r(is);
  const Veltra::EvenOddPrecDWFermActArrayParams back(r, "/FermionAction");
  EXPECT_EQ(toDouble(back.OverMass), 1.6);
  EXPECT_EQ(toDouble(back.Mass), 0.2);
  EXPECT_EQ(toDouble(back.a5), 0.5);
  EXPECT_EQ(back.N5, 5);
}

// A legacy group without the top-level Mass leaves the quark mass unread:
// the reader's text, which passes to the caller.
TEST_F(DWF, LegacyFormRequiresTheMass) {
  std::string thrown;
  try {
    action5D(
        "<FermAct>DWF</FermAct><ChiralParam><OverMass>1.7</OverMass><N5>6</N5>"
        "</ChiralParam>" +
        kBoundary);
  } catch (const std::string& e) {
    thrown = e;
  }
  EXPECT_NE(thrown.find("Mass"), std::string::npos) << thrown;
}

// The checks every five-dimensional record makes where it reads: the
// masses' magnitude rule (the quark mass also not 1), and a fifth dimension
// whose one fermion field fits in the memory of a node (N5 itself, or the
// N5 of a degree, one more for an even one). Collective, as reading is.
TEST_F(DWF, SharedChecksOfTheFiveDimensionalRecords) {
  const auto quark = Veltra::domainWallQuarkMass();
  const auto mass = Veltra::domainWallMass();
  const std::string huge =
      "R: Invalid value for Mass. Should be a finite number of magnitude at most 1000000  but is ";
  for (double m : {0.1, 0.0, -1.0, 1e6, -1e6, 2.0})
    EXPECT_EQ(quark("R", "Mass", ZAM::Real(m)), "") << m;
  EXPECT_EQ(mass("R", "Mass", ZAM::Real(1)), "");
  EXPECT_EQ(quark("R", "Mass", ZAM::Real(1)),
            "R: Invalid value for Mass. Should be a finite number other than 1  but is 1");
  EXPECT_EQ(quark("R", "Mass", ZAM::Real(1e300)), huge + "1e+300");
  EXPECT_EQ(mass("R", "Mass", ZAM::Real(-2e6)), huge + "-2000000");
  EXPECT_EQ(quark("R", "Mass", ZAM::Real(1e6 * (1 + 1e-9))), huge + "1000000.001");
  EXPECT_EQ(quark("R", "Mass", ZAM::Real(INFINITY)), huge + "inf");
  EXPECT_NE(quark("R", "Mass", ZAM::Real(NAN)), "");
  EXPECT_NE(mass("R", "Mass", ZAM::Real(NAN)), "");

  const auto slices = Veltra::fifthDimensionFits();
  const auto degree = Veltra::fifthDimensionFits(Veltra::contFracN5);
  EXPECT_EQ(slices("R", "N5", 8), "");
  EXPECT_EQ(degree("R", "RatPolyDeg", 8), "");
  if (ZAM::Layout::memoryShortfall(0).available < 0)
    GTEST_SKIP() << "this system does not say how much memory is available";
  const long long slice = ZAM::Layout::sitesOnNode() * 4LL * 3 * 2 * 8;
  const std::string text = slices("R", "N5", INT_MAX);
  const std::string head =
      "R: Invalid value for N5. Should be small enough that one fermion field of its N5 = "
      "2147483647 slices fits in memory (" +
      std::to_string(slice) + " bytes a slice, " + std::to_string(INT_MAX * slice) +
      " bytes a node, more than the ";
  const std::string tail = " node(s) short)  but is 2147483647";
  EXPECT_EQ(text.substr(0, head.size()), head) << text;
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;
  EXPECT_NE(text.find(", " + std::to_string(ZAM::Layout::numNodes()) + " node(s) short"),
            std::string::npos)
      << text;
  const std::string even = degree("R", "RatPolyDeg", INT_MAX - 1);
  EXPECT_NE(even.find("its N5 = 2147483647 slices"), std::string::npos) << even;
  EXPECT_NE(even.find("  but is 2147483646"), std::string::npos) << even;
}

// On unit links the four-dimensional propagator of either action, through
// the domain-wall driver and through DWFQprop, is the free domain-wall
// propagator of the momentum-space block problem.
TEST_F(DWF, FreePropagatorEqualsMomentumSpace) {
  const double M5 = 1.8, m = 0.1;
  const int n5 = 4;
  const LatticePropagator boundary = freeDwfPropagator(M5, m, n5, false);
  const LatticePropagator subtracted = freeDwfPropagator(M5, m, n5, true);
  ASSERT_GT(maxDiff(boundary, ZAM::zero), 1e-2);
  for (const std::string key : {"DWF", "UNPRECONDITIONED_DWF"}) {
    SCOPED_TRACE(key);
    auto S = action(dwfGroup(key, M5, m, n5));
    ZAM::XMLBufferWriter w1, w2;
    EXPECT_LE(maxDiff(dwfPropagator(*S, unit, 1e-12, w1, true), boundary), 1e-9);
    EXPECT_LE(maxDiff(dwfPropagator(*S, unit, 1e-12, w2, false), subtracted), 1e-9);
  }
}

// On a random field every column's five-dimensional solve meets RsdCG on
// its normal equations, recomputed here with the unpreconditioned operator
// for the unpreconditioned action, and its true residual |M psi - chi| of
// the unit-normalised source, recomputed and as the Qprop record reports
// it, is within 10 RsdCG (the condition number of M is the factor between
// the two); the two actions give one propagator.
TEST_F(DWF, EvenOddAndUnpreconditionedGiveOnePropagator) {
  const double rsd = 1e-9;
  LatticePropagator q[2];
  const char* keys[2] = {"DWF", "UNPRECONDITIONED_DWF"};
  auto un = action5D(dwfGroup("UNPRECONDITIONED_DWF", 1.8, 0.1, 4));
  const State s = State(un->createState(hot));
  Veltra::Handle<const ArrayOp> M(un->linOp(s));
  const auto norm5 = [](const Fields& f) { return std::sqrt(toDouble(ZAM::norm2(f, ZAM::all))); };
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(keys[k]);
    auto S = action5D(dwfGroup(keys[k], 1.8, 0.1, 4));
    Veltra::Handle<const Veltra::SystemSolverArray<LatticeFermion>> solver(
        S->qpropT(s, invertParam(cgGroup(rsd, 2000))));
    ZAM::XMLBufferWriter w;
    q[k] = dwfPropagator(*S, hot, rsd, w);
    std::istringstream is(w.str());
    ZAM::XMLReader xml(is);
    ASSERT_EQ(xml.count("/root/DWF_QuarkProp4/Qprop"), 12);
    for (int c = 0; c < 3; ++c)
      for (int sp = 0; sp < 4; ++sp) {
        SCOPED_TRACE("column " + std::to_string(c) + " " + std::to_string(sp));
        LatticeFermion x;
        Veltra::PropToFerm(pointSource(), x, c, sp);
        Fields chi(4), psi(4);
        chi = ZAM::zero;
        psi = ZAM::zero;
        chi[0] = ZAM::chiralProjectPlus(x);
        chi[3] = ZAM::chiralProjectMinus(x);
        Veltra::SystemSolverResults_t res;
        statestest::coutOf([&] { res = (*solver)(psi, chi); });
        EXPECT_TRUE(res.converged);
        Fields r(4), Mdr(4), Mdchi(4);
        (*M)(r, psi, PLUS);
        for (int i = 0; i < 4; ++i) r[i] = chi[i] - r[i];
        EXPECT_LE(norm5(r), 10 * rsd);
        if (k == 1) {
          (*M)(Mdr, r, MINUS);
          (*M)(Mdchi, chi, MINUS);
          EXPECT_LE(norm5(Mdr), rsd * norm5(Mdchi));
        }
        double reported = 0;
        ZAM::read(xml, "/root/DWF_QuarkProp4/Qprop[" + std::to_string(1 + 4 * c + sp) + "]/resid",
                  reported);
        EXPECT_LE(reported, 10 * rsd);
        EXPECT_NEAR(reported, norm5(r), 1e-3 * norm5(r) + 1e-15);
      }
  }
  EXPECT_LE(maxDiff(q[0], q[1]), 1e-7);
}

// What the bases build: the Pauli-Villars operator at mass 1, the
// hermitian form of the unpreconditioned action, the four-dimensional
// solver.
TEST_F(DWF, OperatorsOfTheBases) {
  auto eo = action5D(dwfGroup("DWF", 1.8, 0.2, 4));
  auto un = action5D(dwfGroup("UNPRECONDITIONED_DWF", 1.8, 0.2, 4));
  const State s = State(un->createState(hot));
  const Fields psi = randomFields(5);
  // linOpPV is the operator at mass exactly 1.
  Veltra::Handle<const ArrayOp> PV(un->linOpPV(s));
  Fields a(4), b(4);
  (*PV)(a, psi, PLUS);
  Veltra::Handle<const ArrayOp> one(dynamic_cast<const UN&>(*un).unprecLinOp(s, ZAM::Real(1.0)));
  (*one)(b, psi, PLUS);
  double d = 0;
  for (int i = 0; i < 4; ++i) d += gaugetest::toDouble(ZAM::norm2(a[i] - b[i]));
  EXPECT_EQ(d, 0.0);
  // gamma5 R M is hermitian.
  Veltra::Handle<const ArrayOp> H(un->hermitianLinOp(s));
  const Fields phi = randomFields(9);
  Fields Hpsi(4), Hphi(4);
  (*H)(Hpsi, psi, PLUS);
  (*H)(Hphi, phi, PLUS);
  Cd l(0, 0), r(0, 0);
  for (int i = 0; i < 4; ++i) {
    l += inner(phi[i], Hpsi[i]);
    r += inner(Hphi[i], psi[i]);
  }
  EXPECT_LE(std::abs(l - r), 1e-10 * std::abs(l));
  // qprop of both is a DWFQprop.
  const Veltra::GroupXML_t inv = invertParam(cgGroup(1e-10, 500));
  Veltra::Handle<Veltra::SystemSolver<LatticeFermion>> q1(eo->qprop(s, inv)), q2(un->qprop(s, inv));
  EXPECT_NE(dynamic_cast<Veltra::DWFQprop*>(&*q1), nullptr);
  EXPECT_NE(dynamic_cast<Veltra::DWFQprop*>(&*q2), nullptr);
}

// The five-dimensional aggregate: the fifteen five-dimensional keys in both
// factories and nothing else in the five-dimensional one, the transfer
// action in the four-dimensional ones, the three ovext tuning strategies;
// a second call, and an action's own call after it, return true.
TEST_F(DWF, AggregateRegistersBothKeysInBothFactories) {
  EXPECT_TRUE(Veltra::WilsonTypeFermActs5DEnv::registerAll());
  EXPECT_TRUE(Veltra::WilsonTypeFermActs5DEnv::registerAll());
  EXPECT_TRUE(Veltra::EvenOddPrecDWFermActArrayEnv::registerAll());
  const std::vector<std::string> five = Veltra::TheWilsonTypeFermAct5DFactory::Instance().keys();
  EXPECT_EQ(five, (std::vector<std::string>{"DWF", "HT_CONTINUED_FRACTION_5D", "KNO", "NEF", "OVDWF",
                                             "OVERLAP_CONTINUED_FRACTION_5D", "OVEXT",
                                             "UNPRECONDITIONED_DWF",
                                             "UNPRECONDITIONED_HT_CONTINUED_FRACTION_5D",
                                             "UNPRECONDITIONED_NEF", "UNPRECONDITIONED_OVDWF",
                                             "UNPRECONDITIONED_OVERLAP_CONTINUED_FRACTION_5D",
                                             "UNPRECONDITIONED_OVEXT",
                                             "UNPRECONDITIONED_ZOLO_NEF", "ZOLO_NEF"}));
  const std::vector<std::string> all = Veltra::TheFermionActionFactory::Instance().keys();
  for (const std::string& k : five)
    EXPECT_NE(std::find(all.begin(), all.end(), k), all.end()) << k;
  EXPECT_NE(std::find(all.begin(), all.end(), "UNPRECONDITIONED_DWFTRANSF"), all.end());
  const std::vector<std::string> four = Veltra::TheWilsonTypeFermActFactory::Instance().keys();
  EXPECT_NE(std::find(four.begin(), four.end(), "UNPRECONDITIONED_DWFTRANSF"), four.end());
  EXPECT_EQ(Veltra::TheOvExtTuningStrategyFactory::Instance().keys().size(), 3u);
}

}  // namespace
