// Helpers of the boundary-condition and state tests, over those of the
// gauge-utility tests (gauge_test_util.h): site coordinates, global counts
// of masks, bitwise comparison of fields, readers on XML text, records
// written and read back, diagonal matrices and the global extent of a
// direction.
#ifndef VELTRA_TESTS_STATES_TEST_UTIL_H
#define VELTRA_TESTS_STATES_TEST_UTIL_H

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "gauge_test_util.h"
#include "zam.h"
#include "zam_xmlio.h"

namespace statestest {

using gaugetest::Cx;
using gaugetest::M3;
typedef ZAM::multi1d<ZAM::LatticeColorMatrix> Gauge;

// Global coordinates of on-node site i.
struct Coords {
  int x[4];
  int operator[](int mu) const { return x[mu]; }
};
inline Coords coords(int i) {
  Coords c;
  ZAM::Layout::siteCoordsOf(ZAM::Layout::nodeNumber(), i, c.x);
  return c;
}
inline int extent(int mu) { return ZAM::Layout::lattSize()[mu]; }

// The number of sites, over all nodes, where the mask holds.
inline long countTrue(const ZAM::LatticeBoolean& m) {
  std::vector<double> n(1, 0.0);
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i)
    if (m.elem(i).elem().elem().elem()) n[0] += 1;
  ZAM::Internal::globalSumArray(n.data(), 1);
  return long(n[0]);
}

// True on every node when f(i) holds at every site of every node.
inline bool everySite(const std::function<bool(int)>& f) {
  double bad = 0;
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i)
    if (!f(i)) bad = 1;
  return gaugetest::globalMax(bad) == 0;
}

template <class F>
bool sameBits(const F& a, const F& b) {
  return everySite(
      [&](int i) { return std::memcmp(&a.elem(i), &b.elem(i), sizeof(a.elem(i))) == 0; });
}
inline bool sameBits(const Gauge& a, const Gauge& b) {
  if (a.size() != b.size()) return false;
  for (int mu = 0; mu < a.size(); ++mu)
    if (!sameBits(a[mu], b[mu])) return false;
  return true;
}

inline double maxDiff(const ZAM::LatticeColorMatrix& a, const ZAM::LatticeColorMatrix& b) {
  return gaugetest::maxOverSites(
      [&](int i) { return double(gaugetest::dist(gaugetest::at(a, i), gaugetest::at(b, i))); });
}
inline double maxDiff(const Gauge& a, const Gauge& b) {
  double m = 0;
  for (int mu = 0; mu < a.size(); ++mu) m = std::max(m, maxDiff(a[mu], b[mu]));
  return m;
}

// diag(exp(i a0), exp(i a1), exp(i a2)).
inline M3 diagPhases(long double a0, long double a1, long double a2) {
  M3 d = gaugetest::zeroM();
  d(0, 0) = std::polar(1.0L, a0);
  d(1, 1) = std::polar(1.0L, a1);
  d(2, 2) = std::polar(1.0L, a2);
  return d;
}

// A reader on a document given as text; `path` below is then absolute.
inline std::unique_ptr<ZAM::XMLReader> xmlOf(const std::string& text) {
  std::istringstream is(text);
  return std::unique_ptr<ZAM::XMLReader>(new ZAM::XMLReader(is));
}

// A random SU(3) gauge field, the same on every node layout.
inline Gauge randomGauge(unsigned seed) { return gaugetest::gaugeFrom(seed, gaugetest::randomSU3); }
inline Gauge unitGauge() {
  Gauge u(ZAM::Nd);
  for (int mu = 0; mu < ZAM::Nd; ++mu) u[mu] = ZAM::Real(1);
  return u;
}

// Re of the sum over sites and directions of tr(a[mu] b[mu]).
inline double reTrace(const Gauge& a, const Gauge& b) {
  double s = 0;
  for (int mu = 0; mu < ZAM::Nd; ++mu)
    s += gaugetest::toDouble(ZAM::sum(ZAM::real(ZAM::trace(a[mu] * b[mu]))));
  return s;
}
// u + h X u, direction by direction: the left perturbation of the links.
inline Gauge leftPerturbed(const Gauge& u, const Gauge& X, double h) {
  Gauge v(ZAM::Nd);
  for (int mu = 0; mu < ZAM::Nd; ++mu) v[mu] = u[mu] + h * (X[mu] * u[mu]);
  return v;
}
// dS/dh at 0 by Richardson extrapolation of two central differences
// (error of order h^4).
inline double derivative(const std::function<double(double)>& S, double h = 1e-3) {
  const double d1 = (S(h) - S(-h)) / (2 * h);
  const double d2 = (S(h / 2) - S(-h / 2)) / h;
  return (4 * d2 - d1) / 3;
}
// A general complex matrix field (the weights and perturbations of the
// force checks).
inline Gauge matrixField(unsigned seed) {
  return gaugetest::gaugeFrom(seed, [](std::mt19937_64& g) { return gaugetest::randomMatrix(g); });
}

// The text ZARIR::cout writes while f runs (the primary node's; empty
// elsewhere).
inline std::string coutOf(const std::function<void()>& f) {
  ::testing::internal::CaptureStdout();
  f();
  return ::testing::internal::GetCapturedStdout();
}
inline bool primary() { return ZAM::Layout::nodeNumber() == 0; }

// A parameter record written as the group Record and read back from that
// text (what its reader prints kept off the test's output).
template <class R>
R writtenAndReadBack(const R& r) {
  ZAM::XMLBufferWriter out;
  write(out, "Record", r);
  ZAM::XMLReader back(out);
  R again;
  coutOf([&] { read(back, "/Record", again); });
  return again;
}

}  // namespace statestest

#endif
