// The clover action parameters and the mass rule, on 1 and 2 processes:
// the defaults, Mass or Kappa, u0 and its default, the isotropic and
// anisotropic coefficient elements with the lines the reader prints, and
// the writer read back. The fatal paths run in probes/fermacts_probe.cc.
#include <gtest/gtest.h>

#include <string>

#include "actions/ferm/fermacts/clover_fermact_params_w.h"
#include "states_test_util.h"
#include "zam_xmlio.h"

using statestest::coutOf;
using statestest::primary;
using statestest::xmlOf;
using Veltra::CloverFermActParams;

namespace {

struct Lattice {
  Lattice() { gaugetest::ensureLayout(); }
};

class CloverParams : public ::testing::Test, public Lattice {};

double d(const ZAM::Real& r) { return gaugetest::toDouble(r); }

CloverFermActParams readText(const std::string& inner) {
  auto xml = xmlOf("<FermionAction>" + inner + "</FermionAction>");
  CloverFermActParams p;
  Veltra::read(*xml, "/FermionAction", p);
  return p;
}
// The record and the text the reader printed (the primary node's).
CloverFermActParams fromText(const std::string& inner, std::string* out = nullptr) {
  CloverFermActParams p;
  const std::string text = coutOf([&] { p = readText(inner); });
  if (out) *out = text;
  return p;
}

TEST_F(CloverParams, Defaults) {
  const CloverFermActParams p;
  EXPECT_EQ(d(p.Mass), 0.0);
  EXPECT_EQ(d(p.clovCoeffR), 0.0);
  EXPECT_EQ(d(p.clovCoeffT), 0.0);
  EXPECT_EQ(d(p.u0), 1.0);
  EXPECT_FALSE(p.anisoParam.anisoP);
  EXPECT_EQ(p.anisoParam.t_dir, 3);
}

// Mass and clovCoeff alone: u0 1 and both coefficients, with the u0 and
// coefficient lines; a mass from Kappa prints its line first.
TEST_F(CloverParams, IsotropicGroup) {
  std::string out;
  CloverFermActParams p = fromText("<Mass>-0.25</Mass><clovCoeff>1.75</clovCoeff>", &out);
  EXPECT_EQ(d(p.Mass), -0.25);
  EXPECT_EQ(d(p.u0), 1.0);
  EXPECT_EQ(d(p.clovCoeffR), 1.75);
  EXPECT_EQ(d(p.clovCoeffT), 1.75);
  EXPECT_EQ(out, primary() ? "u0 is 1\nclovCoeff=1.75\nclovCoeffR=1.75\nclovCOeffT=1.75\n" : "");
  p = fromText("<Kappa>0.1</Kappa><u0>0.8</u0><clovCoeff>2</clovCoeff>", &out);
  EXPECT_EQ(d(p.Mass), 1.0);
  EXPECT_EQ(d(p.u0), 0.8);
  EXPECT_EQ(out, primary() ? "Kappa is 0.1  Mass is 1\nclovCoeff=2\nclovCoeffR=2\nclovCOeffT=2\n" : "");
  p = fromText("<Kappa>0.125</Kappa><clovCoeff>1</clovCoeff>");
  EXPECT_EQ(d(p.Mass), 0.0);
}

// Anisotropic: clovCoeffR and clovCoeffT are required, clovCoeff is not
// read; an isotropic AnisoParam group leaves the defaults.
TEST_F(CloverParams, AnisotropicGroup) {
  const std::string aniso =
      "<AnisoParam><anisoP>true</anisoP><t_dir>3</t_dir><xi_0>2.5</xi_0><nu>0.9</nu></AnisoParam>";
  const CloverFermActParams p =
      fromText("<Mass>0.1</Mass>" + aniso + "<clovCoeffR>1.1</clovCoeffR><clovCoeffT>1.4</clovCoeffT>"
               "<clovCoeff>9</clovCoeff>");
  EXPECT_TRUE(p.anisoParam.anisoP);
  EXPECT_EQ(p.anisoParam.xi_0, 2.5);
  EXPECT_EQ(d(p.clovCoeffR), 1.1);
  EXPECT_EQ(d(p.clovCoeffT), 1.4);
  EXPECT_THROW(readText("<Mass>0.1</Mass>" + aniso + "<clovCoeff>1.2</clovCoeff>"), std::string);
  EXPECT_THROW(readText("<Mass>0.1</Mass>"), std::string);
  const CloverFermActParams q = fromText(
      "<Mass>0.1</Mass><AnisoParam><anisoP>false</anisoP><xi_0>3</xi_0></AnisoParam>"
      "<clovCoeff>1.2</clovCoeff>");
  EXPECT_FALSE(q.anisoParam.anisoP);
  EXPECT_EQ(q.anisoParam.xi_0, 1.0);
}

// The writer's group reads back as the same record, both forms.
TEST_F(CloverParams, WriteReadsBack) {
  CloverFermActParams p;
  p.Mass = 0.3;
  p.clovCoeffR = 1.2;
  p.clovCoeffT = 1.2;
  p.u0 = 0.85;
  for (bool anisoP : {false, true}) {
    if (anisoP) {
      p.clovCoeffT = 0.7;
      p.anisoParam.anisoP = true;
      p.anisoParam.t_dir = 2;
      p.anisoParam.xi_0 = 1.5;
      p.anisoParam.nu = 0.75;
    }
    ZAM::XMLBufferWriter w;
    Veltra::write(w, "FermionAction", p);
    std::istringstream is(w.str());
    ZAM::XMLReader r(is);
    EXPECT_EQ(r.count("/FermionAction/clovCoeff"), anisoP ? 0 : 1);
    EXPECT_EQ(r.count("/FermionAction/AnisoParam"), anisoP ? 1 : 0);
    CloverFermActParams q;
    coutOf([&] { Veltra::read(r, "/FermionAction", q); });
    EXPECT_EQ(d(q.Mass), d(p.Mass));
    EXPECT_EQ(d(q.u0), d(p.u0));
    EXPECT_EQ(d(q.clovCoeffR), d(p.clovCoeffR));
    EXPECT_EQ(d(q.clovCoeffT), d(p.clovCoeffT));
    EXPECT_EQ(q.anisoParam.anisoP, anisoP);
    EXPECT_EQ(q.anisoParam.t_dir, p.anisoParam.t_dir);
    EXPECT_EQ(q.anisoParam.xi_0, p.anisoParam.xi_0);
    EXPECT_EQ(q.anisoParam.nu, p.anisoParam.nu);
  }
}

}  // namespace
