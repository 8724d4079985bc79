// Helpers of the site-type tests: random site values and plain complex
// copies of colour and spin elements, so that expected values can be built
// with std::complex index sums independent of the code under test.
#ifndef VELTRA_TESTS_SITE_TEST_UTIL_H
#define VELTRA_TESTS_SITE_TEST_UTIL_H

#include <complex>
#include <cstddef>
#include <cstring>
#include <random>
#include <type_traits>

#include "same_bits.h"
#include "zam_types.h"

namespace sitetest {

using Cx = std::complex<double>;

// Fills every double word of a double-precision site value (its storage is
// its words only) with a uniform number in [-1, 1).
template <class T>
void fillRandom(T& x, std::mt19937& rng) {
  static_assert(sizeof(T) % sizeof(double) == 0, "double site type expected");
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  double w[sizeof(T) / sizeof(double)];
  for (double& v : w) v = u(rng);
  std::memcpy(static_cast<void*>(&x), w, sizeof(T));
}

template <class T>
T randomSite(std::mt19937& rng) {
  T x;
  fillRandom(x, rng);
  return x;
}

inline Cx cx(const ZAM::RComplex<double>& z) { return Cx(z.real(), z.imag()); }

// Colour matrix and vector elements of a colour-level value.
inline Cx cm(const ZAM::PColorMatrix<ZAM::RComplex<double>, 3>& m, int i, int j) {
  return cx(m.elem(i, j));
}
inline Cx cv(const ZAM::PColorVector<ZAM::RComplex<double>, 3>& v, int i) {
  return cx(v.elem(i));
}

// Bit-level comparison of two values.
using veltra_test::sameBits;

// |a - b| within a tolerance; NaN never passes.
inline bool near(Cx a, Cx b, double tol = 1e-13) { return std::abs(a - b) <= tol; }

}  // namespace sitetest

#endif
