// The parity-Wilson actions on a 4^3 x 8 lattice, on 1, 2 and 4 processes:
// both give one propagator that solves the system.
#include <gtest/gtest.h>

#include "actions/ferm/fermacts/parwilson_fermacts_w.h"
#include "wilson_fermacts_test_util.h"

namespace {

using namespace wilsonfermacttest;

// The parity-Wilson actions: both give one propagator that solves the
// parity-Wilson operator's system.
TEST_F(Actions, ParityWilsonPropagators) {
  const LatticePropagator src = pointSource();
  LatticePropagator q[2];
  const std::string group = "</FermAct><H>0.3</H><Mass>0.2</Mass>" + kBoundary;
  const char* keys[2] = {"PARWILSON", "UNPRECONDITIONED_PARWILSON"};
  for (int k = 0; k < 2; ++k) {
    ZAM::XMLBufferWriter w;
    q[k] = propagator(*action(std::string("<FermAct>") + keys[k] + group), hot, src, 1e-10, w);
    for (const Qprop& r : qpropRecords(w)) EXPECT_LE(r.resid, 1e-10) << keys[k];
  }
  EXPECT_LE(fermacttest::maxDiff(q[0], q[1]), 1e-8);
}

}  // namespace
