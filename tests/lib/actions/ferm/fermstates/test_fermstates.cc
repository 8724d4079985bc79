// Fermion states on a 4^4 lattice, on 1 and 4 processes: the registry, its
// default group and reader, the simple (also for staggered fermions) and
// periodic states and the sharing of their BCs, the stout parameters, and
// the stout and SLIC states: their levels and fat links under BCs with and
// without nontrivialP, and the stout force chain against a finite
// difference for the simple, twisted and Schroedinger-functional BCs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actions/ferm/fermbcs/fermbc_factory.h"
#include "actions/ferm/fermbcs/fermbcs_aggregate.h"
#include "actions/ferm/fermbcs/simple_fermbc.h"
#include "actions/ferm/fermstates/ferm_createstate_aggregate.h"
#include "actions/ferm/fermstates/stout_fermstate.h"
#include "actions/gauge/gaugebcs/periodic_gaugebc.h"
#include "states_test_util.h"
#include "util/gauge/stout_utils.h"

using namespace statestest;
using Veltra::CreateWilsonTypeFermState;
using Veltra::Handle;
using Veltra::LinkFields;
using Veltra::StoutFermStateParams;
using Veltra::WilsonTypeFermState;

namespace {

struct Lattice4 {
  Lattice4() {
    gaugetest::ensureLayout(4, 4, 4, 4);
    Veltra::CreateFermStateEnv::registerAll();
  }
};

class FermStates : public ::testing::Test, public Lattice4 {
 protected:
  Gauge u = randomGauge(71);
};

// The creator of a fermion action element with `inner` content.
Handle<CreateWilsonTypeFermState> creatorOf(const std::string& inner) {
  auto xml = xmlOf("<FermionAction>" + inner + "</FermionAction>");
  return Veltra::CreateFermStateEnv::reader(*xml, "/FermionAction");
}
Handle<WilsonTypeFermState> stateOf(const Handle<CreateWilsonTypeFermState>& c, const Gauge& u) {
  return Handle<WilsonTypeFermState>((*c)(u));
}
StoutFermStateParams paramsOf(const std::string& inner) {
  auto xml = xmlOf("<S>" + inner + "</S>");
  return StoutFermStateParams(*xml, "/S");
}
Gauge modified(const Veltra::BoundCond<LinkFields, LinkFields>& bc, const Gauge& v) {
  Gauge w = v;
  bc.modify(w);
  return w;
}

const char antiperiodic[] = "<boundary>1 1 1 -1</boundary>";
const char twisted[] =
    "<FermionBC><FermBC>TWISTED_FERMBC</FermBC><boundary>1 1 1 -1</boundary>"
    "<phases_by_pi>0.5 0.25 1</phases_by_pi><phases_dir>0 1 2</phases_dir></FermionBC>";
const char nonpert[] =
    "<FermionBC><FermBC>SCHROEDINGER_NONPERT_FERMBC</FermBC><SchrPhiMult>1</SchrPhiMult>"
    "<decay_dir>3</decay_dir><loop_extent>1</loop_extent><theta>0.1 0.2 0.3</theta></FermionBC>";
std::string stoutGroup(const std::string& kind, const std::string& bc, int n_smear,
                       const std::string& extra = "") {
  return "<FermState><Name>" + kind + "</Name>" + bc + "<rho>0.12</rho><n_smear>" +
         std::to_string(n_smear) + "</n_smear>" + extra + "</FermState>";
}

TEST_F(FermStates, RegistryHoldsTheFourKeysAndTheFermionBCs) {
  EXPECT_TRUE(Veltra::CreateFermStateEnv::registerAll());
  const std::vector<std::string> expected = {"PERIODIC_FERM_STATE", "SIMPLE_FERM_STATE",
                                             "SLIC_FERM_STATE", "STOUT_FERM_STATE"};
  EXPECT_EQ(Veltra::TheCreateFermStateFactory::Instance().keys(), expected);
  EXPECT_EQ(Veltra::TheWilsonTypeFermBCFactory::Instance().keys().size(), 8u);
}

// The default group makes a periodic creator whatever else the XML holds;
// each periodic state has a BC of its own and the links as given.
TEST_F(FermStates, DefaultGroupAndPeriodicStates) {
  const Veltra::GroupXML_t g = Veltra::CreateFermStateEnv::nullXMLGroup();
  EXPECT_EQ(g.id, "PERIODIC_FERM_STATE");
  EXPECT_EQ(g.path, "FermState");
  EXPECT_EQ(g.xml.find("<?xml"), std::string::npos);
  auto xml = xmlOf(g.xml);
  std::string name;
  ZAM::read(*xml, "/FermState/Name", name);
  EXPECT_EQ(name, "PERIODIC_FERM_STATE");
  const Handle<CreateWilsonTypeFermState> c(
      Veltra::TheCreateFermStateFactory::Instance().createObject(g.id, *xml, g.path));
  const Handle<WilsonTypeFermState> a = stateOf(c, u), b = stateOf(c, u);
  EXPECT_TRUE(sameBits(a->getLinks(), u));
  EXPECT_NE(&a->getBC(), &b->getBC());
  EXPECT_NE(&a->getBC(), &c->getBC());

  // Named in an action's FermState group, BC elements beside it are ignored.
  const Handle<WilsonTypeFermState> p =
      stateOf(creatorOf(std::string("<FermState><Name>PERIODIC_FERM_STATE</Name>") + antiperiodic +
                        "</FermState>" + antiperiodic),
              u);
  EXPECT_TRUE(sameBits(p->getLinks(), u));
}

// The simple state: the links with the BC applied once, from the action's
// own element without a FermState group; the creator and its states share
// one BC, which outlives the creator.
TEST_F(FermStates, SimpleStateSharesItsBC) {
  Handle<CreateWilsonTypeFermState> c = creatorOf(antiperiodic);
  Gauge v = u;
  const Handle<WilsonTypeFermState> a = stateOf(c, v), b = stateOf(c, v);
  v[0] = randomGauge(72)[0];
  Gauge expected = u;
  expected[3] *=
      ZAM::where(ZAM::Layout::latticeCoordinate(3) == 3, ZAM::Integer(-1), ZAM::Integer(1));
  EXPECT_TRUE(sameBits(a->getLinks(), expected));
  EXPECT_EQ(&a->getBC(), &c->getBC());
  EXPECT_EQ(&b->getBC(), &c->getBC());
  EXPECT_EQ(&*a->getFermBC(), &*c->getFermBC());
  const Veltra::WilsonTypeFermBC* bc = &c->getBC();
  c = creatorOf("<FermState><Name>PERIODIC_FERM_STATE</Name></FermState>");
  EXPECT_EQ(&a->getBC(), bc);
  EXPECT_EQ(a->getFermBC().count(), 3);  // a, b and this handle

  // With the periodic fermion BC the simple state changes nothing.
  EXPECT_TRUE(sameBits(
      stateOf(creatorOf("<FermionBC><FermBC>PERIODIC_FERMBC</FermBC></FermionBC>"), u)->getLinks(),
      u));
}

// The templates serve the staggered fermion too.
TEST_F(FermStates, StaggeredSimpleState) {
  typedef ZAM::LatticeStaggeredFermion S;
  ZAM::multi1d<int> b(4);
  b[0] = -1;
  b[1] = b[2] = b[3] = 1;
  const Handle<Veltra::FermBC<S, LinkFields, LinkFields>> bc(new Veltra::SimpleFermBC<S>(
      Handle<Veltra::GaugeBC<LinkFields, LinkFields>>(new Veltra::PeriodicGaugeBC()), b));
  const Veltra::CreateSimpleFermState<S> c(bc);
  const Handle<Veltra::FermState<S, LinkFields, LinkFields>> s(c(u));
  Gauge expected = u;
  expected[0] *=
      ZAM::where(ZAM::Layout::latticeCoordinate(0) == 3, ZAM::Integer(-1), ZAM::Integer(1));
  EXPECT_TRUE(sameBits(s->getLinks(), expected));
  EXPECT_EQ(&s->getBC(), &*bc);
}

// rho and the mask after reading: orthog_dir excluded (default 3, also
// when given twice), none excluded for a value outside 0..3.
TEST_F(FermStates, StoutParameters) {
  struct Case {
    std::string extra;
    int excluded;
    bool default_line;
  } cases[] = {{"", 3, true},
               {"<orthog_dir>1</orthog_dir><orthog_dir>2</orthog_dir>", 3, true},
               {"<orthog_dir>0</orthog_dir>", 0, false},
               {"<orthog_dir>-1</orthog_dir>", -1, false},
               {"<orthog_dir>4</orthog_dir>", -1, false}};
  for (const Case& c : cases) {
    StoutFermStateParams p;
    const std::string out =
        coutOf([&] { p = paramsOf("<rho>0.2</rho><n_smear>3</n_smear>" + c.extra); });
    if (primary()) {
      EXPECT_EQ(out, c.default_line ? "Using Default value: orthog_dir = 3, spatial only smearing\n"
                                    : "");
    }
    EXPECT_EQ(p.n_smear, 3);
    for (int mu = 0; mu < 4; ++mu) {
      EXPECT_EQ(p.smear_mask[mu], mu != c.excluded) << c.extra << " " << mu;
      for (int nu = 0; nu < 4; ++nu) {
        const bool on = mu != nu && mu != c.excluded && nu != c.excluded;
        EXPECT_EQ(gaugetest::toDouble(p.rho(mu, nu)), on ? 0.2 : 0.0) << c.extra << " " << mu << nu;
      }
    }
  }
  const StoutFermStateParams zero =
      paramsOf("<rho>0</rho><n_smear>1</n_smear><orthog_dir>3</orthog_dir>");
  for (int mu = 0; mu < 4; ++mu)
    for (int nu = 0; nu < 4; ++nu) EXPECT_EQ(gaugetest::toDouble(zero.rho(mu, nu)), 0.0);
  const StoutFermStateParams d;
  EXPECT_EQ(d.n_smear, 0);
  EXPECT_EQ(d.orthog_dir, 4);
  for (int mu = 0; mu < 4; ++mu) EXPECT_TRUE(d.smear_mask[mu]);
}

// The smearing parameters read back from what they write.
TEST_F(FermStates, StoutParametersReadBack) {
  const StoutFermStateParams p =
      paramsOf("<rho>0.2</rho><n_smear>3</n_smear><orthog_dir>1</orthog_dir>");
  const StoutFermStateParams q = statestest::writtenAndReadBack(p);
  EXPECT_EQ(gaugetest::toDouble(q.rho_value), 0.2);
  EXPECT_EQ(q.n_smear, 3);
  EXPECT_EQ(q.orthog_dir, 1);
  for (int mu = 0; mu < 4; ++mu) {
    EXPECT_EQ(q.smear_mask[mu], p.smear_mask[mu]);
    for (int nu = 0; nu < 4; ++nu)
      EXPECT_EQ(gaugetest::toDouble(q.rho(mu, nu)), gaugetest::toDouble(p.rho(mu, nu)));
  }
}

// The levels by hand: level 0 modified only for a BC with nontrivialP,
// later levels likewise, and the fat links modified once more.
TEST_F(FermStates, StoutLevelsAndFatLinks) {
  for (const char* bc : {antiperiodic, twisted, nonpert}) {
    for (const char* kind : {"STOUT_FERM_STATE", "SLIC_FERM_STATE"}) {
      const Handle<CreateWilsonTypeFermState> c =
          creatorOf(stoutGroup(kind, bc, 2, "<orthog_dir>-1</orthog_dir>"));
      const Handle<WilsonTypeFermState> s = stateOf(c, u);
      const auto& st = dynamic_cast<const Veltra::StoutFermState&>(*s);
      const StoutFermStateParams p =
          paramsOf("<rho>0.12</rho><n_smear>2</n_smear><orthog_dir>-1</orthog_dir>");
      const bool nontrivial = c->getBC().nontrivialP();
      Gauge level = nontrivial ? modified(c->getBC(), u) : u;
      EXPECT_TRUE(sameBits(st.getThinLinks(), level)) << bc;
      for (int k = 1; k <= 2; ++k) {
        Gauge next(4);
        Veltra::Stouting::smear_links(level, next, p.smear_mask, p.rho);
        level = nontrivial ? modified(c->getBC(), next) : next;
      }
      EXPECT_TRUE(sameBits(s->getLinks(), modified(c->getBC(), level))) << bc;
    }
  }
  // n_smear 0 with the twist: the simple state's links, the twist once.
  const Handle<WilsonTypeFermState> s0 =
      stateOf(creatorOf(stoutGroup("STOUT_FERM_STATE", twisted, 0)), u);
  const Handle<WilsonTypeFermState> simple = stateOf(creatorOf(twisted), u);
  EXPECT_TRUE(sameBits(s0->getLinks(), simple->getLinks()));
}

// S(u) = Re sum tr(W fat(u)); along u -> u + h X u, dS/dh = Re sum tr(D X)
// with D = deriv(W).
TEST_F(FermStates, StoutForceMatchesFiniteDifference) {
  const Gauge W = matrixField(73), X = matrixField(74);
  for (const char* bc : {antiperiodic, twisted, nonpert}) {
    for (const std::string& extra :
         {std::string("<orthog_dir>-1</orthog_dir>"), std::string("<orthog_dir>2</orthog_dir>")}) {
      for (int n : {0, 2}) {
        const Handle<CreateWilsonTypeFermState> c =
            creatorOf(stoutGroup("STOUT_FERM_STATE", bc, n, extra));
        Gauge D = W;
        stateOf(c, u)->deriv(D);
        const double analytic = reTrace(D, X);
        const double numeric = derivative(
            [&](double h) { return reTrace(W, stateOf(c, leftPerturbed(u, X, h))->getLinks()); },
            2.5e-4);
        EXPECT_LE(std::fabs(numeric - analytic), 1e-9 * std::fabs(analytic))
            << bc << extra << " n_smear " << n << ": analytic " << analytic << " numeric "
            << numeric;
      }
    }
  }
}

// fatForceToThin is deriv without the final product with level 0, and its
// output takes the input's length; SLIC's deriv is that product alone.
TEST_F(FermStates, FatForceToThinAndSLIC) {
  const Gauge W = matrixField(75);
  const Handle<WilsonTypeFermState> s =
      stateOf(creatorOf(stoutGroup("STOUT_FERM_STATE", nonpert, 2)), u);
  const auto& st = dynamic_cast<const Veltra::StoutFermState&>(*s);
  Gauge thin(7);
  st.fatForceToThin(W, thin);
  ASSERT_EQ(thin.size(), 4);
  Gauge D = W;
  s->deriv(D);
  for (int mu = 0; mu < 4; ++mu) {
    const ZAM::LatticeColorMatrix want = st.getThinLinks()[mu] * thin[mu];
    EXPECT_TRUE(sameBits(D[mu], want)) << mu;
  }
  const Handle<WilsonTypeFermState> slic =
      stateOf(creatorOf(stoutGroup("SLIC_FERM_STATE", nonpert, 2)), u);
  const auto& sl = dynamic_cast<const Veltra::StoutFermState&>(*slic);
  Gauge E = W;
  slic->deriv(E);
  for (int mu = 0; mu < 4; ++mu) {
    const ZAM::LatticeColorMatrix want = sl.getThinLinks()[mu] * W[mu];
    EXPECT_TRUE(sameBits(E[mu], want)) << mu;
  }
  EXPECT_TRUE(sameBits(slic->getLinks(), s->getLinks()));
}

}  // namespace
