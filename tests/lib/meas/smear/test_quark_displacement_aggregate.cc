// The quark-displacement factories on a 4^3 x 8 lattice, on 1 and 4
// processes: their keys, registered once, and the default group (NONE,
// without prologue) whose product changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "meas/smear/quark_displacement_aggregate.h"
#include "quark_smearing_test_util.h"
#include "quark_test_util.h"

using namespace quarksmeartest;

namespace {

TEST_F(QuarkSmearingTest, DisplacementFactoriesHoldTheirKeysOnce) {
  EXPECT_TRUE(Veltra::QuarkDisplacementEnv::registerAll());
  const std::vector<std::string> keys = {"NONE", "SIMPLE_DISPLACEMENT"};
  EXPECT_EQ(Veltra::TheColorVecDisplacementFactory::Instance().keys(), keys);
}

// The default group: NONE, no prologue (it is inserted into other
// documents), and a product that changes nothing.
TEST_F(QuarkSmearingTest, DefaultDisplacementGroupIsNoneWithoutPrologue) {
  const Veltra::GroupXML_t g = Veltra::QuarkDisplacementEnv::nullXMLGroup();
  EXPECT_EQ(g.id, "NONE");
  EXPECT_EQ(g.path, "");
  if (ZAM::Layout::primaryNode()) {
    EXPECT_EQ(g.xml,
              "\n<Displacement>\n  <DisplacementType>NONE</DisplacementType>\n</Displacement>");
  }
  const LatticeFermion psi = randomField<LatticeFermion>(44);
  LatticeFermion out(psi);
  (*Veltra::createFromGroup<Veltra::TheFermDisplacementFactory>(g, "/Displacement"))(
      out, unitGauge(), Veltra::MINUS);
  EXPECT_TRUE(sameBitsField(out, psi));
}

}  // namespace
