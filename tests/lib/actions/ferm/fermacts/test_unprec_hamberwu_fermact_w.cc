// The Hamber-Wu action on a 4^3 x 8 lattice, on 1, 2 and 4 processes: its
// propagator meets its tolerance.
#include <gtest/gtest.h>

#include "actions/ferm/fermacts/unprec_hamberwu_fermact_w.h"
#include "wilson_fermacts_test_util.h"

namespace {

using namespace wilsonfermacttest;

TEST_F(Actions, HamberWuPropagator) {
  auto S = action("<FermAct>UNPRECONDITIONED_HAMBER-WU</FermAct><Mass>0.3</Mass><u0>0.9</u0>" +
                  kBoundary);
  ZAM::XMLBufferWriter w;
  const LatticePropagator q = propagator(*S, hot, pointSource(), 1e-10, w);
  const auto recs = qpropRecords(w);
  ASSERT_EQ(recs.size(), 12u);
  // RsdCG is the tolerance of the normal equations; the system's residual
  // (of a unit-norm column) is bounded by it times the condition number.
  for (const Qprop& r : recs) EXPECT_LE(r.resid, 10 * 1e-10);
  EXPECT_GT(fermacttest::maxDiff(q, LatticePropagator(ZAM::zero)), 0.01);
}

}  // namespace
