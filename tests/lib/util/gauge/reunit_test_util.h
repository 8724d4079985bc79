// Helpers of the reunitarisation and projection tests on a 4^4 lattice: the
// fixture that makes the layout, and the label a LatticeBoolean holds at a
// site.
#ifndef VELTRA_TESTS_REUNIT_TEST_UTIL_H
#define VELTRA_TESTS_REUNIT_TEST_UTIL_H

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "gauge_test_util.h"

namespace reunittest {

using namespace gaugetest;
using ZAM::LatticeBoolean;
using ZAM::LatticeColorMatrix;

class Reunit : public ::testing::Test {
 protected:
  void SetUp() override { ensureLayout(); }
};

inline bool label(const LatticeBoolean& b, int i) { return b.elem(i).elem().elem().elem(); }

}  // namespace reunittest

#endif
