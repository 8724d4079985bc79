// The smearing by wave-function kind on a 4^3 x 8 lattice, on 1 and 4
// processes: the gauge-invariant gaussian kind is gaussian smearing.
#include <gtest/gtest.h>

#include "meas/sinks/sink_smear2.h"
#include "sink_test_util.h"

namespace {

using namespace sinktest;

TEST_F(Sinks, SinkSmear2IsGaussianSmearing) {
  const LatticePropagator prop = randomField<LatticePropagator>(9);
  LatticePropagator a(prop), b(prop), c(prop);
  Veltra::sink_smear2(u, a, Veltra::WVF_KIND_GAUGE_INV_GAUSSIAN, ZAM::Real(2.0), 3, 3);
  Veltra::gausSmear(u, b, ZAM::Real(2.0), 3, 3);
  EXPECT_TRUE(sameBitsField(a, b));
  Veltra::sink_smear2(u, c, Veltra::WVF_KIND_GAUGE_INV_GAUSSIAN, ZAM::Real(2.0), 0, 3);
  EXPECT_TRUE(sameBitsField(c, prop));
}

}  // namespace
