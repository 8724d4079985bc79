// Helpers of the Wilson-type action tests on a 4^3 x 8 lattice: the fixture
// with the four-dimensional actions registered, a unit and a random gauge
// field, and the boundary group of the actions.
#ifndef VELTRA_TESTS_WILSON_FERMACTS_TEST_UTIL_H
#define VELTRA_TESTS_WILSON_FERMACTS_TEST_UTIL_H

#include <gtest/gtest.h>

#include <string>

#include "fermact_test_util.h"

namespace wilsonfermacttest {

using namespace fermacttest;
using namespace linoptest;
using namespace solvertest;
using Veltra::MINUS;
using Veltra::PLUS;
using ZAM::LatticeFermion;
using ZAM::LatticePropagator;

class Actions : public ::testing::Test, public Lattice {
 protected:
  Actions() { Veltra::WilsonTypeFermActs4DEnv::registerAll(); }
  statestest::Gauge unit = statestest::unitGauge();
  statestest::Gauge hot = statestest::randomGauge(701);
};

inline const std::string kBoundary = "<boundary>1 1 1 -1</boundary>";

}  // namespace wilsonfermacttest

#endif
