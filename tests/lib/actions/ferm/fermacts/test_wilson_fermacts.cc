// The records of the Wilson-type actions on 1, 2 and 4 processes: the mass
// rule (Kappa to Mass) and the parameter records of the Wilson,
// parity-Wilson, Hamber-Wu and DWF-transfer actions, and those records and
// Chebyshev's read back from what they write.
#include <gtest/gtest.h>

#include "actions/ferm/fermacts/parwilson_fermacts_w.h"
#include "actions/ferm/fermacts/poly_cheb_fermact_w.h"
#include "actions/ferm/fermacts/unprec_dwftransf_fermact_w.h"
#include "actions/ferm/fermacts/unprec_hamberwu_fermact_w.h"
#include "actions/ferm/fermacts/wilson_fermacts_w.h"
#include "wilson_fermacts_test_util.h"

namespace {

using namespace wilsonfermacttest;

TEST_F(Actions, MassRuleAndRecords) {
  struct Case {
    std::string xml;
    double mass;
  };
  // Kappa becomes Mass = 1 / (2 Kappa) - 4: 0.125 gives 4 - 4 = 0 and 0.1 gives 5 - 4 = 1. A Mass
  // is taken as it stands, negative values included.
  for (const Case& c : std::vector<Case>{{"<Kappa>0.125</Kappa>", 0.0},
                                         {"<Kappa>0.1</Kappa>", 1.0},
                                         {"<Mass>-0.25</Mass>", -0.25}}) {
    auto xml = statestest::xmlOf("<FermionAction>" + c.xml + "</FermionAction>");
    EXPECT_EQ(gaugetest::toDouble(Veltra::WilsonFermActParams(*xml, "/FermionAction").Mass),
              c.mass)
        << c.xml;
  }
  // The same mass rule applies inside the parity-Wilson record, next to its own H.
  auto pw = statestest::xmlOf("<a><H>0.5</H><Kappa>0.125</Kappa></a>");
  const Veltra::ParWilsonFermActParams p(*pw, "/a");
  EXPECT_EQ(gaugetest::toDouble(p.Mass), 0.0);
  EXPECT_EQ(gaugetest::toDouble(p.H), 0.5);
  // H is read first: without it the reader's text, not the mass rule.
  auto noH = statestest::xmlOf("<a><Mass>0.1</Mass><Kappa>0.1</Kappa></a>");
  // This group lacks H and also names both Mass and Kappa, so the order of reading decides which
  // complaint is raised.
  EXPECT_THROW(Veltra::ParWilsonFermActParams(*noH, "/a"), std::string);
  auto hw = statestest::xmlOf(
      "<a><Mass>0.1</Mass><u0>0.8</u0><AnisoParam><anisoP>false</anisoP></AnisoParam></a>");
  const Veltra::UnprecHamberWuFermActParams h(*hw, "/a");
  // An AnisoParam group that is present but switched off must leave the record isotropic.
  EXPECT_FALSE(h.anisoParam.anisoP);
  EXPECT_EQ(gaugetest::toDouble(h.u0), 0.8);
  // RsdCG and MaxCG stand directly in the action's group, not in a solver group of their own, and
  // end up in invParam.
  auto dwf = statestest::xmlOf(
      "<a><Mass>0.1</Mass><b5>1.5</b5><c5>0.5</c5><RsdCG>1e-9</RsdCG><MaxCG>77</MaxCG>"
      "<numRestarts>4</numRestarts></a>");
  const Veltra::UnprecDWFTransfFermActParams d(*dwf, "/a");
  EXPECT_EQ(d.invParam.MaxCG, 77);
  // The group asks for 4 restarts, yet the record holds 1: numRestarts is not taken from this XML.
  EXPECT_EQ(d.invParam.numRestarts, 1);
  EXPECT_EQ(gaugetest::toDouble(d.b5), 1.5);
  // The Wilson record writes AnisoParam only when anisotropic.
  Veltra::WilsonFermActParams w;
  // Only Mass is set, so the expected text also shows that a default record counts as isotropic.
  w.Mass = 0.5;
  ZAM::XMLBufferWriter out;
  Veltra::write(out, "WilsonFermActParams", w);
  // The written text is compared on the primary process only.
  if (statestest::primary()) {
    // The comparison is exact, including the leading newline and the two-space indent.
    EXPECT_EQ(out.printCurrentContext(),
              "\n<WilsonFermActParams>\n  <Mass>0.5</Mass>\n</WilsonFermActParams>");
  }
}

// The parity-Wilson, Hamber-Wu, DWF-transfer and Chebyshev records read
// back from what they write.
TEST_F(Actions, RecordsReadBackFromTheirWriters) {
  using gaugetest::toDouble;
  using statestest::writtenAndReadBack;
  // The mass enters as Kappa, and the record written out must read back as the converted value, 1
  // / 0.2 - 4 = 1, without the conversion being applied a second time.
  auto pw = statestest::xmlOf("<a><H>0.5</H><Kappa>0.1</Kappa></a>");
  const Veltra::ParWilsonFermActParams p =
      writtenAndReadBack(Veltra::ParWilsonFermActParams(*pw, "/a"));
  EXPECT_EQ(toDouble(p.H), 0.5);
  EXPECT_EQ(toDouble(p.Mass), 1.0);
  // The same round trip is run for each form of the anisotropy part.
  for (const char* aniso : {"", "<AnisoParam><anisoP>true</anisoP><t_dir>2</t_dir><xi_0>1.5</xi_0>"
                                "<nu>0.75</nu></AnisoParam>"}) {
    auto hw = statestest::xmlOf(std::string("<a><Mass>0.1</Mass><u0>0.8</u0>") + aniso + "</a>");
    // Declared outside the lambda because the reading happens inside the capture, which swallows
    // anything the reader prints, while h0 is needed afterwards.
    Veltra::UnprecHamberWuFermActParams h0;
    statestest::coutOf([&] { h0 = Veltra::UnprecHamberWuFermActParams(*hw, "/a"); });
    const Veltra::UnprecHamberWuFermActParams h = writtenAndReadBack(h0);
    EXPECT_EQ(toDouble(h.Mass), 0.1);
    EXPECT_EQ(toDouble(h.u0), 0.8);
    // Compared with the first reading instead of literals, so values the reader fills in by itself
    // must survive the trip as well.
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
  // Equality is exact, so the writer has to print enough digits for 1e-9 to come back as the same
  // double; the same holds for 0.1 above.
  EXPECT_EQ(toDouble(d.invParam.RsdCG), 1e-9);
  EXPECT_EQ(d.invParam.MaxCG, 77);
  auto pc = statestest::xmlOf(
      "<a><PolyParams><degree>4</degree><UpperBound>2</UpperBound><LowerBound>0.1</LowerBound>"
      "<order>1</order></PolyParams><AuxFermAct><FermAct>WILSON</FermAct><Mass>0.1</Mass>"
      "</AuxFermAct></a>");
  // The first reading is kept under its own name because its AuxFermAct is the reference for the
  // last check.
  const Veltra::PolyChebFermActParams c0(*pc, "/a");
  const Veltra::PolyChebFermActParams c = writtenAndReadBack(c0);
  EXPECT_EQ(c.poly.degree, 4);
  EXPECT_EQ(toDouble(c.poly.UpperBound), 2.0);
  EXPECT_EQ(toDouble(c.poly.LowerBound), 0.1);
  EXPECT_EQ(c.poly.order, 1);
  // The nested auxiliary action must come through the write and the second read unchanged, its
  // FermAct and Mass included.
  EXPECT_EQ(c.AuxFermAct, c0.AuxFermAct);
}

}  // namespace
