// Helpers of the disordered and weak-field start tests on a 4^4 lattice: the
// fixture, seeding the random numbers, an independent long-double
// reunitarisation, and a real field's value at a site.
#ifndef VELTRA_TESTS_RANDOM_START_TEST_UTIL_H
#define VELTRA_TESTS_RANDOM_START_TEST_UTIL_H

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "gauge_test_util.h"
#include "zam_random.h"

namespace randomstarttest {

using namespace gaugetest;
using ZAM::LatticeColorMatrix;
using ZAM::multi1d;

inline void seed(int s) {
  ZAM::Seed x = s;
  ZAM::RNG::setrn(x);
}

// Gram-Schmidt on columns 0 and 1, column 2 the conjugate cross product.
inline M3 reunitRef(const M3& m) {
  M3 r;
  long double n = 0;
  for (int i = 0; i < 3; ++i) n += std::norm(m(i, 0));
  for (int i = 0; i < 3; ++i) r(i, 0) = m(i, 0) / std::sqrt(n);
  Cx o = 0;
  for (int i = 0; i < 3; ++i) o += std::conj(r(i, 0)) * m(i, 1);
  for (int i = 0; i < 3; ++i) r(i, 1) = m(i, 1) - o * r(i, 0);
  n = 0;
  for (int i = 0; i < 3; ++i) n += std::norm(r(i, 1));
  for (int i = 0; i < 3; ++i) r(i, 1) /= std::sqrt(n);
  r(0, 2) = std::conj(r(1, 0) * r(2, 1) - r(2, 0) * r(1, 1));
  r(1, 2) = std::conj(r(2, 0) * r(0, 1) - r(0, 0) * r(2, 1));
  r(2, 2) = std::conj(r(0, 0) * r(1, 1) - r(1, 0) * r(0, 1));
  return r;
}

inline double realAt(const ZAM::LatticeReal& r, int i) { return r.elem(i).elem().elem().elem(); }

class RandomStarts : public ::testing::Test, public LayoutReady {};

}  // namespace randomstarttest

#endif
