// STATIC_LIGHT_SPECTRUM on a 4^3 x 8 lattice, on 1 and 4 processes: the
// block and the elements of a pair, the groups of each flag, the mesons
// and baryons equal to those SPECTRUM_QLL computes from the same
// propagator, the second meson of a pair of two ids, the mass of Kappa
// 0.125, a missing displacement, and gauge invariance of the mesons and
// the potential of two sources on one slice.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "hadron_meas_test_util.h"
#include "hadron_test_util.h"
#include "inline_test_util.h"
#include "quark_test_util.h"
#include "static_light_spec_test_util.h"
#include "static_light_test_util.h"

using ZAM::LatticePropagator;
using namespace slspectest;

namespace {

// The texts of every element `group` of a document, in order.
std::vector<std::string> groups(const std::string& doc, const std::string& group) {
  std::vector<std::string> out;
  const std::string open = "<" + group + ">", close = "</" + group + ">";
  for (size_t b = doc.find(open); b != std::string::npos; b = doc.find(open, b + 1))
    out.push_back(doc.substr(b, doc.find(close, b) + close.size() - b));
  return out;
}

// The numbers of a group's re and im elements.
std::vector<double> numbers(const std::string& text) {
  std::vector<double> v;
  const std::regex num("<(re|im)>([^<]*)</(re|im)>");
  for (std::sregex_iterator it(text.begin(), text.end(), num), end; it != end; ++it)
    v.push_back(std::stod((*it)[2]));
  return v;
}

class StaticLightSpec : public ::testing::Test, public quarktest::QuarkLattice {
 protected:
  void SetUp() override {
    spectest::storeGauge("sl_gauge", u);
    spectest::storeProp("sl_a", S1, recordAt(kSrc1));
    spectest::storeProp("sl_b", S2, recordAt(kSrc2));
  }
  void TearDown() override {
    for (const char* id : {"sl_gauge", "sl_a", "sl_b", "sl_q", "sl_c"}) qlltest::erase(id);
  }
  const qlltest::Gauge u = gaugetest::gaugeFrom(37, gaugetest::randomSU3);
  const LatticePropagator S1 = hadrontest::randomProp(401);
  const LatticePropagator S2 = hadrontest::randomProp(402);
};

// The output of a list of entries, each in /root/elem[k].
std::string runAll(const std::string& entries) {
  ZAM::XMLBufferWriter out;
  spectest::run(entries, out);
  return out.printCurrentContext();
}
// The block of entry k (from 1) and its pair n.
std::string block(int k) { return "/root/elem[" + std::to_string(k) + "]/StaticLightSpec"; }
std::string pairOf(int k, int n = 1) {
  return block(k) + "/Wilson_hadron_measurements/elem[" + std::to_string(n) + "]";
}

TEST_F(StaticLightSpec, BlockHoldsTheHeadAndTheGroupsOfEachFlag) {
  spectest::Record r = recordAt(kSrc1, "SHELL_SOURCE");
  r.mass = "<Kappa>0.125</Kappa>";
  r.source_disp = "";
  spectest::storeProp("sl_c", S1, r);
  const std::string doc =
      runAll(entry(kAll, {{"sl_c", "sl_c"}}) + entry(kNone, {{"sl_a", "sl_b"}}) + entry(kNone, {}));
  std::istringstream is(doc);
  ZAM::XMLReader x(is);
  EXPECT_TRUE(inlinetest::childrenAre(x, block(1),
                                      {"update_no", "ProgramInfo", "Input", "Config_info",
                                       "Output_version", "Observables",
                                       "Wilson_hadron_measurements"}));
  EXPECT_EQ(inlinetest::text(x, block(1) + "/Output_version/out_version"), "14");
  EXPECT_TRUE(inlinetest::childrenAre(x, block(1) + "/Input",
                                      {"Param", "NamedObject", "xml_file"}));
  const std::vector<std::string> head = {"Mass_1", "Mass_2", "t0", "Forward_prop_headers",
                                         "Forward_prop_correlator", "SourceSinkType"};
  std::vector<std::string> all = head;
  for (const char* g : {"Shell_Point_Wilson_Qlmeson", "Shell_Point_Wilson_QllBaryons",
                        "Shell_Point_Wilson_QlQlPotential"})
    all.push_back(g);
  const std::string p1 = pairOf(1);
  EXPECT_TRUE(inlinetest::childrenAre(x, p1, all));
  EXPECT_EQ(inlinetest::text(x, p1 + "/Mass_1"), "0");
  EXPECT_EQ(inlinetest::text(x, p1 + "/t0"), "2");
  EXPECT_EQ(inlinetest::text(x, p1 + "/SourceSinkType/source_disp_type_1"), "NONE");
  EXPECT_EQ(x.count(p1 + "/Shell_Point_Wilson_QllBaryons/*"), 4);
  EXPECT_EQ(x.count(p1 + "/Shell_Point_Wilson_QlQlPotential/*"), 16);
  EXPECT_EQ(x.count(p1 + "/Shell_Point_Wilson_QlQlPotential/I0S0/elem"), 8);
  EXPECT_TRUE(inlinetest::childrenAre(x, pairOf(2), head));
  EXPECT_EQ(x.count(block(3) + "/Wilson_hadron_measurements/*"), 0);
}

// On one propagator as both members, the meson and the baryons are those of
// SPECTRUM_QLL at the point sink of the same field, to the last digit.
TEST_F(StaticLightSpec, MesonsAndBaryonsAreThoseOfTheStaticLightSpectrum) {
  qlltest::storeProp("sl_q", S1, qlltest::propRecord("POINT_SOURCE", kSrc1));
  const std::string ours = qlltest::runInBuffer(entry(kAll, {{"sl_a", "sl_a"}}));
  const std::string qll = qlltest::runInBuffer(qlltest::entry(
      3, qlltest::param3(true, false, false, "1", "1", kSrc1), "sl_gauge", qlltest::ids({"sl_q"})));
  if (!ZAM::Layout::primaryNode()) return;  // the buffers hold the primary node's text
  for (const char* g : {"Point_Point_Wilson_Qlmeson", "Point_Point_Wilson_QllBaryons"}) {
    const std::vector<std::string> a = groups(ours, g), b = groups(qll, g);
    ASSERT_EQ(a.size(), 1u) << g;
    ASSERT_EQ(b.size(), 1u) << g;
    EXPECT_EQ(a[0], b[0]);
    EXPECT_GE(numbers(a[0]).size(), 16u);
  }
}

// A pair of two ids holds a meson of each, in order: the second is the one
// the second propagator gives paired with itself.
TEST_F(StaticLightSpec, PairOfTwoIdsHoldsTheMesonOfEach) {
  const std::string flags =
      "<MesonP>true</MesonP><BaryonP>false</BaryonP><MesonPot>false</MesonPot>"
      "<BaryonPot>false</BaryonPot>";
  const std::string doc =
      runAll(entry(flags, {{"sl_a", "sl_b"}}) + entry(flags, {{"sl_a", "sl_a"}, {"sl_b", "sl_b"}}));
  if (!ZAM::Layout::primaryNode()) return;
  const std::vector<std::string> g = groups(doc, "Point_Point_Wilson_Qlmeson");
  ASSERT_EQ(g.size(), 4u);
  EXPECT_EQ(g[0], g[2]);
  EXPECT_EQ(g[1], g[3]);
  EXPECT_NE(g[0], g[1]);
}

// The field h(x) = g(x0) at every site.
ZAM::LatticeColorMatrix constantAt(const ZAM::LatticeColorMatrix& g, const char* site) {
  std::istringstream is(site);
  int x[4];
  for (int& c : x) is >> c;
  const gaugetest::M3 m = gaugetest::gatherAll(g)[gaugetest::lexOf(x)];
  ZAM::LatticeColorMatrix h;
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) gaugetest::put(h, i, m);
  return h;
}

// Links g(x) U g(x+mu)^+ and propagators g(x) S g(x0)^+ from each source
// x0 leave the mesons of both sources and every potential correlator of
// the two as they were.
TEST_F(StaticLightSpec, MesonsAndPotentialAreGaugeInvariant) {
  const std::string flags =
      "<MesonP>true</MesonP><BaryonP>false</BaryonP><MesonPot>true</MesonPot>"
      "<BaryonPot>false</BaryonPot>";
  const std::string before = qlltest::runInBuffer(entry(flags, {{"sl_a", "sl_b"}}));
  const ZAM::LatticeColorMatrix g = gaugetest::randomGaugeTransformation(41);
  spectest::storeGauge("sl_gauge", gaugetest::gaugeTransformed(u, g));
  spectest::storeProp("sl_a", hadrontest::transformed(S1, g, constantAt(g, kSrc1)), recordAt(kSrc1));
  spectest::storeProp("sl_b", hadrontest::transformed(S2, g, constantAt(g, kSrc2)), recordAt(kSrc2));
  const std::string after = qlltest::runInBuffer(entry(flags, {{"sl_a", "sl_b"}}));
  if (!ZAM::Layout::primaryNode()) return;
  for (const char* group : {"Point_Point_Wilson_Qlmeson", "Point_Point_Wilson_QlQlPotential"}) {
    const std::vector<std::string> a = groups(before, group), b = groups(after, group);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    for (size_t k = 0; k < a.size(); ++k) {
      const std::vector<double> x = numbers(a[k]), y = numbers(b[k]);
      ASSERT_EQ(x.size(), y.size());
      double scale = 0, diff = 0;
      for (size_t i = 0; i < x.size(); ++i) {
        scale = std::max(scale, std::fabs(x[i]));
        diff = std::max(diff, std::fabs(x[i] - y[i]));
      }
      EXPECT_GT(scale, 0.0) << group;
      EXPECT_LE(diff, 1e-11 * scale) << group << " " << k;
    }
  }
}

}  // namespace
