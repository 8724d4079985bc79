// Helpers of the fermion boundary-condition tests on 4^4: the fixture with a
// random field, the BC an action element makes through the reader, FermionBC
// groups and Schroedinger parameters, links after modify, and a check of
// every link against a site factor.
#ifndef VELTRA_TESTS_FERMBC_TEST_UTIL_H
#define VELTRA_TESTS_FERMBC_TEST_UTIL_H

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actions/ferm/fermbcs/fermbc_factory.h"
#include "actions/ferm/fermbcs/fermbcs_aggregate.h"
#include "actions/ferm/fermbcs/schr_fermbcs.h"
#include "actions/ferm/fermbcs/simple_fermbc.h"
#include "actions/ferm/fermbcs/twisted_fermbc.h"
#include "actions/gauge/gaugebcs/periodic_gaugebc.h"
#include "actions/gauge/gaugebcs/schr_gaugebcs.h"
#include "states_test_util.h"

namespace fermbctest {

using namespace statestest;
using gaugetest::at;
using gaugetest::dist;
using gaugetest::unitM;
using Veltra::WilsonTypeFermBC;

const long double pi = 3.141592653589793238462643383279502884L;
typedef Veltra::Handle<WilsonTypeFermBC> BC;

struct Lattice4 {
  Lattice4() {
    gaugetest::ensureLayout(4, 4, 4, 4);
    Veltra::WilsonTypeFermBCEnv::registerAll();
  }
};

class FermBCs : public ::testing::Test, public Lattice4 {
 protected:
  Gauge u = randomGauge(41);
};

// The BC an action element with `inner` content gives through the reader.
inline BC fromXML(const std::string& inner) {
  auto xml = xmlOf("<FermionAction>" + inner + "</FermionAction>");
  return Veltra::WilsonTypeFermBCEnv::reader(*xml, "/FermionAction");
}
inline std::string group(const std::string& key, const std::string& params) {
  return "<FermionBC><FermBC>" + key + "</FermBC>" + params + "</FermionBC>";
}
inline std::string schr(double mult, int dir, int extent, const std::string& theta) {
  std::ostringstream os;
  os << "<SchrPhiMult>" << mult << "</SchrPhiMult><decay_dir>" << dir << "</decay_dir><loop_extent>"
     << extent << "</loop_extent><theta>" << theta << "</theta>";
  return os.str();
}

inline Gauge modified(const BC& bc, const Gauge& v) {
  Gauge w = v;
  bc->modify(w);
  return w;
}

// Every link of direction mu is factor(x) times the original.
inline bool linksAre(const Gauge& v, const Gauge& ref, int mu,
              const std::function<Cx(const Coords&)>& factor) {
  return everySite([&](int i) {
    const Cx f = factor(coords(i));
    if (f == Cx(1))
      return std::memcmp(&v[mu].elem(i), &ref[mu].elem(i), sizeof(v[mu].elem(i))) == 0;
    return dist(at(v[mu], i), f * at(ref[mu], i)) <= 1e-15L;
  });
}

}  // namespace fermbctest

#endif
