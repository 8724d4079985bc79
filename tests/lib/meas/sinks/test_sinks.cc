// The point and shell sink smearings and the smearing by wave-function kind,
// on a 4^3 x 8 lattice, on 1 and 4 processes: displacement with PLUS along
// the object's own link-smeared copy, the order of smearing and
// displacement, the fermion kind against the columns of the propagator
// kind, gauge covariance, the printed lines, the writers (no XML
// declaration inside the written group) and the aggregate's keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "meas/sinks/pt_sink_smearing.h"
#include "meas/sinks/sh_sink_smearing.h"
#include "meas/sinks/sink_smear2.h"
#include "meas/sinks/sink_smearing_aggregate.h"
#include "meas/smear/displacement.h"
#include "meas/smear/gaus_smear.h"
#include "meas/smear/quark_source_sink.h"
#include "quark_test_util.h"
#include "util/ferm/transf.h"
#include "zam_xmlio.h"

using namespace gaugetest;
using namespace quarktest;
using ZAM::LatticeFermion;
using ZAM::LatticePropagator;

namespace {

class Sinks : public ::testing::Test, public QuarkLattice {
 protected:
  void SetUp() override { Veltra::QuarkSinkSmearingEnv::registerAll(); }
  const Gauge u = gaugeFrom(7, randomSU3);
};

const std::string kStout =
    "<LinkSmearing><LinkSmearingType>STOUT_SMEAR</LinkSmearingType><version>2</version>"
    "<link_smear_num>1</link_smear_num><link_smear_fact>0.15</link_smear_fact>"
    "<no_smear_dir>3</no_smear_dir></LinkSmearing>";
const std::string kGauss =
    "<SmearingParam><wvf_kind>GAUGE_INV_GAUSSIAN</wvf_kind><wvf_param>1.5</wvf_param>"
    "<wvfIntPar>2</wvfIntPar><no_smear_dir>3</no_smear_dir></SmearingParam>";
const std::string kNone = "<SmearingParam><wvf_kind>NONE</wvf_kind></SmearingParam>";
std::string simpleDisp(int length, int dir) {
  return "<Displacement><DisplacementType>SIMPLE_DISPLACEMENT</DisplacementType><disp_length>" +
         std::to_string(length) + "</disp_length><disp_dir>" + std::to_string(dir) +
         "</disp_dir></Displacement>";
}
std::string sink(const std::string& key, int version, const std::string& body) {
  return "<Sink><version>" + std::to_string(version) + "</version><SinkType>" + key +
         "</SinkType>" + body + "</Sink>";
}

template <class T>
Veltra::Handle<Veltra::QuarkSourceSink<T>> sinkOf(const std::string& text, const Gauge& u) {
  return Veltra::createFromGroup<Veltra::TheQuarkSourceSinkFactory<T>>(
      groupOf(text, "Sink", "SinkType"), "/Sink", u);
}
template <class T>
T applied(const std::string& text, const Gauge& u, const T& q) {
  T out(q);
  (*sinkOf<T>(text, u))(out);
  return out;
}
Gauge smearedLinks(const Gauge& u, const std::string& link_group) {
  Gauge v(u);
  Veltra::linkSmear(v, groupOf(link_group, "LinkSmearing", "LinkSmearingType"));
  return v;
}
template <class F>
F displaced(const Gauge& u, const F& q, int length, int dir) {
  F out(q);
  Veltra::displacement(u, out, length, dir);
  return out;
}

// ---- point sink ----------------------------------------------------------------------------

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

// ---- shell sink ----------------------------------------------------------------------------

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

// ---- writers -------------------------------------------------------------------------------

TEST_F(Sinks, WrittenGroupsHoldNoDeclarationAndReadBack) {
  std::istringstream is(sink("POINT_SINK", 2, simpleDisp(2, 3)));
  ZAM::XMLReader xml(is);
  const auto p = Veltra::readRecord<Veltra::PointQuarkSinkSmearingEnv::Params>(xml, "/Sink");
  ZAM::XMLBufferWriter out;
  ZAM::push(out, "Record");
  Veltra::PointQuarkSinkSmearingEnv::write(out, "Sink", p);
  ZAM::pop(out);
  std::istringstream back(out.str());
  ZAM::XMLReader again(back);
  const auto q =
      Veltra::readRecord<Veltra::PointQuarkSinkSmearingEnv::Params>(again, "/Record/Sink");
  EXPECT_EQ(q.displacement_group.id, "SIMPLE_DISPLACEMENT");
  EXPECT_EQ(q.link_smearing_group.id, "NONE");
  int version = 0, length = 0;
  std::string type;
  ZAM::read(again, "/Record/Sink/version", version);
  ZAM::read(again, "/Record/Sink/Displacement/disp_length", length);
  ZAM::read(again, "/Record/Sink/LinkSmearing/LinkSmearingType", type);
  EXPECT_EQ(version, 2);
  EXPECT_EQ(length, 2);

  std::istringstream is3(sink("SHELL_SINK", 1, kGauss + "<disp_length>2</disp_length>"));
  ZAM::XMLReader xml3(is3);
  const auto s = Veltra::readRecord<Veltra::ShellQuarkSinkSmearingEnv::Params>(xml3, "/Sink");
  ZAM::XMLBufferWriter out3;
  Veltra::ShellQuarkSinkSmearingEnv::write(out3, "Sink", s);
  if (ZAM::Layout::primaryNode()) {
    const std::string body = out.printCurrentContext() + out3.printCurrentContext();
    EXPECT_EQ(body.find("<?xml"), std::string::npos) << body;
    const std::string t = out3.printCurrentContext();
    const size_t a = t.find("<SmearingParam>"), b = t.find("<Displacement>"),
                 c = t.find("<LinkSmearing>"), d = t.find("<quark_smear_firstP>true");
    EXPECT_TRUE(a < b && b < c && c < d && d != std::string::npos) << t;
    EXPECT_NE(t.find("<version>3</version>"), std::string::npos);
  }
}

// ---- wave-function kind ---------------------------------------------------------------------

TEST_F(Sinks, SinkSmear2IsGaussianSmearing) {
  const LatticePropagator prop = randomField<LatticePropagator>(9);
  LatticePropagator a(prop), b(prop), c(prop);
  Veltra::sink_smear2(u, a, Veltra::WVF_KIND_GAUGE_INV_GAUSSIAN, ZAM::Real(2.0), 3, 3);
  Veltra::gausSmear(u, b, ZAM::Real(2.0), 3, 3);
  EXPECT_TRUE(sameBitsField(a, b));
  Veltra::sink_smear2(u, c, Veltra::WVF_KIND_GAUGE_INV_GAUSSIAN, ZAM::Real(2.0), 0, 3);
  EXPECT_TRUE(sameBitsField(c, prop));
}

TEST_F(Sinks, AggregateListsTheSinkKeys) {
  EXPECT_TRUE(Veltra::QuarkSinkSmearingEnv::registerAll());
  EXPECT_EQ(Veltra::ThePropSourceSinkFactory::Instance().keys(),
            (std::vector<std::string>{"POINT_SINK", "SHELL_SINK"}));
}

}  // namespace
