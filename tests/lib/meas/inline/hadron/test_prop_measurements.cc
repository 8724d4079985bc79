// The propagator measurements on a 4^3 x 8 lattice, on 1 and 4 processes:
//  - MAKE_SOURCE, PROPAGATOR and SINK_SMEAR in a row on a random field:
//    the stored source, the true residual of every solved column, the
//    correlators against time-slice norms worked out here, the output
//    blocks and the records in order, the SinkSmear record read back as
//    the forward-propagator header group;
//  - the correlators of the propagator and of its gaussian-smeared copy
//    are gauge invariant; a random source is remade from its recorded seed;
//  - MAKE_SOURCE_FERM and PROPAGATOR_FERM: the residual of the one column,
//    the StateInfo taken beside Param only;
//  - a sequential source gives the SequentialProp record;
//  - xml_file empty or set; Frequency rules;
//  - QPROPADD sums with the first input's documents;
//  - QPROPVORN converts between volume formats and back bit for bit, writes
//    a single-precision input in double, and converts a file onto itself;
//  - APPLY_FERM_STATE with periodic and antiperiodic boundaries.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "actions/ferm/fermacts/fermact_factory_w.h"
#include "actions/ferm/fermacts/fermacts_aggregate_w.h"
#include "gauge_test_util.h"
#include "inline_test_util.h"
#include "io/qprop_io.h"
#include "io/vorn_qprop_io.h"
#include "meas/sources/source_construction.h"
#include "prop_meas_test_util.h"
#include "util/ferm/transf.h"
#include "zam_internal.h"

using namespace inlinetest;
using namespace propmeastest;
using ZAM::LatticeFermion;
using ZAM::LatticePropagator;

namespace {

// Inherited as a base so that the layout exists before the fixture's own member is built: C++
// initializes base classes ahead of members, and filling a gauge field needs the number of sites
// on this node.
struct Lattice48 {
  Lattice48() { gaugetest::ensureLayout(4, 4, 4, 8); }
};

// googletest builds a new fixture object for each test, so u is generated again from the same seed
// each time. The named object map is a process-wide singleton and outlives the fixture, which is
// why entries have to be put in and taken out around each test.
class PropMeas : public ::testing::Test, public Lattice48 {
 protected:
  void SetUp() override { store("gauge", u, "<hand_gauge><seed>91</seed></hand_gauge>"); }
  // Each test stores only some of these ids, so each one is looked up before it is erased. An id
  // that a new test stores has to be added here, or it stays in the map for the tests after it.
  // CorrelatorsAreGaugeInvariant also calls this in mid-test to start again with an empty map.
  void TearDown() override {
    Veltra::NamedObjectMap& map = Veltra::TheNamedObjMap::Instance();
    for (const char* id : {"gauge", "src", "prop", "smeared", "fsrc", "fprop", "seqsrc", "seqprop",
                           "A", "B", "AB", "BA", "AA", "links"})
      if (map.check(id)) map.erase(id);
  }
  // Runs the measurements of the entries, in order, into out; what they
  // printed.
  std::string run(const std::string& entries, ZAM::XMLWriter& out) {
    // The whole list is parsed before its first entry runs, so an entry can name an object that
    // exists only once an earlier entry has stored it.
    auto list = readList(entries);
    return printed([&] {
      for (int k = 0; k < list.size(); ++k) {
        // Each entry writes inside an elem of its own. The paths in the tests count from 1, so
        // list[0] is found at elem[1].
        ZAM::push(out, "elem");
        (*list[k])(0, out);
        ZAM::pop(out);
      }
    });
  }
  // The seed 91 is also the text of the record stored by SetUp. The tests look for that 91 to see
  // that the configuration's document is carried from record to record.
  Gauge u = gaugetest::gaugeFrom(91, gaugetest::randomSU3);
};

// Gives a reference, not a copy, so it may be used only while the id stays in the map. T has to be
// the type the object was stored with.
template <class T>
T& data(const std::string& id) {
  return Veltra::TheNamedObjMap::Instance().getData<T>(id);
}

// The sum over the sites of each time slice (direction 3) of the squared
// moduli of every word of the field, summed over the nodes here.
template <class T>
std::vector<double> sliceNorms(const T& f) {
  const int L = ZAM::Layout::lattSize()[3];
  std::vector<double> c(L, 0.0);
  // Counts the doubles of one site: 4x4 spins times 3x3 colours times 2 is 288 for a propagator,
  // and 4x3x2 = 24 for a fermion. This holds for double-precision fields only.
  const int words = sizeof(f.elem(0)) / sizeof(double);
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
    std::vector<double> w(words);
    std::memcpy(w.data(), &f.elem(i), sizeof(f.elem(i)));
    // The index is the site's time coordinate on the whole lattice, because c has one entry for
    // each of the L global slices, not just for those on this node.
    for (double x : w) c[gaugetest::coordsOf(i)[3]] += x * x;
  }
  // Up to here each node holds the sums of its own sites only. After the global sum all nodes hold
  // the same full array, so the expectations can be checked on every process.
  ZAM::Internal::globalSumArray(c.data(), L);
  return c;
}

// Copies the array into a std::vector, which can be compared with == and handed to closeTo. The
// path must hold at least one number, since element 0 is addressed.
std::vector<double> numbers(ZAM::XMLReader& r, const std::string& path) {
  ZAM::multi1d<double> a;
  ZAM::read(r, path, a);
  return std::vector<double>(&a[0], &a[0] + a.size());
}

::testing::AssertionResult closeTo(const std::vector<double>& got, const std::vector<double>& want,
                                   double rel) {
  // The lengths are compared first, so the loop below can index both vectors with the same t.
  if (got.size() != want.size())
    return ::testing::AssertionFailure() << got.size() << " values, expected " << want.size();
  // The tolerance is relative to the largest expected magnitude, not to each entry. With a largest
  // value of 12 and rel 1e-14, an entry expected to be 0 may be off by 1.2e-13; with rel 0 all
  // entries have to agree exactly.
  double scale = 0;
  for (double w : want) scale = std::max(scale, std::fabs(w));
  // Written as a negated <= so that a NaN fails: a comparison with NaN is false, and the negation
  // turns that into a reported failure. A plain > would let it pass.
  for (size_t t = 0; t < got.size(); ++t)
    if (!(std::fabs(got[t] - want[t]) <= rel * scale))
      return ::testing::AssertionFailure() << "entry " << t << ": " << got[t] << " vs " << want[t];
  return ::testing::AssertionSuccess();
}

bool sameBits(const LatticePropagator& a, const LatticePropagator& b) {
  return gaugetest::sameBitsField(a, b);
}

// The largest relative true residual |M psi - chi| / |chi| of the
// unpreconditioned Wilson operator of the test's action.
double trueResidual(const Gauge& u, const LatticeFermion& psi, const LatticeFermion& chi) {
  // The factory finds an action by its id, so the actions must be registered before createObject
  // is called. This runs once for each residual, twelve times for a propagator.
  Veltra::WilsonTypeFermActs4DEnv::registerAll();
  // The operator is created under the id UNPRECONDITIONED_WILSON whatever action id the solve
  // used. The tests solve with WILSON, so the residual is measured by an operator built separately
  // from the one in the solver.
  std::istringstream is(wilsonAction("UNPRECONDITIONED_WILSON"));
  ZAM::XMLReader top(is);
  Veltra::Handle<Veltra::WilsonTypeFermAction> S(
      Veltra::TheWilsonTypeFermActFactory::Instance().createObject("UNPRECONDITIONED_WILSON", top,
                                                                   "/FermionAction"));
  Veltra::Handle<const Veltra::LinearOperator<LatticeFermion>> M(
      S->linOp(Veltra::WilsonFermionAction::StateHandle(S->createState(u))));
  LatticeFermion r;
  (*M)(r, psi, Veltra::PLUS);
  // r held M psi and now holds M psi - chi. The root of the ratio of squared norms gives the
  // relative residual, so chi must not be zero.
  r -= chi;
  return std::sqrt(gaugetest::toDouble(ZAM::norm2(r)) / gaugetest::toDouble(ZAM::norm2(chi)));
}

// A propagator is twelve independent solutions, one for each of 3 source colours and 4 source
// spins. Taking the largest residual, not a mean, keeps one bad column from being hidden by eleven
// good ones.
double worstColumnResidual(const Gauge& u, const LatticePropagator& q,
                           const LatticePropagator& src) {
  double worst = 0;
  for (int c = 0; c < 3; ++c)
    for (int s = 0; s < 4; ++s) {
      LatticeFermion psi, chi;
      // Cuts the same colour and spin column out of the solution and the source, so that psi and
      // chi belong to one linear system.
      Veltra::PropToFerm(q, psi, c, s);
      Veltra::PropToFerm(src, chi, c, s);
      worst = std::max(worst, trueResidual(u, psi, chi));
    }
  return worst;
}

// ---- MAKE_SOURCE, PROPAGATOR, SINK_SMEAR ------------------------------------------------

TEST_F(PropMeas, SourcePropagatorAndSinkSmearingInARow) {
  ZAM::XMLBufferWriter out;
  // Three entries write three elem groups, so they need a common root to form one XML document.
  // Its end has to be written before a reader is made from the buffer.
  ZAM::push(out, "run");
  // The entries are linked only through the ids: src is written by the first and read by the
  // second, prop by the second and third. Their order therefore matters.
  const std::string said =
      run(makeSource("MAKE_SOURCE", pointSource("1 2 3 5"), "gauge", "src") +
              propagator("PROPAGATOR", propParam(wilsonAction()), "src", "prop") +
              sinkSmear(pointSink(), "prop", "smeared"),
          out);
  ZAM::pop(out);
  // The pieces written out must appear in this order, while [^]* stands for any text including
  // line breaks. The time is matched only as a number because it changes from run to run.
  EXPECT_TRUE(matches(said, "MAKE_SOURCE: propagator source constructor\n[^]*Source = "
                            "POINT_SOURCE\n[^]*Attempt to update source\nSource successfully "
                            "update\n" +
                                endLines("MAKE_SOURCE") + "PROPAGATOR: propagator calculation\n"
                                "Snarf the source from a named buffer\nSource successfully read "
                                "and parsed\nFermAct = WILSON\nTry the various factories\n"
                                "Suitable factory found: compute the quark prop\n[^]*"
                                "Propagator computed: time= [0-9.e+-]+ secs\nStart writing "
                                "propagator info\nPropagator successfully updated\n" +
                                endLines("PROPAGATOR") +
                                "SINK_SMEAR: Sink smearing for propagators\n[^]*Sink = "
                                "POINT_SINK\n[^]*Sink successfully updated\n" +
                                endLines("SINK_SMEAR")))
      << said;
  ZAM::XMLReader r(out);

  // The source: the unit matrix at its site, norm 12 on its slice.
  const LatticePropagator& src = data<LatticePropagator>("src");
  const std::string ms = "/run/elem[1]/make_source";
  EXPECT_TRUE(childrenAre(r, ms,
                          {"update_no", "ProgramInfo", "RNG", "Input", "Config_info", "Observables",
                           "Source_correlator"}));
  // The unit matrix in spin and colour has 4 x 3 = 12 ones, each adding 1 to the sum of squares.
  // The site 1 2 3 5 lies on slice 5, so entry 5 is 12 and the others are exactly 0.
  EXPECT_TRUE(closeTo(numbers(r, ms + "/Source_correlator/source_corr"),
                      {0, 0, 0, 0, 0, 12, 0, 0}, 0));
  // The line above checks the numbers that were written out; this one checks the stored field
  // itself.
  EXPECT_EQ(sliceNorms(src), (std::vector<double>{0, 0, 0, 0, 0, 12, 0, 0}));
  EXPECT_EQ(text(r, ms + "/Input/Param/version"), "6");
  EXPECT_EQ(text(r, ms + "/Config_info/hand_gauge/seed"), "91");
  {
    ZAM::XMLReader rec;
    Veltra::TheNamedObjMap::Instance().get("src").getRecordXML(rec);
    EXPECT_TRUE(childrenAre(rec, "/MakeSource", {"PropSource", "RNG", "Config_info"}));
    EXPECT_EQ(text(rec, "/MakeSource/PropSource/version"), "6");
    EXPECT_EQ(text(rec, "/MakeSource/PropSource/t_source"), "5");
    // The generator's seed has four parts, and the record must hold the same ones as the output
    // block. RandomSourceIsRemadeFromTheRecordedSeed depends on the recorded seed to rebuild a
    // source.
    for (int k = 1; k <= 4; ++k) {
      const std::string e = "/Seed/elem[" + std::to_string(k) + "]";
      EXPECT_EQ(text(rec, "/MakeSource/RNG" + e), text(r, ms + "/RNG" + e));
    }
  }
  // Only the document text is compared under this condition. Checks that go through sliceNorms
  // contain a global sum over the nodes and must stay outside it, or the primary node would enter
  // the sum alone.
  if (ZAM::Layout::primaryNode()) {
    EXPECT_EQ(fileXML("src"), "<make_source><id>0</id></make_source>");
  }

  // The propagator solves M q = src column by column.
  const LatticePropagator& q = data<LatticePropagator>("prop");
  EXPECT_LE(worstColumnResidual(u, q, src), 1e-8);
  const std::string pr = "/run/elem[2]/propagator";
  EXPECT_TRUE(childrenAre(r, pr,
                          {"update_no", "ProgramInfo", "Input", "Config_info", "Output_version",
                           "Observables", "Source_file_info", "Source_record_info",
                           "Source_correlator", "QuarkProp4", "Relaxation_Iterations",
                           "Prop_correlator"}));
  EXPECT_TRUE(childrenAre(r, pr + "/Input", {"Param", "StateInfo", "NamedObject"}));
  EXPECT_EQ(r.count(pr + "/Input/StateInfo/*"), 0);
  // One Qprop group for each colour and spin column, 3 x 4 = 12.
  EXPECT_EQ(r.count(pr + "/QuarkProp4/Qprop"), 12);
  int total = 0;
  for (int k = 1; k <= 12; ++k)
    total += std::stoi(text(r, pr + "/QuarkProp4/Qprop[" + std::to_string(k) + "]/n_count"));
  // The total iteration count must be the sum of the counts of the twelve columns, added up from
  // the text of the same block.
  EXPECT_EQ(text(r, pr + "/Relaxation_Iterations/ncg_had"), std::to_string(total));
  // The tolerance leaves room for rounding only: both sides are norms of the same stored field,
  // but may be summed in a different order.
  EXPECT_TRUE(closeTo(numbers(r, pr + "/Prop_correlator/prop_corr"), sliceNorms(q), 1e-14));
  EXPECT_EQ(text(r, pr + "/Source_file_info/make_source/id"), "0");
  EXPECT_EQ(text(r, pr + "/Source_record_info/MakeSource/PropSource/t_source"), "5");
  {
    ZAM::XMLReader rec;
    Veltra::TheNamedObjMap::Instance().get("prop").getRecordXML(rec);
    // The source's record contributes PropSource, RNG and Config_info, which follow ForwardProp
    // and StateInfo. The MakeSource root itself is not kept.
    EXPECT_TRUE(childrenAre(rec, "/Propagator",
                            {"ForwardProp", "StateInfo", "PropSource", "RNG", "Config_info"}));
    EXPECT_EQ(text(rec, "/Propagator/ForwardProp/version"), "9");
    EXPECT_EQ(text(rec, "/Propagator/ForwardProp/FermionAction/FermAct"), "WILSON");
    EXPECT_EQ(text(rec, "/Propagator/Config_info/hand_gauge/seed"), "91");
  }
  if (ZAM::Layout::primaryNode()) {
    EXPECT_EQ(fileXML("prop"), "<propagator><id>0</id></propagator>");
  }

  // The point sink changes nothing; the record carries the three headers.
  EXPECT_TRUE(sameBits(data<LatticePropagator>("smeared"), q));
  const std::string ss = "/run/elem[3]/sink_smear";
  EXPECT_TRUE(childrenAre(r, ss,
                          {"update_no", "Input", "Config_info", "Observables",
                           "Forward_prop_correlator", "PropSource", "ForwardProp", "PropSink",
                           "SinkSmearedProp_correlator"}));
  // Compared without a tolerance: the two fields agree bit for bit, so their norms must be written
  // as the same numbers.
  EXPECT_EQ(numbers(r, ss + "/Forward_prop_correlator/forward_prop_corr"),
            numbers(r, ss + "/SinkSmearedProp_correlator/sink_smeared_prop_corr"));
  {
    ZAM::XMLReader rec;
    Veltra::TheNamedObjMap::Instance().get("smeared").getRecordXML(rec);
    EXPECT_TRUE(childrenAre(rec, "/SinkSmear", {"PropSink", "ForwardProp", "PropSource",
                                                "Config_info"}));
    // One read at the root of the record has to fill the sink, propagator and source headers
    // together, which shows that the written record has the layout this reader expects.
    Veltra::ForwardProp_t headers;
    read(rec, "/SinkSmear", headers);
    EXPECT_EQ(headers.sink_header.sink.id, "POINT_SINK");
    EXPECT_EQ(headers.sink_header.j_decay, 3);
    EXPECT_EQ(headers.prop_header.fermact.id, "WILSON");
    EXPECT_EQ(headers.source_header.source.id, "POINT_SOURCE");
    EXPECT_EQ(headers.source_header.t_source, 5);
    EXPECT_EQ(text(rec, "/SinkSmear/PropSink/version"), "5");
    EXPECT_EQ(text(rec, "/SinkSmear/PropSource/version"), "6");
    EXPECT_EQ(text(rec, "/SinkSmear/Config_info/hand_gauge/seed"), "91");
  }
  if (ZAM::Layout::primaryNode()) {
    EXPECT_EQ(fileXML("smeared"), "<sink_smear><id>0</id></sink_smear>");
  }
}

// The time-slice norms of the propagator of a point source at the origin,
// and of its gaussian-smeared copy, are gauge invariant: S(x, 0) goes to
// g(x) S(x, 0) g(0)^dagger.
TEST_F(PropMeas, CorrelatorsAreGaugeInvariant) {
  // Direction 3 is left out of the smearing, so each time slice is smeared within itself. Links
  // enter the smearing covariantly, so the norm of a slice stays gauge invariant.
  const std::string shell =
      "<Sink><version>2</version><SinkType>SHELL_SINK</SinkType><SmearingParam><wvf_kind>"
      "GAUGE_INV_GAUSSIAN</wvf_kind><wvf_param>2.0</wvf_param><wvfIntPar>3</wvfIntPar>"
      "<no_smear_dir>3</no_smear_dir></SmearingParam><j_decay>3</j_decay></Sink>";
  // The same text is run on both passes, so the stored gauge field is the only thing that differs
  // between them.
  const std::string chain = makeSource("MAKE_SOURCE", pointSource("0 0 0 0"), "gauge", "src") +
                            propagator("PROPAGATOR", propParam(wilsonAction()), "src", "prop") +
                            sinkSmear(shell, "prop", "smeared");
  // The first index is the pass, 0 for the original links and 1 for the transformed ones. The
  // second is 0 for the propagator and 1 for its smeared copy.
  std::vector<double> corr[2][2];
  for (int k = 0; k < 2; ++k) {
    if (k == 1) {
      // Removes the gauge field and the results of the first pass, so that the second can store
      // under the same ids. The member u is not changed and serves as the start of the
      // transformation.
      TearDown();
      store("gauge", smeartest::transformed(u, gaugetest::randomGaugeTransformation(33)),
            "<hand_gauge/>");
    }
    ZAM::XMLBufferWriter out;
    ZAM::push(out, "run");
    run(chain, out);
    ZAM::pop(out);
    ZAM::XMLReader r(out);
    corr[k][0] = numbers(r, "/run/elem[2]/propagator/Prop_correlator/prop_corr");
    corr[k][1] =
        numbers(r, "/run/elem[3]/sink_smear/SinkSmearedProp_correlator/sink_smeared_prop_corr");
  }
  // The bound is far wider than rounding because the two propagators come from separate iterative
  // solves, which agree only as well as the solver converges.
  EXPECT_TRUE(closeTo(corr[1][0], corr[0][0], 1e-8));
  EXPECT_TRUE(closeTo(corr[1][1], corr[0][1], 1e-8));
  // Checks that the smearing really acts: some slice norm must move by more than one percent of
  // the largest. If it did nothing, the line above would only repeat the one before it.
  EXPECT_FALSE(closeTo(corr[0][1], corr[0][0], 1e-2));
}

// A random source is remade from the seed its record holds.
TEST_F(PropMeas, RandomSourceIsRemadeFromTheRecordedSeed) {
  const std::string z2 = "<Source><version>1</version><SourceType>RAND_Z2_WALL_SOURCE"
                         "</SourceType><j_decay>3</j_decay><t_source>3</t_source></Source>";
  ZAM::XMLBufferWriter out;
  // No root is pushed here because this single entry writes a single elem and the output is not
  // read back.
  run(makeSource("MAKE_SOURCE", z2, "gauge", "src"), out);
  ZAM::XMLReader rec;
  Veltra::TheNamedObjMap::Instance().get("src").getRecordXML(rec);
  ZAM::Seed seed;
  ZAM::read(rec, "/MakeSource/RNG", seed);
  // Sets the global generator back to the recorded state. No random number may be drawn between
  // this line and the construction below, or the source would come out different.
  ZAM::RNG::setrn(seed);
  std::istringstream is(z2);
  ZAM::XMLReader top(is);
  // The source is built straight from the factory instead of by a second MAKE_SOURCE, so the
  // recorded seed, the source's own XML and the gauge field are all that goes into the copy.
  Veltra::Handle<Veltra::QuarkSourceConstruction<LatticePropagator>> make(
      Veltra::ThePropSourceConstructionFactory::Instance().createObject("RAND_Z2_WALL_SOURCE", top,
                                                                       "/Source"));
  LatticePropagator again;
  printed([&] { again = (*make)(u); });
  EXPECT_TRUE(sameBits(again, data<LatticePropagator>("src")));
  const std::vector<double> norms = sliceNorms(again);
  // Both directions are checked: slice 3 must have a positive norm and the other seven must not.
  for (int t = 0; t < 8; ++t) EXPECT_EQ(norms[t] > 0, t == 3) << t;
}

// The StateInfo of PROPAGATOR stands inside Param; that of PROPAGATOR_FERM
// beside it, and one inside Param is not looked at.
TEST_F(PropMeas, FermionSourceAndOneColumnPropagator) {
  // The two notes differ, beside and inside, so the text found in the output tells which of the
  // two StateInfo groups was read.
  const std::string state = "<StateInfo><note>beside</note></StateInfo>";
  ZAM::XMLBufferWriter out;
  ZAM::push(out, "run");
  run(makeSource("MAKE_SOURCE_FERM", diluteSource(2), "gauge", "fsrc") +
          propagator("PROPAGATOR_FERM",
                     propParam(wilsonAction(), "<StateInfo><note>inside</note></StateInfo>"),
                     "fsrc", "fprop", state),
      out);
  ZAM::pop(out);
  ZAM::XMLReader r(out);
  const LatticeFermion& chi = data<LatticeFermion>("fsrc");
  const LatticeFermion& psi = data<LatticeFermion>("fprop");
  EXPECT_LE(trueResidual(u, psi, chi), 1e-8);
  const std::vector<double> norms = sliceNorms(chi);
  // The source was asked for with 2, and slice 2 must be the only one with a positive norm.
  for (int t = 0; t < 8; ++t) EXPECT_EQ(norms[t] > 0, t == 2) << t;

  const std::string pr = "/run/elem[2]/propagator";
  // The block has the same name and order as that of PROPAGATOR, but no QuarkProp4 group, as there
  // is one solve and not a list of twelve columns.
  EXPECT_TRUE(childrenAre(r, pr,
                          {"update_no", "ProgramInfo", "Input", "Config_info", "Output_version",
                           "Observables", "Source_file_info", "Source_record_info",
                           "Source_correlator", "Relaxation_Iterations", "Prop_correlator"}));
  EXPECT_EQ(text(r, pr + "/Input/StateInfo/note"), "beside");
  EXPECT_GT(std::stoi(text(r, pr + "/Relaxation_Iterations/ncg_had")), 0);
  EXPECT_TRUE(closeTo(numbers(r, pr + "/Prop_correlator/prop_corr"), sliceNorms(psi), 1e-14));
  ZAM::XMLReader rec;
  Veltra::TheNamedObjMap::Instance().get("fprop").getRecordXML(rec);
  EXPECT_TRUE(childrenAre(rec, "/Propagator",
                          {"ForwardProp", "StateInfo", "PropSource", "RNG", "Config_info"}));
  EXPECT_EQ(text(rec, "/Propagator/StateInfo/note"), "beside");
}

// A source with a SequentialSource record: the solution's record is
// SequentialProp with SeqProp and the source record's children, no
// StateInfo.
TEST_F(PropMeas, SequentialSourceGivesTheSequentialPropRecord) {
  // The record is written by hand. Its root name, SequentialSource in place of MakeSource, is what
  // sets this source apart from the one in the first test.
  const std::string seq =
      "<SequentialSource><version>1</version><SeqSourceSinkSmear><version>5</version>" +
      pointSink() + "<j_decay>3</j_decay></SeqSourceSinkSmear><SeqSource><version>2</version>"
      "<SeqSource><SeqSourceType>NUCL_U_UNPOL</SeqSourceType><j_decay>3</j_decay><t_sink>4"
      "</t_sink><sink_mom>0 0 0</sink_mom></SeqSource></SeqSource><ForwardProps><elem>"
      "<ForwardProp><version>9</version><quarkSpinType>FULL</quarkSpinType><obsvP>false</obsvP>" +
      wilsonAction() + cg() + "</ForwardProp><PropSource><version>6</version>" +
      pointSource("0 0 0 0") +
      "<j_decay>3</j_decay><t_source>0</t_source></PropSource></elem></ForwardProps>"
      "<Config_info><hand/></Config_info></SequentialSource>";
  // The solver needs only some right-hand side, so a random field will do even though the record
  // describes a sequential source. Being random, it gives every column a non-zero norm, as the
  // residual requires.
  const LatticePropagator src = gaugetest::randomField<LatticePropagator>(5);
  storeWith("seqsrc", src, "<seqsource><id>0</id></seqsource>", seq);
  ZAM::XMLBufferWriter out;
  ZAM::push(out, "run");
  // A StateInfo is put inside Param on purpose, where PROPAGATOR takes it from, so that its
  // absence from the record below means something.
  run(propagator("PROPAGATOR",
                 propParam(wilsonAction(), "<StateInfo><note>x</note></StateInfo>"), "seqsrc",
                 "seqprop"),
      out);
  ZAM::pop(out);
  EXPECT_LE(worstColumnResidual(u, data<LatticePropagator>("seqprop"), src), 1e-8);
  ZAM::XMLReader rec;
  Veltra::TheNamedObjMap::Instance().get("seqprop").getRecordXML(rec);
  // SeqProp comes first, followed by the five children of the source's record in their old order.
  EXPECT_TRUE(childrenAre(rec, "/SequentialProp",
                          {"SeqProp", "version", "SeqSourceSinkSmear", "SeqSource", "ForwardProps",
                           "Config_info"}));
  EXPECT_EQ(text(rec, "/SequentialProp/SeqProp/version"), "9");
  // The double slash searches the record at every depth, so a StateInfo nested inside another
  // group would be found as well.
  EXPECT_EQ(rec.count("//StateInfo"), 0);
}

// ---- The entry: xml_file and Frequency -------------------------------------------------

TEST_F(PropMeas, EmptyXmlFileCountsAsAbsentAndANameTakesTheBlock) {
  // The number of processes is part of the name, as in np4_prop_meas_own_block.xml, so runs with
  // different process counts do not write to the same file.
  const std::string file =
      "np" + std::to_string(ZAM::Layout::numNodes()) + "_prop_meas_own_block.xml";
  const std::string prop_file =
      "np" + std::to_string(ZAM::Layout::numNodes()) + "_prop_meas_own_prop_block.xml";
  ZAM::XMLBufferWriter out;
  ZAM::push(out, "run");
  // The first entry has an empty xml_file and must write its block into out. The second and third
  // name a file, and out then keeps only a pointer to it.
  run(makeSource("MAKE_SOURCE", pointSource("0 0 0 0"), "gauge", "A",
                 "<Frequency>2</Frequency><Frequency>3</Frequency><xml_file></xml_file>") +
          makeSource("MAKE_SOURCE", pointSource("0 0 0 1"), "gauge", "B",
                     "<xml_file>" + file + "</xml_file>") +
          propagator("PROPAGATOR", propParam(wilsonAction()), "B", "prop",
                     "<xml_file>" + prop_file + "</xml_file>"),
      out);
  ZAM::pop(out);
  // These entries are parsed but not run; only the frequency they report is of interest.
  auto list = readList(makeSource("MAKE_SOURCE", pointSource("0 0 0 0"), "gauge", "A",
                                  "<Frequency>2</Frequency><Frequency>3</Frequency>") +
                       makeSource("MAKE_SOURCE", pointSource("0 0 0 0"), "gauge", "A",
                                  "<Frequency>7</Frequency>"));
  // A repeated Frequency counts for neither of its values: with 2 and 3 given the result is 1. A
  // single one is taken as it stands, here 7.
  EXPECT_EQ(list[0]->getFrequency(), 1u);
  EXPECT_EQ(list[1]->getFrequency(), 7u);

  ZAM::XMLReader r(out);
  EXPECT_EQ(r.count("/run/elem[1]/make_source/Source_correlator"), 1);
  EXPECT_TRUE(childrenAre(r, "/run/elem[2]/make_source", {"update_no", "xml_file"}));
  EXPECT_EQ(text(r, "/run/elem[2]/make_source/xml_file"), file);
  // The named file holds a complete document with the block as its root. The source at 0 0 0 1
  // lies on slice 1, so the 12 stands in the second entry.
  ZAM::XMLReader block(file);
  EXPECT_TRUE(closeTo(numbers(block, "/make_source/Source_correlator/source_corr"),
                      {0, 12, 0, 0, 0, 0, 0, 0}, 0));
  EXPECT_TRUE(childrenAre(r, "/run/elem[3]/propagator", {"update_no", "xml_file"}));
  ZAM::XMLReader prop_block(prop_file);
  EXPECT_EQ(prop_block.count("/propagator/QuarkProp4/Qprop"), 12);
  EXPECT_TRUE(closeTo(numbers(prop_block, "/propagator/Prop_correlator/prop_corr"),
                      sliceNorms(data<LatticePropagator>("prop")), 1e-14));
}

// ---- QPROPADD -----------------------------------------------------------------------------

TEST_F(PropMeas, QpropAddSumsWithTheFirstInputsDocuments) {
  const LatticePropagator a = gaugetest::randomField<LatticePropagator>(11);
  const LatticePropagator b = gaugetest::randomField<LatticePropagator>(12);
  // The two inputs get different documents, so the text stored with a sum shows which input it was
  // taken from.
  storeWith("A", a, "<fa/>", "<Propagator><tag>a</tag></Propagator>");
  storeWith("B", b, "<fb/>", "<Propagator><tag>b</tag></Propagator>");
  ZAM::XMLBufferWriter out;
  ZAM::push(out, "run");
  // The same pair is added in both orders, and then A is added to itself, where both inputs are
  // one object in the map.
  const std::string said =
      run(qpropAdd("A", "B", "AB") + qpropAdd("B", "A", "BA") + qpropAdd("A", "A", "AA"), out);
  ZAM::pop(out);
  EXPECT_TRUE(matches(said, "(QPROPADD: propagator transformation utility\nSnarf the props from a "
                            "named buffer\nPropagator sum successfully stored\nQpropAdd ran "
                            "successfully\n){3}"))
      << said;
  const LatticePropagator sum = a + b, twice = a + a;
  EXPECT_TRUE(sameBits(data<LatticePropagator>("AB"), sum));
  // Bit equality is fair here because floating-point addition is commutative: b + a rounds to the
  // same number as a + b. Only the documents can tell the two sums apart.
  EXPECT_TRUE(sameBits(data<LatticePropagator>("BA"), sum));
  EXPECT_TRUE(sameBits(data<LatticePropagator>("AA"), twice));
  // The input must come through unchanged, also after being used as both operands.
  EXPECT_TRUE(sameBits(data<LatticePropagator>("A"), a));
  if (ZAM::Layout::primaryNode()) {
    EXPECT_EQ(recordXML("AB"), "<Propagator><tag>a</tag></Propagator>");
    EXPECT_EQ(recordXML("BA"), "<Propagator><tag>b</tag></Propagator>");
    EXPECT_EQ(fileXML("AB"), "<fa/>");
  }
  ZAM::XMLReader r(out);
  EXPECT_TRUE(childrenAre(r, "/run/elem[1]/qpropadd", {"update_no", "Input"}));
  EXPECT_TRUE(childrenAre(r, "/run/elem[1]/qpropadd/Input/NamedObject",
                          {"propA", "propB", "propApB"}));
}

// ---- QPROPVORN ----------------------------------------------------------------------------

// A file name of this process count's run (the runs on 1 and 4 processes
// share the folder).
std::string own(const std::string& name) {
  return "np" + std::to_string(ZAM::Layout::numNodes()) + "_" + name;
}

// Gives -1 for a file that does not exist. Only the primary node looks at the disk; the broadcast
// stands outside the condition because every node takes part in it, and it leaves them all with
// the same answer.
long fileSize(const std::string& path) {
  long size = -1;
  struct stat st;
  if (ZAM::Layout::primaryNode() && ::stat(path.c_str(), &st) == 0) size = st.st_size;
  ZAM::Internal::broadcast(size);
  return size;
}

// No volume format is passed, so the same call reads files of each format. Both documents go
// through compact so that they can be compared with plain literals.
void readBack(const std::string& file, LatticePropagator& q, std::string& file_xml,
              std::string& record_xml) {
  ZAM::XMLReader fx, rx;
  Veltra::readQprop(fx, rx, q, file, ZAM::ZAM_SERIAL);
  std::ostringstream a, b;
  fx.printCurrentContext(a);
  rx.printCurrentContext(b);
  file_xml = compact(a.str());
  record_xml = compact(b.str());
}

TEST_F(PropMeas, QpropVornConvertsBetweenVolumeFormatsAndBack) {
  const LatticePropagator q = gaugetest::randomField<LatticePropagator>(21);
  ZAM::XMLBufferWriter fx, rx;
  fx.writeXML("<file_note>conversion</file_note>");
  rx.writeXML("<SinkSmear><kept>yes</kept></SinkSmear>");
  Veltra::writeQprop(fx, rx, q, own("qv_in.lime"), ZAM::ZAM_SINGLEFILE, ZAM::ZAM_SERIAL);

  ZAM::XMLBufferWriter out;
  ZAM::push(out, "run");
  // The field goes from one file to many, back to one, and on to the part format. In between, each
  // of the three outputs is converted onto itself, so the file read at the end is the rewritten
  // one. A bit lost at an early step would show in the later files too.
  const std::string said = run(qpropVorn(own("qv_in.lime"), own("qv_multi.lime"), "MULTIFILE") +
                                   qpropVorn(own("qv_multi.lime"), own("qv_back.lime"), "SINGLEFILE") +
                                   qpropVorn(own("qv_back.lime"), own("qv_back.lime"), "SINGLEFILE") +
                                   qpropVorn(own("qv_multi.lime"), own("qv_multi.lime"), "MULTIFILE") +
                                   qpropVorn(own("qv_multi.lime"), own("qv_part.lime"), "PARTFILE") +
                                   qpropVorn(own("qv_part.lime"), own("qv_part.lime"), "PARTFILE"),
                               out);
  ZAM::pop(out);
  EXPECT_TRUE(matches(said, "(QPROPVORN: propagator transformation utility\n[^]*QpropVORN ran "
                            "successfully\n){6}"))
      << said;
  for (const std::string& f : {own("qv_back.lime"), own("qv_multi.lime"), own("qv_part.lime")}) {
    LatticePropagator back;
    std::string file_xml, record_xml;
    readBack(f, back, file_xml, record_xml);
    EXPECT_TRUE(sameBits(back, q)) << f;
    EXPECT_EQ(file_xml, "<file_note>conversion</file_note>") << f;
    EXPECT_EQ(record_xml, "<SinkSmear><kept>yes</kept></SinkSmear>") << f;
  }
  // The size -1 means the file is absent: converting a file onto itself must leave no temporary
  // file behind. For the multi-file format the name to look for carries a volume suffix.
  EXPECT_EQ(fileSize(own("qv_back.lime.qpropvorn-tmp")), -1);
  EXPECT_EQ(fileSize(own("qv_multi.lime.qpropvorn-tmp.vol0000")), -1);
  ZAM::XMLReader r(out);
  const std::string v = "/run/elem[1]/qpropvorn";
  EXPECT_TRUE(childrenAre(r, v, {"update_no", "ProgramInfo", "Input", "Trelvo_propagator",
                                 "Prop_correlator"}));
  EXPECT_EQ(text(r, v + "/Trelvo_propagator/File_xml/file_note"), "conversion");
  EXPECT_EQ(text(r, v + "/Trelvo_propagator/Record_xml/SinkSmear/kept"), "yes");
  EXPECT_EQ(text(r, v + "/Input/Prop/prop_out_volfmt"), "MULTIFILE");
  // The reported norms are compared with those of the field written at the start, so they also
  // test what the converter read.
  EXPECT_TRUE(closeTo(numbers(r, v + "/Prop_correlator/prop_corr"), sliceNorms(q), 1e-14));
}

TEST_F(PropMeas, QpropVornWritesASinglePrecisionInputInDouble) {
  // Random words rounded to single precision, and the same in double.
  LatticePropagator want = gaugetest::randomField<LatticePropagator>(22);
  // The single-precision field has the same words per site in the same order, each 4 bytes long
  // instead of 8. The loop below relies on this when it walks both with one index.
  ZAM::LatticePropagatorF qf;
  const int words = sizeof(want.elem(0)) / sizeof(double);
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
    double* d = gaugetest::wordsAt(want, i);
    float* f = reinterpret_cast<float*>(&qf.elem(i));
    // The assignment runs from right to left: the random word is rounded to float, stored in f,
    // then widened into d. Every float is exact as a double, so afterwards want holds precisely
    // the values a lossless conversion must give.
    for (int k = 0; k < words; ++k) d[k] = f[k] = static_cast<float>(d[k]);
  }
  {
    ZAM::XMLBufferWriter fx, rx;
    fx.writeXML("<f/>");
    rx.writeXML("<Propagator/>");
    // Written through the file writer directly, so that the record on disk is in single precision.
    // The file has to be closed before the converter opens it.
    ZAM::ZAMFileWriter w(fx, own("qv_single.lime"), ZAM::ZAM_SINGLEFILE, ZAM::ZAM_SERIAL);
    ZAM::write(w, rx, qf);
    ZAM::close(w);
  }
  ZAM::XMLBufferWriter out;
  run(qpropVorn(own("qv_single.lime"), own("qv_double.lime"), "SINGLEFILE"), out);
  LatticePropagator back;
  std::string file_xml, record_xml;
  readBack(own("qv_double.lime"), back, file_xml, record_xml);
  EXPECT_TRUE(sameBits(back, want));
  // The data record holds 8 bytes a word instead of 4.
  EXPECT_EQ(fileSize(own("qv_double.lime")) - fileSize(own("qv_single.lime")),
            static_cast<long>(ZAM::Layout::vol()) * 1152);
}

// ---- APPLY_FERM_STATE ---------------------------------------------------------------------

std::string simpleState(const std::string& boundary) {
  // The four numbers of the boundary are the phases of directions 0 to 3; the last belongs to
  // time.
  return "<FermState><Name>SIMPLE_FERM_STATE</Name><FermionBC><FermBC>SIMPLE_FERMBC</FermBC>"
         "<boundary>" +
         boundary + "</boundary></FermionBC></FermState>";
}

TEST_F(PropMeas, ApplyFermStateStoresTheLinksOfTheState) {
  struct Case {
    std::string boundary;
    bool flipped;
  };
  // With 1 in all directions the state's links equal the input. With -1 in time some of them
  // change sign, which flipped records.
  for (const Case& c : {Case{"1 1 1 1", false}, Case{"1 1 1 -1", true}}) {
    ZAM::XMLBufferWriter out;
    ZAM::push(out, "run");
    run(applyFermState(simpleState(c.boundary), "links"), out);
    ZAM::pop(out);
    const Gauge v = stored("links");
    const Gauge w = stored("gauge");
    long double worst = 0;
    for (int mu = 0; mu < ZAM::Nd; ++mu)
      for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
        // Only a time link that leaves the last slice, 7, crosses the boundary back to slice 0, so
        // only those links take the sign. Links in the other directions and on slices 0 to 6 stay
        // as they are.
        const bool edge = mu == 3 && gaugetest::coordsOf(i)[3] == 7 && c.flipped;
        const gaugetest::M3 want = edge ? gaugetest::Cx(-1.0) * gaugetest::at(u[mu], i) : gaugetest::at(u[mu], i);
        worst = std::max(worst, gaugetest::dist(gaugetest::at(v[mu], i), want));
        // The stored input gauge must still equal u: the boundary sign may reach the new object
        // only.
        worst = std::max(worst, gaugetest::dist(gaugetest::at(w[mu], i), gaugetest::at(u[mu], i)));
      }
    // Exactly zero can be asked for, since changing the sign of a floating-point number does not
    // round.
    EXPECT_EQ(worst, 0.0L) << c.boundary;
    ZAM::XMLReader r(out);
    const std::string a = "/run/elem/apply_ferm_state";
    EXPECT_TRUE(childrenAre(r, a, {"update_no", "Input", "Output_version", "Config_info",
                                   "Observables", "Link_observables"}));
    EXPECT_EQ(text(r, a + "/Input/Param/version"), "2");
    EXPECT_EQ(text(r, a + "/Input/Param/FermState/Name"), "SIMPLE_FERM_STATE");
    // Observables and Link_observables must agree when the links are unchanged and differ when the
    // sign was applied, so both outcomes are tested by one comparison.
    EXPECT_EQ(c.flipped, !sameBlocks(r, a + "/Observables", a + "/Link_observables"))
        << c.boundary;
    if (ZAM::Layout::primaryNode()) {
      EXPECT_EQ(recordXML("links"), "<hand_gauge><seed>91</seed></hand_gauge>");
      EXPECT_EQ(fileXML("links"), "<gauge><id>0</id></gauge>");
    }
    // The second case stores its result under the same id, so the first one has to be removed
    // within the loop.
    Veltra::TheNamedObjMap::Instance().erase("links");
  }
}

}  // namespace
