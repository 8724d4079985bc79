// The point sink smearing on a 4^3 x 8 lattice, on 1 and 4 processes:
// without groups it leaves the field; it displaces with PLUS along the
// object's own link-smeared copy.
#include <gtest/gtest.h>

#include "meas/sinks/pt_sink_smearing.h"
#include "sink_test_util.h"

namespace {

using namespace sinktest;

TEST_F(Sinks, PointSinkWithoutGroupsLeavesTheField) {
  const LatticePropagator prop = randomField<LatticePropagator>(1);
  const LatticeFermion psi = randomField<LatticeFermion>(2);
  LatticePropagator p;
  EXPECT_PRINTS("Point sink\n", p = applied(sink("POINT_SINK", 2, ""), u, prop));
  EXPECT_TRUE(sameBitsField(p, prop));
  LatticeFermion f;
  EXPECT_PRINTS("", f = applied(sink("POINT_SINK", 1, ""), u, psi));
  EXPECT_TRUE(sameBitsField(f, psi));
}

// quark(n) = v_2(n) quark_old(n + e_2), v the link-smeared copy; version 1
// ignores a Displacement element; each application displaces again.
TEST_F(Sinks, PointSinkDisplacesWithPlusAlongItsSmearedCopy) {
  const Gauge v = smearedLinks(u, kStout);
  const LatticePropagator prop = randomField<LatticePropagator>(3);
  const std::string v1 =
      sink("POINT_SINK", 1,
           "<disp_length>1</disp_length><disp_dir>2</disp_dir>" + simpleDisp(3, 0) + kStout);
  const LatticePropagator next = ZAM::shift(prop, ZAM::FORWARD, 2);
  const LatticePropagator want = v[2] * next;
  EXPECT_LE(maxDiff(applied(v1, u, prop), want), 1e-14);

  auto twice = sinkOf<LatticePropagator>(sink("POINT_SINK", 2, simpleDisp(2, 1) + kStout), u);
  LatticePropagator q(prop);
  (*twice)(q);
  EXPECT_LE(maxDiff(q, displaced(v, prop, 2, 1)), 1e-14);
  (*twice)(q);
  EXPECT_LE(maxDiff(q, displaced(v, prop, 4, 1)), 1e-13);
}

}  // namespace
