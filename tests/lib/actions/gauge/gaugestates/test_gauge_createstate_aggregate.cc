// The gauge-state registry and its default group, on 4^4 and on 1 and 4
// processes.
#include <gtest/gtest.h>

#include "gaugestate_test_util.h"

namespace {

using namespace gaugestatetest;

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

}  // namespace
