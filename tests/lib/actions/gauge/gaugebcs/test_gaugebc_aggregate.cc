// The gauge boundary-condition registry and its reader, on 8^4 and on 1 and
// 4 processes.
#include <gtest/gtest.h>

#include "gaugebc_test_util.h"

namespace {

using namespace gaugebctest;

// The fixture constructor has already called registerAll, so the call in the body is a repeat: it
// must still return true and add no second entry for a key. The vector comparison depends on
// order, so keys() has to give the names alphabetically, as listed.
TEST_F(GaugeBCs, RegistryHoldsTheEightKeysOnce) {
  EXPECT_TRUE(Veltra::GaugeTypeGaugeBCEnv::registerAll());
  const std::vector<std::string> keys = Veltra::TheGaugeBCFactory::Instance().keys();
  const std::vector<std::string> expected = {"PERIODIC_GAUGEBC",
                                             "SCHROEDINGER_CHROMOMAG_GAUGEBC",
                                             "SCHROEDINGER_COUPLING_GAUGEBC",
                                             "SCHROEDINGER_DIRICHLET_GAUGEBC",
                                             "SCHROEDINGER_NONPERT_GAUGEBC",
                                             "SCHROEDINGER_TRIVIAL_GAUGEBC",
                                             "SCHROEDINGER_ZERO_GAUGEBC",
                                             "SIMPLE_GAUGEBC"};
  EXPECT_EQ(keys, expected);
}

// Only a std::string is caught, so an exception of another type escapes the body and fails the
// test.
TEST_F(GaugeBCs, UnknownKeyThrowsTheFactoryText) {
  try {
    fromXML("<Name>NO_SUCH_GAUGEBC</Name>");
    ADD_FAILURE() << "no exception";
  } catch (const std::string& e) {
    // The newline at the end is part of the compared text.
    EXPECT_EQ(e, "Factory error: unknown identifier: id = NO_SUCH_GAUGEBC\n");
  }
}

}  // namespace
