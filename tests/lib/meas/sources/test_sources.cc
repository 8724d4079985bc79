// The point, shell and momentum volume sources and the point source
// smearing of fermions, made from their Source groups through the
// factories, on a 4^3 x 8 lattice, on 1 and 4 processes: the unit matrix
// at one site, its displacement and smearing along link-smeared links in
// either order, the printed lines, the untouched gauge field and the plane
// waves of the momentum source.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "core/veltra_constants.h"
#include "meas/smear/displacement.h"
#include "meas/smear/gaus_smear.h"
#include "meas/smear/quark_source_sink.h"
#include "meas/sources/mom_source_const.h"
#include "meas/sources/pt_source_const.h"
#include "meas/sources/sh_source_const.h"
#include "meas/sources/source_const_aggregate.h"
#include "meas/sources/source_construction.h"
#include "meas/sources/source_smearing_aggregate.h"
#include "quark_test_util.h"
#include "util/ferm/transf.h"

using namespace gaugetest;
using namespace quarktest;
using ZAM::LatticeFermion;
using ZAM::LatticePropagator;

namespace {

// Googletest builds a new fixture object for each test, so u is made anew from the same arguments.
// As a base class, QuarkLattice is constructed before u is filled; SetUp() then registers the
// types that source() and fermSmearing() look up by name in the factories.
class Sources : public ::testing::Test, public QuarkLattice {
 protected:
  void SetUp() override {
    Veltra::QuarkSourceConstructionEnv::registerAll();
    Veltra::QuarkSourceSmearingEnv::registerAll();
  }
  const Gauge u = gaugeFrom(3, randomSU3);
};

LatticePropagator source(const std::string& text, const Gauge& u) {
  return (*Veltra::createFromGroup<Veltra::ThePropSourceConstructionFactory>(
      groupOf(text, "Source", "SourceType"), "/Source"))(u);
}

const std::string kStout =
    "<LinkSmearing><LinkSmearingType>STOUT_SMEAR</LinkSmearingType><version>2</version>"
    "<link_smear_num>2</link_smear_num><link_smear_fact>0.1</link_smear_fact>"
    "<no_smear_dir>3</no_smear_dir></LinkSmearing>";
// The shell test repeats these numbers (2.0, 3 and 3) in its own calls of gausSmear, so both
// places have to change together.
const std::string kGauss =
    "<SmearingParam><wvf_kind>GAUGE_INV_GAUSSIAN</wvf_kind><wvf_param>2.0</wvf_param>"
    "<wvfIntPar>3</wvfIntPar><no_smear_dir>3</no_smear_dir></SmearingParam>";
// The sources apply the length with the opposite sign: length 2 here corresponds to -2 in a call
// of displaced().
std::string simpleDisp(int length, int dir) {
  return "<Displacement><DisplacementType>SIMPLE_DISPLACEMENT</DisplacementType><disp_length>" +
         std::to_string(length) + "</disp_length><disp_dir>" + std::to_string(dir) +
         "</disp_dir></Displacement>";
}

std::string point(int version, const std::string& extra) {
  return "<Source><version>" + std::to_string(version) +
         "</version><SourceType>POINT_SOURCE</SourceType><j_decay>3</j_decay>"
         "<t_srce>1 2 3 6</t_srce>" +
         extra + "</Source>";
}
std::string shell(int version, const std::string& extra) {
  return "<Source><version>" + std::to_string(version) +
         "</version><SourceType>SHELL_SOURCE</SourceType><t_srce>1 2 3 6</t_srce>"
         "<j_decay>3</j_decay>" +
         extra + "</Source>";
}
// Has to match the t_srce element written by point() and shell().
const std::vector<int> kSite = {1, 2, 3, 6};

// The unit matrix at kSite in (spin, colour), zero elsewhere.
bool isPoint(const LatticePropagator& p) {
  return everyWord(p, [&](const std::vector<int>& x, int k, double w) {
    // words: spin row, spin column, colour row, colour column, re/im
    const int im = k % 2, cc = (k / 2) % 3, cr = (k / 6) % 3, sc = (k / 18) % 4, sr = k / 72;
    // A propagator site has 4 * 4 * 3 * 3 * 2 = 288 words, with k = 72 sr + 18 sc + 6 cr + 2 cc +
    // im. Word 106, for example, is spin (1, 1), colour (2, 2), real part, so it must be 1 at
    // kSite.
    return w == (x == kSite && im == 0 && cc == cr && sc == sr ? 1.0 : 0.0);
  });
}

Gauge smearedLinks(const Gauge& u, const std::string& link_group) {
  Gauge v(u);
  Veltra::linkSmear(v, groupOf(link_group, "LinkSmearing", "LinkSmearingType"));
  return v;
}

LatticePropagator displaced(const Gauge& u, const LatticePropagator& p, int length, int dir) {
  LatticePropagator out(p);
  Veltra::displacement(u, out, length, dir);
  return out;
}

// Fifteen lines, each colour followed by its four spins; the shell source prints them as well,
// after its own header.
std::string pointLines() {
  std::string s;
  for (int c = 0; c < 3; ++c) {
    s += "color = " + std::to_string(c) + "\n";
    for (int sp = 0; sp < 4; ++sp) s += "spin = " + std::to_string(sp) + "\n";
  }
  return s;
}

// ---- point source --------------------------------------------------------------------------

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
  // From x = 1 on an extent of 4, two steps forward and two steps back both end at x = 3. The sign
  // therefore shows only in the product of links along the path, which differs because the links
  // are random.
  const LatticePropagator want = displaced(smearedLinks(u, kStout), source(point(2, ""), u), -2, 0);
  // want is put together by separate calls and may round differently; v1 and v2 differ only in how
  // the displacement is written, so their bits must agree.
  EXPECT_LE(maxDiff(v1, want), 1e-14);
  EXPECT_TRUE(sameBitsField(v1, v2));
  for (int mu = 0; mu < ZAM::Nd; ++mu) EXPECT_TRUE(sameBitsField(u[mu], keep[mu]));
}

// ---- shell source --------------------------------------------------------------------------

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
  // Smearing and displacement do not commute on random links; on unit links both orders would give
  // the same field, and the two comparisons above would say nothing about the element. This bound
  // makes sure the orders can be told apart.
  EXPECT_GT(maxDiff(a, b), 1e-3);
  EXPECT_TRUE(sameBitsField(
      source(shell(2, "<quark_smear_lastP>false</quark_smear_lastP>" + groups), u), a));
  EXPECT_TRUE(sameBitsField(
      source(shell(1, kGauss + kStout + "<disp_length>1</disp_length><disp_dir>2</disp_dir>"), u),
      a));
}

// ---- momentum volume source ----------------------------------------------------------------

std::string mom(const std::string& m, int t_dir) {
  return "<Source><version>1</version><SourceType>MOMENTUM_VOLUME_SOURCE</SourceType><t_dir>" +
         std::to_string(t_dir) + "</t_dir><mom>" + m + "</mom></Source>";
}

// Column (c, s) holds f(x) on its diagonal entry and 0 elsewhere.
bool isDiagonal(const LatticePropagator& p,
                const std::function<std::complex<double>(const std::vector<int>&)>& f, double tol) {
  return everyWord(p, [&](const std::vector<int>& x, int k, double w) {
    const int im = k % 2, cc = (k / 2) % 3, cr = (k / 6) % 3, sc = (k / 18) % 4, sr = k / 72;
    // Off the diagonal the words must be exactly zero; tol covers only the rounding of the wave.
    if (cc != cr || sc != sr) return w == 0.0;
    const std::complex<double> z = f(x);
    return std::fabs(w - (im ? z.imag() : z.real())) <= tol;
  });
}

// twopi is floating point and the product is taken from the left, so the division by L is not an
// integer one. With n = 1, x = 2 and L = 4 the result is cos(pi) = -1.
double wave(int n, int x, int L) { return std::cos(Veltra::twopi * n * x / L); }

TEST_F(Sources, MomentumSourcePlaneWaves) {
  LatticePropagator p;
  EXPECT_PRINTS("MomWall source\n", p = source(mom("0 0 0 0", 3), u));
  EXPECT_TRUE(isDiagonal(
      p, [](const std::vector<int>&) { return 1.0; }, 0.0));
  // The spatial momentum 1 0 0 is averaged over the three directions it can point in. At x = (2,
  // 0, 0) the value is (-1 + 1 + 1) / 3 = 1/3, whatever t is.
  EXPECT_TRUE(isDiagonal(
      source(mom("1 0 0 0", 3), u),
      [](const std::vector<int>& x) {
        return (wave(1, x[0], 4) + wave(1, x[1], 4) + wave(1, x[2], 4)) / 3;
      },
      1e-15));
  // Direction 3 is t_dir, so its momentum takes no part in the average; at t = 4 the wave is cos(3
  // pi) = -1.
  EXPECT_TRUE(isDiagonal(
      source(mom("0 0 0 3", 3), u), [](const std::vector<int>& x) { return wave(3, x[3], 8); },
      1e-15));
  // With t_dir 0 the average runs over directions 1, 2 and 3, and the wave along direction 3 uses
  // its extent of 8. The first component, 2, gives a separate factor.
  EXPECT_TRUE(isDiagonal(
      source(mom("2 0 1 0", 0), u),
      [](const std::vector<int>& x) {
        return wave(2, x[0], 4) * (wave(1, x[1], 4) + wave(1, x[2], 4) + wave(1, x[3], 8)) / 3;
      },
      1e-15));
  // Only the class of the spatial momentum matters.
  EXPECT_TRUE(sameBitsField(source(mom("1 1 0 0", 3), u), source(mom("0 -1 1 0", 3), u)));
}

// ---- point source smearing -----------------------------------------------------------------

Veltra::Handle<Veltra::QuarkSourceSink<LatticeFermion>> fermSmearing(const std::string& text,
                                                                     const Gauge& u) {
  // Takes the links at creation, whereas source() gives them to the finished object when it is
  // called.
  return Veltra::createFromGroup<Veltra::TheFermSourceSinkFactory>(
      groupOf(text, "Source", "SourceType"), "/Source", u);
}
std::string pointSmear(int version, const std::string& extra) {
  return "<Source><version>" + std::to_string(version) +
         "</version><SourceType>POINT_SOURCE</SourceType><j_decay>3</j_decay>" + extra +
         "</Source>";
}

TEST_F(Sources, PointSourceSmearingDisplacesWithMinusAlongItsOwnSmearedCopy) {
  const LatticeFermion psi = randomField<LatticeFermion>(5);
  LatticeFermion same(psi);
  (*fermSmearing(pointSmear(2, ""), u))(same);
  // With neither displacement nor link smearing in the record the field has to come back bit for
  // bit.
  EXPECT_TRUE(sameBitsField(same, psi));

  Gauge w(u);
  auto smearing =
      fermSmearing(pointSmear(1, "<disp_length>1</disp_length><disp_dir>3</disp_dir>" + kStout), w);
  const Gauge keep(w);
  // Unit links would turn the displacement into a plain shift, so the comparison with keep fails
  // if the object reads w at call time instead of a copy of its own.
  for (int mu = 0; mu < ZAM::Nd; ++mu) w[mu] = 1.0;  // later changes do not reach it
  LatticeFermion moved(psi);
  EXPECT_PRINTS("", (*smearing)(moved));
  LatticeFermion want(psi);
  Veltra::displacement(smearedLinks(keep, kStout), want, -1, 3);
  EXPECT_LE(maxDiff(moved, want), 1e-14);
}

}  // namespace
