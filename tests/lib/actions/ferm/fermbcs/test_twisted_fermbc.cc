// The twisted fermion boundary condition: the twist on every link of the
// named directions, and its holonomy on the unit field; on 4^4 and on 1 and
// 4 processes.
#include <gtest/gtest.h>

#include "fermbc_test_util.h"

namespace {

using namespace fermbctest;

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

}  // namespace
