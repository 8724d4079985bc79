// The fermion boundary-condition registry and its reader: the keys, the
// factory's text for an unknown one, the group and bare forms, and records
// written back through the reader; on 4^4 and on 1 and 4 processes.
#include <gtest/gtest.h>

#include "fermbc_test_util.h"

namespace {

using namespace fermbctest;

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

}  // namespace
