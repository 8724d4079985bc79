// The shell source made from its Source group through the factory, on a
// 4^3 x 8 lattice, on 1 and 4 processes: without smearing it is the point
// source; smearing and displacement in either order.
#include <gtest/gtest.h>

#include "meas/sources/sh_source_const.h"
#include "source_test_util.h"

namespace {

using namespace sourcetest;

TEST_F(Sources, ShellSourceWithoutSmearingIsThePointSource) {
  LatticePropagator p;
  EXPECT_PRINTS(
      "Shell source\nLink smearing type = NONE\nQuark smearing type = NONE\n"
      "Displacement type = NONE\n" +
          pointLines(),
      p = source(shell(2, "<SmearingParam><wvf_kind>NONE</wvf_kind></SmearingParam>"), u));
  EXPECT_TRUE(isPoint(p));
}

// quark_smear_lastP true displaces first and smears last; false the other
// way; versions 1 and 2 always displace first, whatever the element says.
TEST_F(Sources, ShellSourceOrderOfSmearingAndDisplacement) {
  const Gauge v = smearedLinks(u, kStout);
  const LatticePropagator pt = source(point(2, ""), u);
  LatticePropagator last = displaced(v, pt, -1, 2);
  Veltra::gausSmear(v, last, ZAM::Real(2.0), 3, 3);
  LatticePropagator first(pt);
  Veltra::gausSmear(v, first, ZAM::Real(2.0), 3, 3);
  first = displaced(v, first, -1, 2);
  const std::string groups = kGauss + simpleDisp(1, 2) + kStout;
  const LatticePropagator a =
      source(shell(3, "<quark_smear_lastP>true</quark_smear_lastP>" + groups), u);
  const LatticePropagator b =
      source(shell(3, "<quark_smear_lastP>false</quark_smear_lastP>" + groups), u);
  EXPECT_LE(maxDiff(a, last), 1e-14);
  EXPECT_LE(maxDiff(b, first), 1e-14);
  EXPECT_GT(maxDiff(a, b), 1e-3);
  EXPECT_TRUE(sameBitsField(
      source(shell(2, "<quark_smear_lastP>false</quark_smear_lastP>" + groups), u), a));
  EXPECT_TRUE(sameBitsField(
      source(shell(1, kGauss + kStout + "<disp_length>1</disp_length><disp_dir>2</disp_dir>"), u),
      a));
}

}  // namespace
