// The link-smearing factory on a 4^4 lattice, on 1 and 4 processes: its
// four kinds registered once, and the default group, which names NONE and
// leaves the field bit for bit.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "link_smearing_test_util.h"
#include "zam_xmlio.h"

using namespace gaugetest;
using namespace smeartest;
using ZAM::LatticeColorMatrix;

namespace {

TEST_F(LinkSmearingTest, RegistersTheFourKindsOnce) {
  EXPECT_TRUE(Veltra::LinkSmearingEnv::registerAll());
  EXPECT_TRUE(Veltra::LinkSmearingEnv::registerAll());
  EXPECT_EQ(Veltra::TheLinkSmearingFactory::Instance().keys(),
            (std::vector<std::string>{"APE_SMEAR", "HYP_SMEAR", "NONE", "STOUT_SMEAR"}));
}

TEST_F(LinkSmearingTest, DefaultGroupIsNoneAndLeavesTheFieldBitForBit) {
  const Veltra::GroupXML_t g = Veltra::LinkSmearingEnv::nullXMLGroup();
  EXPECT_EQ(g.id, "NONE");
  EXPECT_EQ(g.path, "");
  std::istringstream is(g.xml);
  ZAM::XMLReader r(is);
  int version = 0;
  std::string type;
  ZAM::read(r, "/LinkSmearing/version", version);
  ZAM::read(r, "/LinkSmearing/LinkSmearingType", type);
  EXPECT_EQ(version, 1);
  EXPECT_EQ(type, "NONE");
  if (ZAM::Layout::primaryNode()) {
    EXPECT_EQ(g.xml.rfind("<?xml", 0), 0u);  // a whole document
  }

  Veltra::LinkSmearingEnv::registerAll();
  Veltra::Handle<Veltra::LinkSmearing> none(
      Veltra::TheLinkSmearingFactory::Instance().createObject(g.id, r, g.path));
  Gauge v(u);
  EXPECT_PRINTS("", (*none)(v););
  for (int mu = 0; mu < ZAM::Nd; ++mu) EXPECT_TRUE(sameField(v[mu], u[mu])) << mu;
}

}  // namespace
