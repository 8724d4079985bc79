// Helpers of the quark displacement and smearing tests: their fixture
// (the 4^3 x 8 lattice, the displacement and smearing kinds registered), a
// field displaced or gaussian-smeared as a new field, and a
// GAUGE_INV_GAUSSIAN group as text.
#ifndef VELTRA_TESTS_QUARK_SMEARING_TEST_UTIL_H
#define VELTRA_TESTS_QUARK_SMEARING_TEST_UTIL_H

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "meas/smear/displacement.h"
#include "meas/smear/gaus_smear.h"
#include "meas/smear/quark_displacement_aggregate.h"
#include "meas/smear/quark_smearing_aggregate.h"
#include "quark_test_util.h"

namespace quarksmeartest {

// The test helpers and field types every file of these tests uses.
using namespace gaugetest;
using namespace quarktest;
using ZAM::LatticeColorVector;
using ZAM::LatticeFermion;
using ZAM::LatticePropagator;
using ZAM::LatticeStaggeredFermion;
using ZAM::LatticeStaggeredPropagator;

class QuarkSmearingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gaugetest::ensureLayout(4, 4, 4, 8);
    Veltra::QuarkDisplacementEnv::registerAll();
    Veltra::QuarkSmearingEnv::registerAll();
  }
};

template <class F>
F displaced(const Gauge& u, const F& chi, int length, int dir) {
  F out(chi);
  Veltra::displacement(u, out, length, dir);
  return out;
}

template <class F>
F smeared(const Gauge& u, const F& chi, double w, int n, int j_decay) {
  F out(chi);
  Veltra::gausSmear(u, out, ZAM::Real(w), n, j_decay);
  return out;
}

inline std::string gaussianGroup(double w, int n, int dir) {
  std::ostringstream os;
  os << "<SmearingParam><wvf_kind>GAUGE_INV_GAUSSIAN</wvf_kind><wvf_param>" << w
     << "</wvf_param><wvfIntPar>" << n << "</wvfIntPar><no_smear_dir>" << dir
     << "</no_smear_dir></SmearingParam>";
  return os.str();
}

}  // namespace quarksmeartest

#endif
