// Helpers of the hadron contraction tests: dense gamma matrices built from
// gamma_1..gamma_4 written out in the action tests' helper, propagator
// fields from layout-independent generators, correlator tables read as
// std::complex, their largest relative difference, a constant SU(3)
// rotation of the source colour and the number of global sums of a call.
#ifndef VELTRA_TESTS_HADRON_TEST_UTIL_H
#define VELTRA_TESTS_HADRON_TEST_UTIL_H

#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "fermact_test_util.h"
#include "gauge_test_util.h"
#include "zam.h"
#include "zam_internal.h"

namespace hadrontest {

typedef std::complex<double> Cd;
typedef fermacttest::SpinMatrix Dense;
typedef ZAM::multi3d<ZAM::Complex> Table;

inline Dense unitDense() {
  Dense m{};
  for (int s = 0; s < 4; ++s) m[s][s] = 1;
  return m;
}
inline Dense operator*(const Dense& a, const Dense& b) {
  Dense m{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      for (int k = 0; k < 4; ++k) m[i][j] += a[i][k] * b[k][j];
  return m;
}
// Gamma(n) = gamma_1^b0 gamma_2^b1 gamma_3^b2 gamma_4^b3, factors from the
// left in increasing direction.
inline Dense gammaDense(int n) {
  Dense m = unitDense();
  for (int mu = 0; mu < 4; ++mu)
    if (n & (1 << mu)) m = m * fermacttest::gammaMatrix(mu);
  return m;
}

inline Cd value(const ZAM::Complex& z) {
  const auto& c = z.elem().elem().elem();
  return Cd(c.real(), c.imag());
}
inline Cd value(const Table& t, int c, int p, int k) { return value(t(c, p, k)); }

// The largest |a - b| over the entries, relative to the largest |a|.
inline double relDiff(const Table& a, const Table& b) {
  double d = 0, m = 0;
  for (int i = 0; i < a.numElem(); ++i) {
    d = std::max(d, std::abs(value(a.slice()[i]) - value(b.slice()[i])));
    m = std::max(m, std::abs(value(a.slice()[i])));
  }
  return d / m;
}

inline ZAM::LatticePropagator randomProp(unsigned seed) {
  return gaugetest::randomField<ZAM::LatticePropagator>(seed);
}

// The same SU(3) matrix at every site.
inline ZAM::LatticeColorMatrix constantSU3(unsigned seed) {
  std::mt19937_64 g(seed);
  const gaugetest::M3 h = gaugetest::randomSU3(g);
  ZAM::LatticeColorMatrix f;
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) gaugetest::put(f, i, h);
  return f;
}

// g(x) q(x) h^dagger: a gauge transformation at the sink and a rotation of
// the source colour.
inline ZAM::LatticePropagator transformed(const ZAM::LatticePropagator& q,
                                          const ZAM::LatticeColorMatrix& g,
                                          const ZAM::LatticeColorMatrix& h) {
  ZAM::LatticePropagator out = g * q * ZAM::adj(h);
  return out;
}

// The global sums f makes.
inline long globalSums(const std::function<void()>& f) {
  const long before = ZAM::Internal::globalSumCount();
  f();
  return ZAM::Internal::globalSumCount() - before;
}

}  // namespace hadrontest

#endif
