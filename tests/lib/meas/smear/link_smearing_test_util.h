// Helpers of the link-smearing tests: the groups of each kind as text, a
// unit gauge field, and the fixture of the tests (a random SU(3) field on
// the 4^4 lattice of smear_test_util.h).
#ifndef VELTRA_TESTS_LINK_SMEARING_TEST_UTIL_H
#define VELTRA_TESTS_LINK_SMEARING_TEST_UTIL_H

#include <gtest/gtest.h>

#include <string>

#include "smear_test_util.h"
#include "zam.h"

namespace smeartest {

inline std::string group(const std::string& body) { return "<LinkSmearing>" + body + "</LinkSmearing>"; }
inline std::string ape(const std::string& extra) {
  return group("<LinkSmearingType>APE_SMEAR</LinkSmearingType>" + extra);
}
inline std::string hyp(const std::string& extra) {
  return group("<LinkSmearingType>HYP_SMEAR</LinkSmearingType>" + extra);
}
inline std::string stout(const std::string& extra) {
  return group("<LinkSmearingType>STOUT_SMEAR</LinkSmearingType>" + extra);
}
inline const std::string kHypWeights = "<alpha1>0.75</alpha1><alpha2>0.6</alpha2><alpha3>0.3</alpha3>";

inline Gauge unitGauge() {
  Gauge one(ZAM::Nd);
  for (int mu = 0; mu < ZAM::Nd; ++mu) one[mu] = 1.0;
  return one;
}

class LinkSmearingTest : public ::testing::Test, public gaugetest::LayoutReady {
 protected:
  // SU(3) links a random distance from 1, so that staples do not cancel.
  Gauge u = gaugetest::gaugeFrom(31, gaugetest::randomSU3);
};

}  // namespace smeartest

#endif
