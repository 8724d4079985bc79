// QQQ_NUCNUC on a 2^3 x 16 lattice with the source on slice 5, on 1 and 4
// processes: the output block and the two files (file XML, one record per
// particle, sink and momentum, their sizes), the blocks of each particle
// against the block functions on the propagators named in its order, the
// smeared sink against a sink smearing of its own, the stored propagators
// left unchanged, the sign of the slices before the source with an
// antiperiodic time boundary, and gauge invariance of point and smeared
// sinks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <regex>
#include <sstream>

#include "core/named_objmap.h"
#include "hadron_test_util.h"
#include "inline_test_util.h"
#include "meas/hadron/qqbar_w.h"
#include "meas/hadron/qqq_w.h"
#include "meas/sinks/sink_smear2.h"
#include "qqq_nucnuc_test_util.h"
#include "util/ft/sftmom.h"

using namespace nucnuctest;
using ZAM::LatticePropagator;

namespace {

class QQQNucNuc : public ::testing::Test {
 protected:
  QQQNucNuc() { ensureLattice(); }
  void SetUp() override {
    qlltest::storeGauge("nn_gauge", u);
    qlltest::storeProp("nn_s0", S0, record());
    qlltest::storeProp("nn_s1", S1, record("<Kappa>0.125</Kappa>"));
  }
  void TearDown() override {
    for (const char* id : {"nn_gauge", "nn_s0", "nn_s1"}) qlltest::erase(id);
    // Only the primary node, once every node is done with the files (no
    // node leaves a global sum before all have entered it).
    double all = 0;
    ZAM::Internal::globalSumArray(&all, 1);
    if (ZAM::Layout::primaryNode())
      for (const std::string& f : written) std::remove(f.c_str());
  }
  // Runs the entry with files named after tag (on this process count) and
  // gives back the output block's text.
  std::string runWith(Entry e, const std::string& tag) {
    const std::string base = "nn_" + tag + "_" + std::to_string(ZAM::Layout::numNodes());
    qqq = base + ".qqq";
    qqbar = base + ".qqbar";
    written.push_back(qqq);
    written.push_back(qqbar);
    // The names as XML text.
    const auto text = [](std::string s) {
      for (size_t p = s.find('&'); p != std::string::npos; p = s.find('&', p + 1))
        s.replace(p, 1, "&amp;");
      return s;
    };
    e.files = "<qqq_file>" + text(qqq) + "</qqq_file><qqbar_file>" + text(qqbar) +
              "</qqbar_file>";
    return qlltest::runInBuffer(entryText(e));
  }

  const qlltest::Gauge u = gaugetest::gaugeFrom(23, gaugetest::randomSU3);
  const LatticePropagator S0 = hadrontest::randomProp(201);
  const LatticePropagator S1 = hadrontest::randomProp(202);
  std::string qqq, qqbar;
  std::vector<std::string> written;
};

const int Lt = 16;
const size_t kQQQ = Lt * 6912 * 2, kQQbar = Lt * 144 * 2;  // doubles per record

Veltra::SftMom momenta() {
  ZAM::multi1d<int> origin(4);
  origin[0] = 1;
  origin[1] = 0;
  origin[2] = 1;
  origin[3] = 5;
  return Veltra::SftMom(1, origin, false, 3);
}

// The doubles of a record made by the block functions, momentum m.
std::vector<double> qqqData(const LatticePropagator& a, const LatticePropagator& b,
                            const LatticePropagator& c, int m, int bc) {
  const Veltra::SftMom phases = momenta();
  ZAM::multi2d<Veltra::ThreeQuarks> blocks(phases.numMomenta(), Lt);
  Veltra::compute_qqq(blocks, a, b, c, phases, kT0, bc);
  std::vector<double> v;
  for (int t = 0; t < Lt; ++t)
    for (int L = 0; L < Veltra::ThreeQuarks::kSize; ++L) {
      const auto& z = blocks(m, t)[L].elem().elem().elem();
      v.push_back(z.real());
      v.push_back(z.imag());
    }
  return v;
}
std::vector<double> qqbarData(const LatticePropagator& a, const LatticePropagator& b, int m) {
  const Veltra::SftMom phases = momenta();
  ZAM::multi2d<ZAM::Propagator> blocks(phases.numMomenta(), Lt);
  Veltra::compute_qqbar(blocks, a, b, phases, kT0);
  std::vector<double> v;
  for (int t = 0; t < Lt; ++t)
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j)
        for (int k = 0; k < 3; ++k)
          for (int l = 0; l < 3; ++l) {
            const auto& z = blocks(m, t).elem().elem(i, j).elem(k, l);
            v.push_back(z.real());
            v.push_back(z.imag());
          }
  return v;
}

// The largest difference relative to the largest magnitude of a.
double relDiff(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.size() != b.size()) return 1e300;
  double d = 0, m = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    d = std::max(d, std::fabs(a[i] - b[i]));
    m = std::max(m, std::fabs(a[i]));
  }
  return d / m;
}

std::string between(const std::string& s, const std::string& tag) {
  const size_t b = s.find("<" + tag + ">"), e = s.find("</" + tag + ">");
  if (b == std::string::npos || e == std::string::npos) return "?";
  return s.substr(b + tag.size() + 2, e - b - tag.size() - 2);
}

TEST_F(QQQNucNuc, FilesHoldOneRecordPerParticleSinkAndMomentum) {
  const std::string doc = runWith(Entry(), "lay&out");  // a name the XML must escape
  std::istringstream is(doc);
  ZAM::XMLReader r(is);
  EXPECT_TRUE(inlinetest::childrenAre(r, "/out/qqqNucNuc_w",
                                      {"update_no", "ProgramInfo", "Input", "Config_info",
                                       "Output_version", "Observables", "Propagator_info"}));
  EXPECT_EQ(inlinetest::text(r, "/out/qqqNucNuc_w/Input/Param/version"), "1");
  EXPECT_EQ(inlinetest::text(r, "/out/qqqNucNuc_w/Input/qqq_file"), qqq);
  // Kappa 0.125 is mass 0.
  EXPECT_EQ(inlinetest::text(r, "/out/qqqNucNuc_w/Propagator_info/Masses"), "0.1 0");
  EXPECT_EQ(inlinetest::text(r, "/out/qqqNucNuc_w/Propagator_info/t_source"), "5");
  EXPECT_EQ(r.count("/out/qqqNucNuc_w/Propagator_info/Propagator/Qprop_correlator/qp_corr"), 2);
  if (!ZAM::Layout::primaryNode()) return;

  const Veltra::SftMom phases = momenta();
  ASSERT_EQ(phases.numMomenta(), 7);
  const struct {
    std::string file;
    std::vector<std::string> types;
    size_t doubles;
  } files[] = {{qqq, {"nucleon", "lambda", "sigma", "xi"}, kQQQ},
               {qqbar, {"pion", "kaon", "kaonbar"}, kQQbar}};
  for (const auto& f : files) {
    std::string file_xml;
    const std::vector<BlockRecord> recs = blockRecords(f.file, &file_xml);
    ASSERT_EQ(recs.size(), 2 * f.types.size() * 7) << f.file;
    EXPECT_EQ(between(file_xml, "MomNum"), "7");
    EXPECT_NE(file_xml.find("<Propagator_info>"), std::string::npos);
    EXPECT_NE(file_xml.find("<ProgramInfo>"), std::string::npos);
    size_t k = 0;
    for (const char* sink : {"POINT", "SHELL"})
      for (const std::string& type : f.types)
        for (int m = 0; m < 7; ++m, ++k) {
          EXPECT_EQ(between(recs[k].xml, "type"), type) << k;
          EXPECT_EQ(between(recs[k].xml, "sink"), sink) << k;
          const ZAM::multi1d<int> p = phases.momentum(m);
          EXPECT_EQ(between(recs[k].xml, "mom"), std::to_string(p[0]) + " " +
                                                     std::to_string(p[1]) + " " +
                                                     std::to_string(p[2]));
          EXPECT_EQ(recs[k].data.size(), f.doubles);
        }
  }
}

// Without a sink both files hold their file XML and no record.
TEST_F(QQQNucNuc, NoSinkMakesFilesWithoutRecords) {
  Entry e;
  e.pt = e.sl = false;
  const std::string doc = runWith(e, "none");
  if (!ZAM::Layout::primaryNode()) return;  // the buffer holds the primary node's text
  EXPECT_NE(doc.find("<Propagator_info>"), std::string::npos);
  for (const std::string& f : {qqq, qqbar}) {
    std::string file_xml;
    EXPECT_TRUE(blockRecords(f, &file_xml).empty()) << f;
    EXPECT_EQ(between(file_xml, "MomNum"), "7") << f;
  }
}

// Every particle is the block of its propagators in its order: at a point
// sink the stored fields, at the smeared sink their smearing, which leaves
// the stored fields as they were.
TEST_F(QQQNucNuc, EachParticleIsTheBlockOfItsPropagators) {
  runWith(Entry(), "order");
  EXPECT_EQ(gaugetest::maxDiff(
                Veltra::TheNamedObjMap::Instance().getData<LatticePropagator>("nn_s0"), S0),
            0.0);
  LatticePropagator T0 = S0, T1 = S1;
  Veltra::sink_smear2(u, T0, Veltra::WVF_KIND_GAUGE_INV_GAUSSIAN, ZAM::Real(1.5), 2, 3);
  Veltra::sink_smear2(u, T1, Veltra::WVF_KIND_GAUGE_INV_GAUSSIAN, ZAM::Real(1.5), 2, 3);
  std::string dummy;
  const std::vector<BlockRecord> b = blockRecords(qqq, &dummy), m = blockRecords(qqbar, &dummy);
  const int mom = 3;  // one of the unit momenta
  const struct {
    const LatticePropagator *a, *b, *c;
    size_t record;
  } baryons[] = {{&S0, &S0, &S0, 0},  {&S0, &S0, &S1, 7},  {&S1, &S0, &S0, 14},
                 {&S0, &S1, &S1, 21}, {&T0, &T0, &T1, 35}, {&T0, &T1, &T1, 49}};
  for (const auto& c : baryons) {
    const std::vector<double> want = qqqData(*c.a, *c.b, *c.c, mom, -1);
    if (ZAM::Layout::primaryNode()) {
      EXPECT_LE(relDiff(want, b[c.record + mom].data), 1e-13);
    }
  }
  const struct {
    const LatticePropagator *a, *b;
    size_t record;
  } mesons[] = {{&S0, &S1, 7}, {&S1, &S0, 14}, {&T0, &T0, 21}, {&T1, &T0, 35}};
  for (const auto& c : mesons) {
    const std::vector<double> want = qqbarData(*c.a, *c.b, mom);
    if (ZAM::Layout::primaryNode()) {
      EXPECT_LE(relDiff(want, m[c.record + mom].data), 1e-13);
    }
  }
}

// With the source on slice 5 and an antiperiodic time boundary, the
// three-quark elements t = 11..15 (slices 0..4) are those of a periodic
// boundary negated and the others equal; the quark-antiquark blocks take
// no sign.
TEST_F(QQQNucNuc, AntiperiodicTimeNegatesTheSlicesBeforeTheSource) {
  Entry e;
  e.ids = {"nn_s0"};
  e.sl = false;
  runWith(e, "anti");
  std::string dummy;
  const std::vector<BlockRecord> a = blockRecords(qqq, &dummy), am = blockRecords(qqbar, &dummy);
  qlltest::erase("nn_s0");
  qlltest::storeProp("nn_s0", S0, record("<Mass>0.1</Mass>", "1"));
  runWith(e, "periodic");
  const std::vector<BlockRecord> p = blockRecords(qqq, &dummy), pm = blockRecords(qqbar, &dummy);
  if (!ZAM::Layout::primaryNode()) return;
  ASSERT_EQ(a.size(), 7u);
  ASSERT_EQ(p.size(), 7u);
  for (int m = 0; m < 7; ++m) {
    int negated = 0, kept = 0;
    for (int t = 0; t < Lt; ++t) {
      const size_t n = 6912 * 2;
      const std::vector<double> x(a[m].data.begin() + t * n, a[m].data.begin() + (t + 1) * n);
      std::vector<double> y(p[m].data.begin() + t * n, p[m].data.begin() + (t + 1) * n);
      const bool before = t >= 11;
      if (before)
        for (double& v : y) v = -v;
      EXPECT_EQ(relDiff(y, x), 0.0) << "m " << m << " t " << t;
      ++(before ? negated : kept);
    }
    EXPECT_EQ(negated, 5);
    EXPECT_EQ(kept, 11);
    EXPECT_EQ(relDiff(pm[m].data, am[m].data), 0.0);
  }
}

// The blocks keep the source indices open and contract the sink ones: a
// gauge transformation of the links and of the propagators' sinks leaves
// every record of both sinks as it was.
TEST_F(QQQNucNuc, BlocksAreGaugeInvariant) {
  Entry e;
  e.max_p2 = 0;
  runWith(e, "plain");
  std::string dummy;
  const std::vector<BlockRecord> a = blockRecords(qqq, &dummy), am = blockRecords(qqbar, &dummy);
  const ZAM::LatticeColorMatrix g = gaugetest::randomGaugeTransformation(29);
  ZAM::LatticeColorMatrix one = ZAM::zero;
  one = 1.0;
  qlltest::erase("nn_gauge");
  qlltest::storeGauge("nn_gauge", gaugetest::gaugeTransformed(u, g));
  qlltest::erase("nn_s0");
  qlltest::erase("nn_s1");
  qlltest::storeProp("nn_s0", hadrontest::transformed(S0, g, one), record());
  qlltest::storeProp("nn_s1", hadrontest::transformed(S1, g, one), record("<Kappa>0.125</Kappa>"));
  runWith(e, "transformed");
  const std::vector<BlockRecord> b = blockRecords(qqq, &dummy), bm = blockRecords(qqbar, &dummy);
  if (!ZAM::Layout::primaryNode()) return;
  ASSERT_EQ(a.size(), 8u);
  ASSERT_EQ(am.size(), 6u);
  for (size_t k = 0; k < a.size(); ++k) EXPECT_LE(relDiff(a[k].data, b[k].data), 1e-12) << k;
  for (size_t k = 0; k < am.size(); ++k) EXPECT_LE(relDiff(am[k].data, bm[k].data), 1e-12) << k;
}

}  // namespace
