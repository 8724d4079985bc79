// The fermion-state registry, its default group and the periodic states it
// makes, on 4^4 and on 1 and 4 processes.
#include <gtest/gtest.h>

#include "fermstate_test_util.h"

namespace {

using namespace fermstatetest;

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

}  // namespace
