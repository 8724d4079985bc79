// The shell sink smearing on a 4^3 x 8 lattice, on 1 and 4 processes:
// without smearing or displacement it leaves the field; the order of
// smearing and displacement; the fermion kind against the columns of the
// propagator kind, and gauge covariance.
#include <gtest/gtest.h>

#include "meas/sinks/sh_sink_smearing.h"
#include "sink_test_util.h"

namespace {

using namespace sinktest;

TEST_F(Sinks, ShellSinkWithoutSmearingOrDisplacementLeavesTheField) {
  const LatticePropagator prop = randomField<LatticePropagator>(4);
  LatticePropagator p;
  EXPECT_PRINTS("Shell sink\nQuark smearing type = NONE\nDisplacement type = NONE\n",
                p = applied(sink("SHELL_SINK", 2, kNone), u, prop));
  EXPECT_TRUE(sameBitsField(p, prop));
}

// Versions 1 and 2 smear first; version 3 with quark_smear_firstP false
// displaces first. The two orders differ on SU(3) links and agree on unit
// links.
TEST_F(Sinks, ShellSinkOrderOfSmearingAndDisplacement) {
  const Gauge v = smearedLinks(u, kStout);
  const LatticePropagator prop = randomField<LatticePropagator>(5);
  LatticePropagator smear_first(prop);
  Veltra::gausSmear(v, smear_first, ZAM::Real(1.5), 2, 3);
  smear_first = displaced(v, smear_first, 1, 0);
  LatticePropagator disp_first = displaced(v, prop, 1, 0);
  Veltra::gausSmear(v, disp_first, ZAM::Real(1.5), 2, 3);

  const std::string groups = kGauss + simpleDisp(1, 0) + kStout;
  const LatticePropagator a = applied(sink("SHELL_SINK", 2, groups), u, prop);
  const LatticePropagator b = applied(
      sink("SHELL_SINK", 3, "<quark_smear_firstP>false</quark_smear_firstP>" + groups), u, prop);
  EXPECT_LE(maxDiff(a, smear_first), 1e-14);
  EXPECT_LE(maxDiff(b, disp_first), 1e-14);
  EXPECT_GT(maxDiff(a, b), 1e-3);
  EXPECT_TRUE(sameBitsField(
      applied(sink("SHELL_SINK", 1,
                   kGauss + kStout + "<disp_length>1</disp_length><disp_dir>0</disp_dir>"),
              u, prop),
      a));

  const Gauge one = unitGauge();
  EXPECT_LE(
      maxDiff(
          applied(sink("SHELL_SINK", 3,
                       "<quark_smear_firstP>true</quark_smear_firstP>" + kGauss + simpleDisp(1, 0)),
                  one, prop),
          applied(
              sink("SHELL_SINK", 3,
                   "<quark_smear_firstP>false</quark_smear_firstP>" + kGauss + simpleDisp(1, 0)),
              one, prop)),
      1e-14);
}

// The fermion kind gives the columns of the propagator kind, in either
// order; the smearing is gauge covariant (the stout link smearing is).
TEST_F(Sinks, ShellSinkFermionKindAndGaugeCovariance) {
  const LatticePropagator prop = randomField<LatticePropagator>(6);
  for (const char* first : {"true", "false"}) {
    const std::string text =
        sink("SHELL_SINK", 3,
             std::string("<quark_smear_firstP>") + first + "</quark_smear_firstP>" + kGauss +
                 simpleDisp(-1, 1) + kStout);
    const LatticePropagator p = applied(text, u, prop);
    auto ferm = sinkOf<LatticeFermion>(text, u);
    for (int c = 0; c < 3; ++c)
      for (int s = 0; s < 4; ++s) {
        LatticeFermion col, want;
        Veltra::PropToFerm(prop, col, c, s);
        Veltra::PropToFerm(p, want, c, s);
        EXPECT_PRINTS("", (*ferm)(col));
        EXPECT_LE(maxDiff(col, want), 1e-14) << first << c << s;
      }
    const ZAM::LatticeColorMatrix g = randomGaugeTransformation(8);
    EXPECT_LE(relDiff(applied(text, gaugeTransformed(u, g), gaugeTransformed(prop, g)),
                      gaugeTransformed(p, g)),
              1e-12)
        << first;
  }
}

}  // namespace
