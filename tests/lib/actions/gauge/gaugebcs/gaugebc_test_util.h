// Helpers of the gauge boundary-condition tests, on an 8^4 lattice: the
// fixture with a random field, the kind a GaugeBC group makes through the
// reader, Schroedinger-functional groups and parameters, and the slices
// whose links a Schroedinger kind fixes.
#ifndef VELTRA_TESTS_GAUGEBC_TEST_UTIL_H
#define VELTRA_TESTS_GAUGEBC_TEST_UTIL_H

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actions/gauge/gaugebcs/gaugebc_aggregate.h"
#include "actions/gauge/gaugebcs/gaugebc_factory.h"
#include "actions/gauge/gaugebcs/schr_gaugebcs.h"
#include "actions/gauge/gaugebcs/simple_gaugebc.h"
#include "states_test_util.h"

namespace gaugebctest {

using namespace statestest;
using gaugetest::at;
using gaugetest::dist;
using gaugetest::unitM;
using gaugetest::zeroM;
using Veltra::GaugeBC;
using Veltra::LinkFields;
using Veltra::SchrGaugeBCParams;

const long double pi = 3.141592653589793238462643383279502884L;

typedef Veltra::Handle<GaugeBC<LinkFields, LinkFields>> BC;

struct Lattice8 {
  Lattice8() {
    gaugetest::ensureLayout(8, 8, 8, 8);
    Veltra::GaugeTypeGaugeBCEnv::registerAll();
  }
};

class GaugeBCs : public ::testing::Test, public Lattice8 {
 protected:
  Gauge u = randomGauge(31);
};

// The kind a GaugeBC group of `inner` elements makes through the reader.
inline BC fromXML(const std::string& inner) {
  auto xml = xmlOf("<Param><GaugeBC>" + inner + "</GaugeBC></Param>");
  return Veltra::GaugeTypeGaugeBCEnv::reader(*xml, "/Param");
}
inline std::string schrGroup(const std::string& key, double mult, int dir, int extent) {
  std::ostringstream os;
  os << "<Name>" << key << "</Name><SchrPhiMult>" << mult << "</SchrPhiMult><decay_dir>" << dir
     << "</decay_dir><loop_extent>" << extent << "</loop_extent>";
  return os.str();
}
inline SchrGaugeBCParams schrParams(double mult, int dir, int extent) {
  SchrGaugeBCParams p;
  p.SchrPhiMult = mult;
  p.decay_dir = dir;
  p.loop_extent = extent;
  return p;
}

inline bool matrixIs(const ZAM::LatticeColorMatrix& f, int i, const M3& m,
                     long double tol = 1e-15L) {
  return dist(at(f, i), m) <= tol;
}

// The slices of the decay direction whose links of direction mu are fixed.
inline bool fixedSlice(int mu, int j, int extent, int t, int N) {
  if (mu == j) return t == N - 1 || (extent == 2 && (t == 0 || t == N - 2));
  return t == 0 || t == N - 1 || (extent == 2 && (t == 1 || t == N - 2));
}

}  // namespace gaugebctest

#endif
