// Fermion boundary conditions on a 4^4 lattice, on 1 and 4 processes: the
// registry and the two forms of its reader, the simple, periodic and
// twisted kinds against factors and phases worked out here (with the
// holonomy once around the lattice as the physical check of a twist), and
// the Schroedinger-functional kinds' masks, including the Dirichlet kind
// that zeroes every face.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actions/ferm/fermbcs/fermbc_factory.h"
#include "actions/ferm/fermbcs/fermbcs_aggregate.h"
#include "actions/ferm/fermbcs/schr_fermbcs.h"
#include "actions/ferm/fermbcs/simple_fermbc.h"
#include "actions/ferm/fermbcs/twisted_fermbc.h"
#include "actions/gauge/gaugebcs/periodic_gaugebc.h"
#include "actions/gauge/gaugebcs/schr_gaugebcs.h"
#include "states_test_util.h"

using namespace statestest;
using gaugetest::at;
using gaugetest::dist;
using gaugetest::unitM;
using Veltra::WilsonTypeFermBC;

namespace {

const long double pi = 3.141592653589793238462643383279502884L;
typedef Veltra::Handle<WilsonTypeFermBC> BC;

struct Lattice4 {
  Lattice4() {
    gaugetest::ensureLayout(4, 4, 4, 4);
    Veltra::WilsonTypeFermBCEnv::registerAll();
  }
};

class FermBCs : public ::testing::Test, public Lattice4 {
 protected:
  Gauge u = randomGauge(41);
};

// The BC an action element with `inner` content gives through the reader.
BC fromXML(const std::string& inner) {
  auto xml = xmlOf("<FermionAction>" + inner + "</FermionAction>");
  return Veltra::WilsonTypeFermBCEnv::reader(*xml, "/FermionAction");
}
std::string group(const std::string& key, const std::string& params) {
  return "<FermionBC><FermBC>" + key + "</FermBC>" + params + "</FermionBC>";
}
std::string schr(double mult, int dir, int extent, const std::string& theta) {
  std::ostringstream os;
  os << "<SchrPhiMult>" << mult << "</SchrPhiMult><decay_dir>" << dir << "</decay_dir><loop_extent>"
     << extent << "</loop_extent><theta>" << theta << "</theta>";
  return os.str();
}

Gauge modified(const BC& bc, const Gauge& v) {
  Gauge w = v;
  bc->modify(w);
  return w;
}

// Every link of direction mu is factor(x) times the original.
bool linksAre(const Gauge& v, const Gauge& ref, int mu,
              const std::function<Cx(const Coords&)>& factor) {
  return everySite([&](int i) {
    const Cx f = factor(coords(i));
    if (f == Cx(1))
      return std::memcmp(&v[mu].elem(i), &ref[mu].elem(i), sizeof(v[mu].elem(i))) == 0;
    return dist(at(v[mu], i), f * at(ref[mu], i)) <= 1e-15L;
  });
}

TEST_F(FermBCs, RegistryHoldsTheEightKeysOnce) {
  EXPECT_TRUE(Veltra::WilsonTypeFermBCEnv::registerAll());
  const std::vector<std::string> expected = {"PERIODIC_FERMBC",
                                             "SCHROEDINGER_CHROMOMAG_FERMBC",
                                             "SCHROEDINGER_COUPLING_FERMBC",
                                             "SCHROEDINGER_DIRICHLET_FERMBC",
                                             "SCHROEDINGER_NONPERT_FERMBC",
                                             "SCHROEDINGER_TRIVIAL_FERMBC",
                                             "SIMPLE_FERMBC",
                                             "TWISTED_FERMBC"};
  EXPECT_EQ(Veltra::TheWilsonTypeFermBCFactory::Instance().keys(), expected);
}

TEST_F(FermBCs, UnknownKeyThrowsTheFactoryText) {
  try {
    fromXML(group("NO_SUCH_FERMBC", ""));
    ADD_FAILURE() << "no exception";
  } catch (const std::string& e) {
    EXPECT_EQ(e, "Factory error: unknown identifier: id = NO_SUCH_FERMBC\n");
  }
}

// boundary[mu] multiplies the links of the last slice of direction mu: 1
// changes nothing, -1 flips the sign, 0 opens, 2 doubles (no range check).
TEST_F(FermBCs, SimpleFactorsOnTheLastSlice) {
  const int cases[][4] = {{1, 1, 1, 1}, {1, 1, 1, -1}, {0, 1, 2, -1}};
  for (const auto& b : cases) {
    std::ostringstream os;
    os << "<boundary>" << b[0] << " " << b[1] << " " << b[2] << " " << b[3] << "</boundary>";
    const BC bc = fromXML(group("SIMPLE_FERMBC", os.str()));
    EXPECT_FALSE(bc->nontrivialP());
    const Gauge v = modified(bc, u);
    for (int mu = 0; mu < 4; ++mu)
      EXPECT_TRUE(linksAre(
          v, u, mu, [&](const Coords& x) { return x[mu] == extent(mu) - 1 ? Cx(b[mu]) : Cx(1); }))
          << os.str() << " direction " << mu;
    Gauge z = v;
    bc->zero(z);
    EXPECT_TRUE(sameBits(z, v));
  }
}

// The group form and the bare boundary form give the same BC; with both,
// the group is used.
TEST_F(FermBCs, GroupAndBareFormsAgree) {
  const Gauge a = modified(fromXML(group("SIMPLE_FERMBC", "<boundary>1 1 1 -1</boundary>")), u);
  const Gauge b = modified(fromXML("<boundary>1 1 1 -1</boundary>"), u);
  const Gauge c = modified(fromXML("<boundary>1 1 1 1</boundary>" +
                                   group("SIMPLE_FERMBC", "<boundary>1 1 1 -1</boundary>")),
                           u);
  EXPECT_TRUE(sameBits(a, b));
  EXPECT_TRUE(sameBits(a, c));
  EXPECT_FALSE(sameBits(a, u));
}

TEST_F(FermBCs, PeriodicAndSimpleLeaveFermionsAlone) {
  ZAM::LatticeFermion psi;
  ZAM::gaussian(psi);
  for (const BC& bc :
       {fromXML(group("PERIODIC_FERMBC", "")), fromXML("<boundary>1 1 1 -1</boundary>"),
        fromXML(group("TWISTED_FERMBC",
                      "<boundary>1 1 1 -1</boundary><phases_by_pi>0.3 0 0</phases_by_pi>"
                      "<phases_dir>0 1 2</phases_dir>"))}) {
    ZAM::LatticeFermion chi = psi;
    bc->modifyF(chi);
    bc->modifyF(chi, ZAM::even);
    ZAM::multi1d<ZAM::LatticeFermion> chis(2);
    chis[0] = psi;
    chis[1] = psi;
    bc->modifyF(chis);
    bc->modifyF(chis, ZAM::odd);
    EXPECT_TRUE(sameBits(chi, psi));
    EXPECT_TRUE(sameBits(chis[0], psi) && sameBits(chis[1], psi));
  }
  EXPECT_TRUE(sameBits(modified(fromXML(group("PERIODIC_FERMBC", "")), u), u));
}

// The records written back as a FermionBC group make the same BC again;
// with the path "." the elements stand in the caller's element.
TEST_F(FermBCs, WrittenRecordsReadBack) {
  const std::string twist =
      "<boundary>1 1 1 -1</boundary><phases_by_pi>0.5 0.25 1</phases_by_pi><phases_dir>0 1 "
      "3</phases_dir>";
  auto in = xmlOf("<G>" + twist + "</G>");
  const Veltra::TwistedFermBCParams tp(*in, "/G");
  const Veltra::SimpleFermBCParams sp(*in, "/G");
  for (const std::string& path : {std::string("FermionBC"), std::string(".")}) {
    ZAM::XMLBufferWriter tw, sw;
    ZAM::push(tw, "FermionAction");
    Veltra::write(tw, path, tp);
    ZAM::pop(tw);
    ZAM::push(sw, "FermionAction");
    Veltra::write(sw, path, sp);
    ZAM::pop(sw);
    ZAM::XMLReader tr(tw), sr(sw);
    if (path == ".") {
      // The elements in the action's own element: the bare boundary form.
      EXPECT_EQ(tr.count("/FermionAction/FermBC"), 1);
      EXPECT_TRUE(sameBits(modified(Veltra::WilsonTypeFermBCEnv::reader(sr, "/FermionAction"), u),
                           modified(fromXML("<boundary>1 1 1 -1</boundary>"), u)));
      continue;
    }
    EXPECT_TRUE(sameBits(modified(Veltra::WilsonTypeFermBCEnv::reader(tr, "/FermionAction"), u),
                         modified(fromXML(group("TWISTED_FERMBC", twist)), u)));
    EXPECT_TRUE(sameBits(modified(Veltra::WilsonTypeFermBCEnv::reader(sr, "/FermionAction"), u),
                         modified(fromXML("<boundary>1 1 1 -1</boundary>"), u)));
  }
}

// The twist exp(i pi theta / L) on every link of the named directions, on
// top of the simple factors.
TEST_F(FermBCs, TwistedPhases) {
  struct Case {
    const char *boundary, *phases, *dirs;
    long double angle[4];  // the expected phase of each direction, in units of pi / L
  } cases[] = {
      {"1 1 1 1", "0 0 0", "0 1 2", {0, 0, 0, 0}},
      {"1 1 1 1", "1 0 0", "0 1 2", {1, 0, 0, 0}},
      {"1 1 1 -1", "0.5 0.5 0", "0 0 1", {1, 0, 0, 0}},
      {"1 1 1 -1", "0.25 -1 2", "3 1 3", {0, -1, 0, 2.25}},
  };
  for (const Case& c : cases) {
    const BC bc = fromXML(group(
        "TWISTED_FERMBC", std::string("<boundary>") + c.boundary + "</boundary><phases_by_pi>" +
                              c.phases + "</phases_by_pi><phases_dir>" + c.dirs + "</phases_dir>"));
    const BC simple = fromXML(std::string("<boundary>") + c.boundary + "</boundary>");
    const Gauge base = modified(simple, u);
    const Gauge v = modified(bc, u);
    for (int mu = 0; mu < 4; ++mu)
      EXPECT_TRUE(
          linksAre(v, base, mu,
                   [&](const Coords&) { return std::polar(1.0L, c.angle[mu] * pi / extent(mu)); }))
          << c.phases << " / " << c.dirs << " direction " << mu;
    EXPECT_FALSE(bc->nontrivialP());
  }
}

// On the unit field, the product of the links once around the lattice in a
// twisted direction is exp(i pi theta) times the integer factor.
TEST_F(FermBCs, TwistHolonomy) {
  const BC bc = fromXML(group("TWISTED_FERMBC",
                              "<boundary>1 -1 1 1</boundary><phases_by_pi>0.7 0.4 0</phases_by_pi>"
                              "<phases_dir>0 1 2</phases_dir>"));
  const Gauge v = modified(bc, unitGauge());
  const Cx expected[3] = {std::polar(1.0L, 0.7L * pi), -std::polar(1.0L, 0.4L * pi), Cx(1)};
  for (int mu = 0; mu < 3; ++mu) {
    ZAM::LatticeColorMatrix loop = v[mu];
    for (int step = 1; step < extent(mu); ++step) loop = v[mu] * ZAM::shift(loop, ZAM::FORWARD, mu);
    EXPECT_TRUE(everySite([&](int i) {
      return dist(at(loop, i), expected[mu] * unitM()) <= 1e-14L;
    })) << mu;
  }
}

// The standard SF kinds zero fermions on the decay slices 0 and L - 1, the
// Dirichlet kind on every face: 256 - 2^4 = 240 sites of 4^4.
TEST_F(FermBCs, SchroedingerFermionMasks) {
  ZAM::LatticeFermion psi;
  ZAM::gaussian(psi);
  const std::vector<std::string> standard = {
      "SCHROEDINGER_TRIVIAL_FERMBC", "SCHROEDINGER_NONPERT_FERMBC", "SCHROEDINGER_COUPLING_FERMBC",
      "SCHROEDINGER_CHROMOMAG_FERMBC"};
  for (const std::string& key : standard) {
    const BC bc = fromXML(group(key, schr(1.0, 3, 1, "0 0 0")));
    const auto& schr_bc = dynamic_cast<const Veltra::SchrFermBC&>(*bc);
    EXPECT_EQ(countTrue(schr_bc.lSFmaskF()), 128L) << key;
    ZAM::LatticeFermion chi = psi;
    bc->modifyF(chi);
    EXPECT_TRUE(everySite([&](int i) {
      const int t = coords(i)[3];
      const bool boundary = t == 0 || t == 3;
      return boundary ? ZAM::localNorm2(chi.elem(i)).elem().elem().elem() == 0
                      : std::memcmp(&chi.elem(i), &psi.elem(i), sizeof(chi.elem(i))) == 0;
    })) << key;
    EXPECT_TRUE(bc->nontrivialP());
  }

  const BC dirichlet =
      fromXML(group("SCHROEDINGER_DIRICHLET_FERMBC", schr(1.0, 3, 1, "0.3 0.1 0.2")));
  const auto& d = dynamic_cast<const Veltra::SchrFermBC&>(*dirichlet);
  EXPECT_EQ(countTrue(d.lSFmaskF()), 240L);
  ZAM::LatticeFermion chi = psi;
  dirichlet->modifyF(chi);
  EXPECT_TRUE(everySite([&](int i) {
    const Coords x = coords(i);
    bool inside = true;
    for (int mu = 0; mu < 4; ++mu) inside = inside && (x[mu] == 1 || x[mu] == 2);
    return inside ? std::memcmp(&chi.elem(i), &psi.elem(i), sizeof(chi.elem(i))) == 0
                  : ZAM::localNorm2(chi.elem(i)).elem().elem().elem() == 0;
  }));
  // Its links are the Dirichlet twin's, theta unused.
  const Veltra::SchrDirichletGaugeBC twin{Veltra::SchrGaugeBCParams()};
  EXPECT_TRUE(sameBits(d.SFBndFld(), twin.SFBndFld()));
  Gauge a = u, b = u;
  dirichlet->modify(a);
  twin.modify(b);
  EXPECT_TRUE(sameBits(a, b));
}

}  // namespace
