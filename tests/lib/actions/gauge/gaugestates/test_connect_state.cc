// The default force rule that every state inherits, on 4^4 and on 1 and 4
// processes.
#include <gtest/gtest.h>

#include "gaugestate_test_util.h"

namespace {

using namespace gaugestatetest;

// The default force rule: F[mu] = U[mu] F[mu]; a force of 3 or 5 entries is
// refused with the text "F has wrong size" and left alone.
TEST_F(GaugeStates, DefaultDeriv) {
  const Handle<State> s =
      stateOf(creatorOf("<GaugeState><Name>PERIODIC_GAUGE_STATE</Name></GaugeState>"), u);
  const Gauge F0 = matrixField(63);
  Gauge F = F0;
  s->deriv(F);
  for (int mu = 0; mu < 4; ++mu) {
    const ZAM::LatticeColorMatrix want = u[mu] * F0[mu];
    EXPECT_TRUE(sameBits(F[mu], want)) << mu;
  }
  const Handle<State> one =
      stateOf(creatorOf("<GaugeState><Name>PERIODIC_GAUGE_STATE</Name></GaugeState>"), unitGauge());
  F = F0;
  one->deriv(F);
  EXPECT_EQ(maxDiff(F, F0), 0.0);
  for (int n : {3, 5}) {
    Gauge G(n);
    for (int mu = 0; mu < n; ++mu) G[mu] = F0[mu % 4];
    const Gauge G0 = G;
    try {
      s->deriv(G);
      ADD_FAILURE() << "no exception for " << n;
    } catch (const std::string& e) {
      EXPECT_EQ(e, "F has wrong size");
    }
    EXPECT_TRUE(sameBits(G, G0));
  }
}

}  // namespace
