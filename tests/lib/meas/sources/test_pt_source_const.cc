// The point source made from its Source group through the factory, on a
// 4^3 x 8 lattice, on 1 and 4 processes: the unit matrix at one site, the
// printed lines, the untouched gauge field, and its displacement with MINUS
// along link-smeared links.
#include <gtest/gtest.h>

#include "meas/sources/pt_source_const.h"
#include "source_test_util.h"

namespace {

using namespace sourcetest;

TEST_F(Sources, PointSourceIsTheUnitMatrixAtItsSite) {
  LatticePropagator p;
  EXPECT_PRINTS("Point source\nLink smearing type = NONE\n" + pointLines(),
                p = source(point(2, ""), u));
  EXPECT_TRUE(isPoint(p));
  // Version 1 without a displacement: a simple displacement of length 0.
  EXPECT_TRUE(isPoint(source(point(1, ""), u)));
}

// The displacement runs with MINUS on the link-smeared copy; the caller's
// field stays as it was. Version 1 and the Displacement group of version 2
// agree.
TEST_F(Sources, PointSourceIsDisplacedWithMinusAlongSmearedLinks) {
  const Gauge keep(u);
  const LatticePropagator v1 =
      source(point(1, "<disp_length>2</disp_length><disp_dir>0</disp_dir>" + kStout), u);
  const LatticePropagator v2 = source(point(2, simpleDisp(2, 0) + kStout), u);
  const LatticePropagator want = displaced(smearedLinks(u, kStout), source(point(2, ""), u), -2, 0);
  EXPECT_LE(maxDiff(v1, want), 1e-14);
  EXPECT_TRUE(sameBitsField(v1, v2));
  for (int mu = 0; mu < ZAM::Nd; ++mu) EXPECT_TRUE(sameBitsField(u[mu], keep[mu]));
}

}  // namespace
