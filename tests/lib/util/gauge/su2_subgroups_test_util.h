// Helpers of the SU(2) subgroup, SU(3) projection and double-shift tests on
// a 4^4 lattice: the fixture, the index pairs of the three subgroups, a
// real field's value at a site, bitwise equality of two matrices at a site,
// and a subgroup block written into a matrix.
#ifndef VELTRA_TESTS_SU2_SUBGROUPS_TEST_UTIL_H
#define VELTRA_TESTS_SU2_SUBGROUPS_TEST_UTIL_H

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "gauge_test_util.h"
#include "zam_map.h"
#include "zam_reduction.h"

namespace su2test {

using namespace gaugetest;
using ZAM::LatticeColorMatrix;
using ZAM::LatticeReal;
using ZAM::multi1d;

const int kPair[3][2] = {{0, 1}, {1, 2}, {0, 2}};

inline double realAt(const LatticeReal& r, int i) { return r.elem(i).elem().elem().elem(); }

inline bool sameBits(const LatticeColorMatrix& a, const LatticeColorMatrix& b, int i) {
  return std::memcmp(&a.elem(i), &b.elem(i), sizeof(a.elem(i))) == 0;
}

// The block b0 + i(b1 s1 + b2 s2 + b3 s3) in rows/columns (i1, i2) of m.
inline void setBlock(M3& m, int index, const long double b[4]) {
  const int i1 = kPair[index][0], i2 = kPair[index][1];
  m(i1, i1) = Cx(b[0], b[3]);
  m(i1, i2) = Cx(b[2], b[1]);
  m(i2, i1) = Cx(-b[2], b[1]);
  m(i2, i2) = Cx(b[0], -b[3]);
}

class SU2Subgroups : public ::testing::Test, public LayoutReady {};

}  // namespace su2test

#endif
