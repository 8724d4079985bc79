// The SEQSOURCE measurement on a 4^3 x 8 lattice, on 1, 2 and 4 processes:
//  - MAKE_SOURCE, PROPAGATOR, SEQSOURCE (PION) and PROPAGATOR again on a
//    random field: the sequential propagator at the source site x0 gives
//    back the pion correlator at the sink, tr Sigma(x0) = sum over the
//    sink slice of |G(x, x0)|^2 (the three-point identity), to 1e-10;
//  - the output block in order, its correlators against time-slice norms
//    worked out here, the record read back through its header groups;
//  - with a shell sink, the stored source is the sink smearing of the
//    source of the smeared propagator, and the stored propagator is left as
//    it was.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "gauge_test_util.h"
#include "inline_test_util.h"
#include "io/qprop_io.h"
#include "io/seqprop_io.h"
#include "meas/smear/quark_source_sink.h"
#include "prop_meas_test_util.h"
#include "seqsource_meas_test_util.h"
#include "zam_internal.h"

using namespace inlinetest;
using namespace propmeastest;
using ZAM::LatticePropagator;

namespace {

struct Lattice48 {
  Lattice48() { gaugetest::ensureLayout(4, 4, 4, 8); }
};

const char* const kSite = "1 2 0 1";  // the source site x0
const int kSinkSlice = 5;

class SeqSourceMeas : public ::testing::Test, public Lattice48 {
 protected:
  void SetUp() override { store("gauge", u, "<hand_gauge><seed>93</seed></hand_gauge>"); }
  void TearDown() override {
    Veltra::NamedObjectMap& map = Veltra::TheNamedObjMap::Instance();
    for (const char* id : {"gauge", "src", "prop", "smeared", "seqsrc", "seqprop"})
      if (map.check(id)) map.erase(id);
  }
  // Runs the entries into out; what they printed.
  std::string run(const std::string& entries, ZAM::XMLWriter& out) {
    return printed([&] { runEntries(entries, out); });
  }
  // The forward propagator from the point source at x0, solved tightly.
  std::string forward() const {
    return makeSource("MAKE_SOURCE", pointSource(kSite), "gauge", "src") +
           propagator("PROPAGATOR", tightParam(), "src", "prop");
  }
  static std::string tightParam() {
    return "<Param><version>9</version><quarkSpinType>FULL</quarkSpinType><obsvP>false</obsvP>" +
           wilsonAction() + cg("1e-14") + "</Param>";
  }
  Gauge u = gaugetest::gaugeFrom(93, gaugetest::randomSU3);
};

std::string seqSource(const std::string& kind, const std::string& sink,
                      const std::string& prop_ids) {
  return seqsourcemeastest::seqSourceEntry(kind, kSinkSlice, sink, prop_ids);
}

template <class T>
T& data(const std::string& id) {
  return Veltra::TheNamedObjMap::Instance().getData<T>(id);
}

// The time-slice norms along direction 3, summed over the nodes here.
std::vector<double> sliceNorms(const LatticePropagator& f) {
  std::vector<double> c(ZAM::Layout::lattSize()[3], 0.0);
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
    const double* w = gaugetest::wordsAt(f, i);
    for (int k = 0; k < gaugetest::wordsOf<typename LatticePropagator::Subtype_t>(); ++k)
      c[gaugetest::coordsOf(i)[3]] += w[k] * w[k];
  }
  ZAM::Internal::globalSumArray(c.data(), static_cast<int>(c.size()));
  return c;
}

std::vector<double> numbers(ZAM::XMLReader& r, const std::string& path) {
  ZAM::multi1d<double> a;
  ZAM::read(r, path, a);
  return std::vector<double>(&a[0], &a[0] + a.size());
}

double worstRelative(const std::vector<double>& got, const std::vector<double>& want) {
  double scale = 0, d = 0;
  for (double w : want) scale = std::max(scale, std::fabs(w));
  for (size_t t = 0; t < want.size(); ++t) d = std::max(d, std::fabs(got.at(t) - want[t]));
  return d / scale;
}

// tr Sigma(x0), the spin and colour trace at one site, summed over nodes.
std::complex<double> traceAt(const LatticePropagator& q, const int* x0) {
  double re_im[2] = {0, 0};
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
    const std::vector<int> x = gaugetest::coordsOf(i);
    if (x[0] != x0[0] || x[1] != x0[1] || x[2] != x0[2] || x[3] != x0[3]) continue;
    for (int s = 0; s < 4; ++s)
      for (int a = 0; a < 3; ++a) {
        const auto& z = q.elem(i).elem(s, s).elem(a, a);
        re_im[0] += z.real();
        re_im[1] += z.imag();
      }
  }
  ZAM::Internal::globalSumArray(re_im, 2);
  return {re_im[0], re_im[1]};
}

TEST_F(SeqSourceMeas, SequentialPropagatorAtTheSourceGivesThePionCorrelatorAtTheSink) {
  ZAM::XMLBufferWriter out;
  ZAM::push(out, "run");
  const std::string said = run(forward() + seqSource("PION", pointSink(), "<elem>prop</elem>") +
                                   propagator("PROPAGATOR", tightParam(), "seqsrc", "seqprop"),
                               out);
  ZAM::pop(out);
  EXPECT_TRUE(matches(said,
                      "[^$]*SEQSOURCE: propagator sequential source constructor\n[^$]*"
                      "Forward propagator successfully read and parsed\nSink = POINT_SINK\n"
                      "[^$]*SeqSource = PION\nSimple meson sequential source: gamma_sink = "
                      "15\nHadron sequential source computed: time= [0-9.e+-]+ secs\n"
                      "(Point sink\n)?Attempt to store sequential source\nSequential source successfully "
                      "stored\n" +
                          endLines("SEQSOURCE") + "[^$]*"))
      << said;

  // The pion correlator C(t) = sum_x tr[gamma5 G(x, x0) gamma5 G(x0, x)]
  // = sum_x |G(x, x0)|^2 by gamma5-hermiticity, over the sink slice.
  const double pion = sliceNorms(data<LatticePropagator>("prop"))[kSinkSlice];
  const int x0[4] = {1, 2, 0, 1};
  const std::complex<double> tr = traceAt(data<LatticePropagator>("seqprop"), x0);
  EXPECT_LT(std::abs(tr - pion) / pion, 1e-10) << tr << " vs " << pion;
}

TEST_F(SeqSourceMeas, BlockAndRecordHoldTheHeadersAndCorrelators) {
  ZAM::XMLBufferWriter out;
  ZAM::push(out, "run");
  run(forward() + seqSource("PION-RHO_X_1", pointSink(), "<elem>prop</elem>"), out);
  ZAM::pop(out);
  ZAM::XMLReader r(out);
  const std::string b = "/run/elem[3]/seqsource";
  EXPECT_TRUE(childrenAre(
      r, b,
      {"update_no", "ProgramInfo", "Input", "Config_info", "Output_version", "Observables",
       "Forward_prop_infos", "Forward_prop_correlators", "SeqSource_correlator"}));
  EXPECT_EQ(text(r, b + "/Output_version/out_version"), "1");
  EXPECT_EQ(text(r, b + "/Input/NamedObject/prop_ids/elem"), "prop");
  EXPECT_EQ(text(r, b + "/Forward_prop_infos/elem/Propagator_info/Propagator/ForwardProp/version"),
            "9");
  EXPECT_LT(worstRelative(numbers(r, b + "/Forward_prop_correlators/elem/forward_prop_corr"),
                          sliceNorms(data<LatticePropagator>("prop"))),
            1e-13);
  const std::vector<double> seq = sliceNorms(data<LatticePropagator>("seqsrc"));
  EXPECT_LT(worstRelative(numbers(r, b + "/SeqSource_correlator/seqsource_corr"), seq), 1e-13);
  for (int t = 0; t < 8; ++t) {
    if (t != kSinkSlice) {
      EXPECT_EQ(seq[t], 0.0) << t;
    }
  }

  EXPECT_EQ(fileXML("seqsrc"),
            ZAM::Layout::primaryNode() ? "<seqsource><id>0</id></seqsource>" : "");
  ZAM::XMLReader rec;
  Veltra::TheNamedObjMap::Instance().get("seqsrc").getRecordXML(rec);
  EXPECT_TRUE(
      childrenAre(rec, "/SequentialSource",
                  {"version", "SeqSourceSinkSmear", "SeqSource", "ForwardProps", "Config_info"}));
  Veltra::SequentialSource_t s;
  read(rec, "/SequentialSource", s);
  EXPECT_EQ(s.seqsource_header.seqsrc.id, "PION-RHO_X_1");
  EXPECT_EQ(s.seqsource_header.t_sink, kSinkSlice);
  EXPECT_EQ(s.seqsource_header.j_decay, 3);
  ASSERT_EQ(s.forward_props.size(), 1);
  EXPECT_EQ(s.forward_props[0].source_header.getTSrce()[1], 2);
  EXPECT_EQ(s.forward_props[0].sink_header.sink.id, "POINT_SINK");
  EXPECT_EQ(s.sink_header.sink.id, "POINT_SINK");
  EXPECT_EQ(text(rec, "/SequentialSource/Config_info/hand_gauge/seed"), "93");
}

TEST_F(SeqSourceMeas, ShellSinkSmearsTheCopiesAndTheSourceAndLeavesTheStoredPropagator) {
  const std::string shell =
      "<Sink><version>2</version><SinkType>SHELL_SINK</SinkType><j_decay>3</j_decay>"
      "<SmearingParam><wvf_kind>GAUGE_INV_GAUSSIAN</wvf_kind><wvf_param>1.5</wvf_param>"
      "<wvfIntPar>4</wvfIntPar><no_smear_dir>3</no_smear_dir></SmearingParam></Sink>";
  ZAM::XMLBufferWriter out;
  ZAM::push(out, "run");
  run(forward(), out);
  const LatticePropagator before = data<LatticePropagator>("prop");
  run(seqSource("PION", shell, "<elem>prop</elem>") + sinkSmear(shell, "prop", "smeared"), out);
  ZAM::pop(out);
  EXPECT_TRUE(gaugetest::sameBitsField(before, data<LatticePropagator>("prop")));

  // The pion source of the smeared propagator (which SINK_SMEAR stored),
  // gamma5 q gamma5 on the sink slice, smeared once more with the same
  // smearing, is the stored source.
  const LatticePropagator& smeared = data<LatticePropagator>("smeared");
  LatticePropagator want = ZAM::zero;
  const ZAM::Gamma g5(15);
  const LatticePropagator conjugated = g5 * smeared * g5;
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i)
    if (gaugetest::coordsOf(i)[3] == kSinkSlice) want.elem(i) = conjugated.elem(i);
  std::istringstream is(shell);
  ZAM::XMLReader sink(is);
  Veltra::Handle<Veltra::QuarkSourceSink<LatticePropagator>> smearing(
      Veltra::ThePropSourceSinkFactory::Instance().createObject("SHELL_SINK", sink, "/Sink", u));
  (*smearing)(want);
  ASSERT_GT(gaugetest::maxWord(want), 0.0);
  EXPECT_LT(gaugetest::relDiff(want, data<LatticePropagator>("seqsrc")), 1e-12);
}

}  // namespace
