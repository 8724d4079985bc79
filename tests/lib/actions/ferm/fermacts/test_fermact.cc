// The fermion action's second quarkProp form, on a 4^3 x 8 lattice and on
// 1, 2 and 4 processes: the same propagator and XML as the first.
#include <gtest/gtest.h>

#include "actions/ferm/fermacts/wilson_fermacts_w.h"
#include "wilson_fermacts_test_util.h"

namespace {

using namespace wilsonfermacttest;

// The second quarkProp form is the first: the same propagator and XML.
TEST_F(Actions, MultiSourceFormIsTheFirst) {
  auto S = action("<FermAct>UNPRECONDITIONED_WILSON</FermAct><Mass>0.3</Mass>" + kBoundary);
  const LatticePropagator src = pointSource();
  const Veltra::GroupXML_t inv = invertParam(cgGroup(1e-9, 500));
  LatticePropagator q1 = ZAM::zero, q2 = ZAM::zero;
  ZAM::XMLBufferWriter w1, w2;
  int n1 = 0, n2 = 0;
  statestest::coutOf([&] {
    S->quarkProp(q1, w1, src, stateOf(*S, hot), inv, Veltra::QUARK_SPIN_TYPE_FULL, n1);
    S->quarkProp(q2, w2, src, 5, 2, stateOf(*S, hot), inv, Veltra::QUARK_SPIN_TYPE_FULL, true,
                 n2);
  });
  EXPECT_EQ(fermacttest::maxDiff(q1, q2), 0.0);
  EXPECT_EQ(n1, n2);
  EXPECT_EQ(w1.str(), w2.str());
}

}  // namespace
