// Gauge states on a 4^4 lattice, on 1 and 4 processes: the registry, its
// default group and reader, the periodic and simple states and the sharing
// of their BCs, the default force rule of every state, and the stout state
// with its smearing levels and its force chain against a finite difference.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actions/gauge/gaugebcs/gaugebc_factory.h"
#include "actions/gauge/gaugebcs/schr_gaugebcs.h"
#include "actions/gauge/gaugebcs/simple_gaugebc.h"
#include "actions/gauge/gaugestates/gauge_createstate_aggregate.h"
#include "actions/gauge/gaugestates/stout_gaugestate.h"
#include "states_test_util.h"
#include "util/gauge/stout_utils.h"

using namespace statestest;
using Veltra::CreateGaugeStateLinks;
using Veltra::Handle;
using Veltra::LinkFields;
typedef Veltra::GaugeState<LinkFields, LinkFields> State;

namespace {

struct Lattice4 {
  Lattice4() {
    gaugetest::ensureLayout(4, 4, 4, 4);
    Veltra::CreateGaugeStateEnv::registerAll();
  }
};

class GaugeStates : public ::testing::Test, public Lattice4 {
 protected:
  Gauge u = randomGauge(61);
};

// The creator the registry's reader makes of an element with `inner`.
Handle<CreateGaugeStateLinks> creatorOf(const std::string& inner) {
  auto xml = xmlOf("<Param>" + inner + "</Param>");
  return Veltra::CreateGaugeStateEnv::reader(*xml, "/Param");
}
Handle<State> stateOf(const Handle<CreateGaugeStateLinks>& c, const Gauge& u) {
  return Handle<State>((*c)(u));
}

const char antiperiodic[] =
    "<GaugeBC><Name>SIMPLE_GAUGEBC</Name><boundary><elem><re>1</re><im>0</im></elem><elem><re>1</"
    "re>"
    "<im>0</im></elem><elem><re>1</re><im>0</im></elem><elem><re>-1</re><im>0</im></elem></"
    "boundary>"
    "</GaugeBC>";
const char nonpert[] =
    "<GaugeBC><Name>SCHROEDINGER_NONPERT_GAUGEBC</Name><SchrPhiMult>1</SchrPhiMult>"
    "<decay_dir>3</decay_dir><loop_extent>1</loop_extent></GaugeBC>";
std::string stout(const std::string& bc, int n_smear, const std::string& extra = "") {
  return "<GaugeState><Name>STOUT_GAUGE_STATE</Name>" + bc + "<rho>0.1</rho><n_smear>" +
         std::to_string(n_smear) + "</n_smear>" + extra + "</GaugeState>";
}

TEST_F(GaugeStates, RegistryHoldsTheThreeKeysAndTheGaugeBCs) {
  EXPECT_TRUE(Veltra::CreateGaugeStateEnv::registerAll());
  const std::vector<std::string> expected = {"PERIODIC_GAUGE_STATE", "SIMPLE_GAUGE_STATE",
                                             "STOUT_GAUGE_STATE"};
  EXPECT_EQ(Veltra::TheCreateGaugeStateFactory::Instance().keys(), expected);
  EXPECT_EQ(Veltra::TheGaugeBCFactory::Instance().keys().size(), 8u);
}

// The default group makes a periodic state: the links unchanged, and a copy
// that later changes of the caller's field do not reach.
TEST_F(GaugeStates, DefaultGroupMakesAPeriodicState) {
  const Veltra::GroupXML_t g = Veltra::CreateGaugeStateEnv::nullXMLGroup();
  EXPECT_EQ(g.id, "PERIODIC_GAUGE_STATE");
  EXPECT_EQ(g.path, "GaugeState");
  auto xml = xmlOf(g.xml);
  std::string name;
  ZAM::read(*xml, "/GaugeState/Name", name);
  EXPECT_EQ(name, "PERIODIC_GAUGE_STATE");
  EXPECT_EQ(g.xml.find("<?xml"), std::string::npos);

  const Handle<CreateGaugeStateLinks> c(
      Veltra::TheCreateGaugeStateFactory::Instance().createObject(g.id, *xml, g.path));
  Gauge v = u;
  const Handle<State> s = stateOf(c, v);
  v[2] = randomGauge(62)[2];
  EXPECT_TRUE(sameBits(s->getLinks(), u));
  EXPECT_FALSE(s->getBC().nontrivialP());
  // Each periodic state has a BC of its own.
  EXPECT_NE(&s->getBC(), &c->getBC());
}

// Without a GaugeState group the simple state reads the GaugeBC group of
// the caller's own element; with one, the group decides. States of one
// simple creator share its BC.
TEST_F(GaugeStates, SimpleStateAppliesItsBC) {
  const Handle<CreateGaugeStateLinks> bare = creatorOf(antiperiodic);
  const Handle<CreateGaugeStateLinks> grouped = creatorOf(
      std::string("<GaugeState><Name>SIMPLE_GAUGE_STATE</Name>") + antiperiodic + "</GaugeState>");
  const Handle<State> a = stateOf(bare, u), b = stateOf(grouped, u), c = stateOf(grouped, u);
  Gauge expected = u;
  expected[3] *=
      ZAM::where(ZAM::Layout::latticeCoordinate(3) == 3, ZAM::Integer(-1), ZAM::Integer(1));
  EXPECT_TRUE(sameBits(a->getLinks(), expected));
  EXPECT_TRUE(sameBits(b->getLinks(), expected));
  EXPECT_EQ(&b->getBC(), &grouped->getBC());
  EXPECT_EQ(&c->getBC(), &grouped->getBC());
}

// The default force rule: F[mu] = U[mu] F[mu]; a force of 3 or 5 entries is
// refused with the text "F has wrong size" and left alone.
TEST_F(GaugeStates, DefaultDeriv) {
  const Handle<State> s =
      stateOf(creatorOf("<GaugeState><Name>PERIODIC_GAUGE_STATE</Name></GaugeState>"), u);
  const Gauge F0 = matrixField(63);
  Gauge F = F0;
  s->deriv(F);
  for (int mu = 0; mu < 4; ++mu) {
    const ZAM::LatticeColorMatrix want = u[mu] * F0[mu];
    EXPECT_TRUE(sameBits(F[mu], want)) << mu;
  }
  const Handle<State> one =
      stateOf(creatorOf("<GaugeState><Name>PERIODIC_GAUGE_STATE</Name></GaugeState>"), unitGauge());
  F = F0;
  one->deriv(F);
  EXPECT_EQ(maxDiff(F, F0), 0.0);
  for (int n : {3, 5}) {
    Gauge G(n);
    for (int mu = 0; mu < n; ++mu) G[mu] = F0[mu % 4];
    const Gauge G0 = G;
    try {
      s->deriv(G);
      ADD_FAILURE() << "no exception for " << n;
    } catch (const std::string& e) {
      EXPECT_EQ(e, "F has wrong size");
    }
    EXPECT_TRUE(sameBits(G, G0));
  }
}

// The levels: level 0 the BC-modified input always; later levels modified
// again only for a BC with nontrivialP (here the SF one).
TEST_F(GaugeStates, StoutLevelsFollowNontrivialP) {
  Veltra::StoutFermStateParams p;
  {
    auto xml = xmlOf("<S><rho>0.1</rho><n_smear>2</n_smear><orthog_dir>-1</orthog_dir></S>");
    p = Veltra::StoutFermStateParams(*xml, "/S");
  }
  for (const char* bc : {antiperiodic, nonpert}) {
    const Handle<CreateGaugeStateLinks> c = creatorOf(stout(bc, 2, "<orthog_dir>-1</orthog_dir>"));
    const Handle<State> s = stateOf(c, u);
    Gauge level = u;
    c->getBC().modify(level);
    for (int k = 1; k <= 2; ++k) {
      Gauge next(4);
      Veltra::Stouting::smear_links(level, next, p.smear_mask, p.rho);
      if (c->getBC().nontrivialP()) c->getBC().modify(next);
      level = next;
    }
    EXPECT_TRUE(sameBits(s->getLinks(), level)) << bc;
    EXPECT_GT(maxDiff(s->getLinks(), u), 1e-3) << bc;
  }
  // n_smear 0: the BC-modified input.
  const Handle<CreateGaugeStateLinks> c0 = creatorOf(stout(nonpert, 0));
  Gauge m = u;
  c0->getBC().modify(m);
  EXPECT_TRUE(sameBits(stateOf(c0, u)->getLinks(), m));
}

// The chain's lines: the warning, then one line per level from the top.
TEST_F(GaugeStates, StoutDerivLines) {
  const Gauge F0 = matrixField(64);
  const Handle<State> s2 = stateOf(creatorOf(stout(antiperiodic, 2)), u);
  const Handle<State> s0 = stateOf(creatorOf(stout(antiperiodic, 0)), u);
  const std::string two = coutOf([&] {
    Gauge F = F0;
    s2->deriv(F);
  });
  const std::string zero = coutOf([&] {
    Gauge F = F0;
    s0->deriv(F);
  });
  const std::string warning =
      "WARNING: StoutGaugeState::deriv() is never called in current scheme of things -- the gauge "
      "monomial doesn't know about it\n";
  if (primary()) {
    EXPECT_EQ(two, warning + "Recursing level 2 to level 1\nRecursing level 1 to level 0\n");
    EXPECT_EQ(zero, warning);
  } else {
    EXPECT_EQ(two, "");
  }
}

// dS along u -> u + h X u for S(u) = Re sum tr(W getLinks(u)): deriv(W)
// gives D with dS/dh = Re sum tr(D X), also with the links an SF BC holds
// fixed at every level, and with smearing in all four directions.
TEST_F(GaugeStates, StoutForceMatchesFiniteDifference) {
  const Gauge W = matrixField(65), X = matrixField(66);
  for (const std::string& group :
       {stout(antiperiodic, 2), stout(nonpert, 2, "<orthog_dir>-1</orthog_dir>"),
        stout(nonpert, 1, "<orthog_dir>0</orthog_dir>")}) {
    const Handle<CreateGaugeStateLinks> c = creatorOf(group);
    Gauge D = W;
    coutOf([&] { stateOf(c, u)->deriv(D); });
    const double analytic = reTrace(D, X);
    const double numeric = derivative(
        [&](double h) { return reTrace(W, stateOf(c, leftPerturbed(u, X, h))->getLinks()); },
        2.5e-4);
    EXPECT_LE(std::fabs(numeric - analytic), 1e-9 * std::fabs(analytic))
        << group << ": analytic " << analytic << " numeric " << numeric;
  }
}

}  // namespace
