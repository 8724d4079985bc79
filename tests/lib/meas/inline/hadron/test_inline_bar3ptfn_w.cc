// The BAR3PTFN measurement on a 4^3 x 8 lattice, on 1 and 4 processes:
//  - the binary file word by word (head, each source's words) and each
//    source's form-factor record byte for byte against the form factors
//    computed here with the momenta centred on its sink momentum and the
//    phases measured from the source site; the file read back through the
//    records' readers;
//  - the output block: the echo (version 7 with j_decay), the per-source
//    values, ids and file names that XML must escape;
//  - version 6 runs along direction 3 whatever its j_decay element says;
//  - with j_decay 2 both time-slice correlators run along direction 2;
//  - an empty list writes the head alone.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "bar3ptfn_meas_test_util.h"
#include "building_blocks_meas_test_util.h"
#include "hadron_test_util.h"
#include "meas/hadron/formfac_w.h"
#include "meas/inline/hadron/bar3ptfn_records_w.h"
#include "meas/inline/hadron/prop_meas_frame.h"
#include "zam_stdio.h"

namespace {

using bar3pttest::Bar3ptEntry;
using ZAM::LatticePropagator;

// Sets the 4 x 4 x 4 x 8 layout from a constructor, so that a class deriving from it has the
// lattice before its own members are built.
struct Lattice48 {
  Lattice48() { gaugetest::ensureLayout(4, 4, 4, 8); }
};

// The process count goes into the file names, so that runs on 1 and on 4 processes do not write to
// the same file.
std::string np() { return "_np" + std::to_string(ZAM::Layout::numNodes()); }

// The record stored with the second sequential propagator. Its type, t_sink 6 and sink_mom 0 1 0
// come back in the tests' expected output, so a change here has to be made there too.
const char kPionRecord[] =
    "<SequentialProp><SeqSource><version>2</version><SeqSource><version>1</version>"
    "<SeqSourceType>PION</SeqSourceType><j_decay>3</j_decay>"
    "<t_sink>6</t_sink><sink_mom>0 1 0</sink_mom></SeqSource></SeqSource></SequentialProp>";

// The field members below are lattice-wide and are filled by their default initialisers. Bases are
// constructed before members, so Lattice48 has set the layout by then; making it a member declared
// after the fields would break this.
class Bar3ptMeas : public ::testing::Test, public Lattice48 {
 protected:
  void SetUp() override {
    // The last argument is the source site. Its fourth coordinate gives the t_source 3 expected in
    // the output, and formFacBytesOf repeats the site as its phase origin, so the two must agree.
    bbmeastest::storeBuildingBlocksInputs(u, F, B, "1 2 0 3");
    // The object map holds the plain id with its markup characters, while an entry has to spell
    // the same id with XML escapes.
    bbmeastest::storeProp("s&<q>", B2, kPionRecord);
  }
  // Runs e; the output document.
  std::string run(const Bar3ptEntry& e) {
    ZAM::XMLBufferWriter out;
    std::ostringstream os;
    // Console output goes to os while the measurement runs. os is local to this function, so the
    // stream is pointed back at std::cout before the return.
    ZARIR::cout.init(&os);
    ZAM::push(out, "out");
    bar3pttest::runBar3pt(e, out);
    ZAM::pop(out);
    ZARIR::cout.init(&std::cout);
    printed_ = os.str();
    return out.str();
  }
  // The bytes of the form factors of S computed here.
  std::vector<unsigned char> formFacBytesOf(const LatticePropagator& S, int gamma, int mom2_max,
                                            const std::vector<int>& sink_mom) {
    // The origin is the source site given in SetUp. SftMom gets it together with the sink
    // momentum, which makes the phases count from the source and centres the momentum list on the
    // sink momentum.
    ZAM::multi1d<int> origin(4), sink(3);
    const int site[] = {1, 2, 0, 3};
    for (int mu = 0; mu < 4; ++mu) origin[mu] = site[mu];
    for (int c = 0; c < 3; ++c) sink[c] = sink_mom[c];
    Veltra::FormFac_insertions_t f;
    Veltra::FormFac(f, u, F, S, gamma, Veltra::SftMom(mom2_max, origin, sink, false, 3), 3);
    const std::string name = "bar3pt_direct" + np() + ".bin";
    {
      // The inner block destroys the writer before the same file is read back below.
      ZAM::BinaryWriter bin(name);
      Veltra::write(bin, f);
    }
    // Processes other than the primary one return an empty vector, so callers compare the bytes on
    // the primary node.
    return ZAM::Layout::primaryNode() ? bbtest::bytesOf(name) : std::vector<unsigned char>();
  }
  // Reads one value below the measurement's own group, which lies in the elem inside the "out"
  // group pushed by run.
  static std::string text(const std::string& xml, const std::string& path) {
    std::istringstream is(xml);
    ZAM::XMLReader r(is);
    std::string s;
    ZAM::read(r, "/out/elem/bar3ptfn/" + path, s);
    return s;
  }
  // Fixed seeds make the fields the same from test to test, and different seeds for F, B and B2
  // let a mix-up of propagators show in the compared values.
  ZAM::multi1d<ZAM::LatticeColorMatrix> u = gaugetest::gaugeFrom(5, gaugetest::randomSU3);
  LatticePropagator F = hadrontest::randomProp(1), B = hadrontest::randomProp(2),
                    B2 = hadrontest::randomProp(4);
  std::string printed_;
};

TEST_F(Bar3ptMeas, FileHoldsEachSourceWithItsFormFactors) {
  Bar3ptEntry e;
  e.mom2_max = 1;
  // Id and file name are XML text here and therefore escaped; the expectations below use the plain
  // forms. The numbers 8 and 3 are the gamma insertions of the two sources.
  e.seqprops = {{"bkwd", 8}, {"s&amp;&lt;q&gt;", 3}};
  e.file = "bar3pt&amp;file" + np() + ".bin";
  const std::string xml = run(e);
  const std::string file = "bar3pt&file" + np() + ".bin";
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Input/Param/version", "7"},
      {"Input/Param/j_decay", "3"},
      {"Input/Param/mom2_max", "1"},
      {"Input/NamedObject/seqprops/elem[2]/seqprop_id", "s&<q>"},
      {"Input/NamedObject/bar3ptfn_file", file},
      {"Output_version/out_version", "11"},
      {"Propagator_record_info/Propagator/PropSource/Source/t_srce", "1 2 0 3"},
      {"Wilson_3Pt_fn_measurements/Sequential_source/elem[1]/seq_src_ctr", "0"},
      {"Wilson_3Pt_fn_measurements/Sequential_source/elem[1]/hadron_type", "HADRON"},
      {"Wilson_3Pt_fn_measurements/Sequential_source/elem[1]/seqsrc_type", "NUCL_U_UNPOL"},
      {"Wilson_3Pt_fn_measurements/Sequential_source/elem[1]/t_source", "3"},
      {"Wilson_3Pt_fn_measurements/Sequential_source/elem[1]/sink_mom", "1 0 -1"},
      {"Wilson_3Pt_fn_measurements/Sequential_source/elem[2]/seqsrc_type", "PION"},
      {"Wilson_3Pt_fn_measurements/Sequential_source/elem[2]/t_sink", "6"},
      {"Wilson_3Pt_fn_measurements/Sequential_source/elem[2]/gamma_insertion", "3"}};
  for (const auto& pv : expected) EXPECT_EQ(text(xml, pv.first), pv.second) << pv.first;
  // The class [^$] also matches newlines, so the pattern skips over other lines but still demands
  // that the two source names appear in list order.
  EXPECT_TRUE(inlinetest::matches(printed_, "BAR3PTFN: Baryon form factors for Wilson fermions\n"
                                            "[^$]*Seqsource name = NUCL_U_UNPOL\n"
                                            "[^$]*Seqsource name = PION\n"
                                            "BAR3PTFN: total time = [0-9.e+-]+ secs\n"
                                            "BAR3PTFN: ran successfully\n"));

  // Computed outside the primary-node branch because the fields are spread over the processes and
  // all of them have to take part in the sums.
  const std::vector<unsigned char> mine = formFacBytesOf(B, 8, 1, {1, 0, -1}),
                                   pion = formFacBytesOf(B2, 3, 1, {0, 1, 0});
  if (ZAM::Layout::primaryNode()) {
    const std::vector<unsigned char> bytes = bbtest::bytesOf(file);
    // The 7 is the number of momenta for mom2_max 1, the zero vector and plus or minus one unit
    // along three axes; the 8 is the number of time slices.
    const bar3pttest::Bar3ptHead h = bar3pttest::readBar3ptHead(bytes, 7, 8);
    const std::vector<int> head = {h.out_version, h.mom2_max,   h.j_decay,    h.n_dims,
                                   h.extents[0],  h.extents[1], h.extents[2], h.extents[3],
                                   h.version,     h.n_seq};
    EXPECT_EQ(head, (std::vector<int>{11, 1, 3, 4, 4, 4, 4, 8, 4, 2}));
    ASSERT_EQ(h.sources.size(), 2u);
    const bar3pttest::Bar3ptSource &s0 = h.sources[0], &s1 = h.sources[1];
    EXPECT_EQ(s0.seqsrc_type, "NUCL_U_UNPOL");
    EXPECT_EQ(std::vector<int>({s0.t_source, s0.t_sink, s0.sink_mom[0], s0.sink_mom[1],
                                s0.sink_mom[2], s0.gamma_insertion}),
              (std::vector<int>{3, 5, 1, 0, -1, 8}));
    EXPECT_EQ(s1.seqsrc_type, "PION");
    EXPECT_EQ(std::vector<int>({s1.t_source, s1.t_sink, s1.sink_mom[0], s1.sink_mom[1],
                                s1.sink_mom[2], s1.gamma_insertion}),
              (std::vector<int>{3, 6, 0, 1, 0, 3}));
    // Cuts n bytes out of the file at an offset. The length comes from the directly computed
    // record, so the comparison covers that record from its first byte to its last.
    const auto at = [&](size_t offset, size_t n) {
      return std::vector<unsigned char>(bytes.begin() + offset, bytes.begin() + offset + n);
    };
    EXPECT_TRUE(at(s0.formfac_offset, mine.size()) == mine);
    EXPECT_TRUE(at(s1.formfac_offset, pion.size()) == pion);
  }

  Veltra::Bar3ptfn_t back;
  Veltra::readBar3ptfnFile(file, back);
  EXPECT_EQ(back.output_version.out_version, 11);
  EXPECT_EQ(back.param.mom2_max, 1);
  EXPECT_EQ(back.param.j_decay, 3);
  ASSERT_EQ(back.lattice_extents.size(), 4);
  for (int mu = 0; mu < 4; ++mu) EXPECT_EQ(back.lattice_extents[mu], mu < 3 ? 4 : 8);
  EXPECT_EQ(back.bar.version, 4);
  ASSERT_EQ(back.bar.sequential_sources.size(), 2);
  const Veltra::FormFac_sequential_source_t& pion_back = back.bar.sequential_sources[1];
  EXPECT_EQ(pion_back.seqsrc_type, "PION");
  EXPECT_EQ(pion_back.t_sink, 6);
  EXPECT_EQ(pion_back.gamma_insertion, 3);
  ASSERT_EQ(pion_back.form_factors.insertions.size(), 16);
  const auto& records = pion_back.form_factors.insertions[7].momentum_records;
  ASSERT_EQ(records.size(), 7);
  // The momenta are the sink momentum plus every q with q.q <= 1.
  for (int k = 0; k < records.size(); ++k) {
    // Removes the sink momentum 0 1 0 before squaring. A stored momentum 0 2 0 gives q = 0 1 0 and
    // q2 = 1, which passes; 0 -1 0 would give q2 = 4 and fail.
    int q2 = 0;
    for (int c = 0; c < 3; ++c) {
      const int q = records[k].momentum[c] - (c == 1 ? 1 : 0);
      q2 += q * q;
    }
    EXPECT_LE(q2, 1) << k;
    EXPECT_EQ(records[k].magic, 20301);
    EXPECT_EQ(records[k].split_values.size(), 8);
  }
}

// The file names j_decay and its form factors have that many time slices.
void expectFileRunsAlong(const std::string& file, int j_decay, int slices) {
  // Looks at the first insertion of a single source with a single momentum, so it suits entries
  // that leave the source list and mom2_max at their defaults. A failed ASSERT leaves this helper
  // but not the calling test.
  Veltra::Bar3ptfn_t back;
  Veltra::readBar3ptfnFile(file, back);
  EXPECT_EQ(back.param.j_decay, j_decay);
  ASSERT_EQ(back.bar.sequential_sources.size(), 1);
  const auto& records = back.bar.sequential_sources[0].form_factors.insertions[0].momentum_records;
  ASSERT_EQ(records.size(), 1);
  EXPECT_EQ(records[0].local_values.size(), slices);
}

TEST_F(Bar3ptMeas, VersionSixRunsAlongDirectionThree) {
  Bar3ptEntry e;
  e.version = 6;
  // The element asks for direction 2, which has 4 slices against 8 along direction 3, so the slice
  // count in the file shows which one was used.
  e.j_decay = "2";
  e.file = "bar3pt_v6" + np() + ".bin";
  const std::string xml = run(e);
  EXPECT_EQ(text(xml, "Input/Param/version"), "7");
  EXPECT_EQ(text(xml, "Input/Param/j_decay"), "3");
  expectFileRunsAlong(e.file, 3, 8);
}

// Both correlators are the time-slice norms along j_decay: four slices
// along direction 2, adding up to the whole norm.
TEST_F(Bar3ptMeas, BothCorrelatorsRunAlongJDecay) {
  Bar3ptEntry e;
  e.j_decay = "2";
  e.file = "bar3pt_j2" + np() + ".bin";
  const std::string xml = run(e);
  EXPECT_EQ(text(xml, "Input/Param/j_decay"), "2");
  // Pairs the path of a correlator in the output with the propagator whose norms it must hold. The
  // second path needs no elem index because the entry has one source.
  const std::pair<const char*, const LatticePropagator*> correlators[] = {
      {"Forward_prop_correlator/forward_prop_corr", &F},
      {"Wilson_3Pt_fn_measurements/Sequential_source/elem/Backward_prop_correlator/"
       "backward_prop_corr",
       &B}};
  for (const auto& c : correlators) {
    std::istringstream is(text(xml, c.first));
    std::vector<double> v;
    for (double x; is >> x;) v.push_back(x);
    // Stops before the loop below indexes v, should the text hold a different number of values.
    ASSERT_EQ(v.size(), 4u) << c.first;
    const ZAM::multi1d<ZAM::Real> norms = Veltra::timeSliceNorms(*c.second, 2);
    double sum = 0;
    for (int t = 0; t < 4; ++t) {
      // The tolerance is relative to the value, so the correlator has to be printed with nearly
      // full double precision.
      EXPECT_NEAR(v[t], Veltra::toDouble(norms[t]), 1e-12 * v[t]) << c.first << " " << t;
      sum += v[t];
    }
    // The sum is checked against a norm taken without slicing, which does not depend on
    // timeSliceNorms. The bound is looser since rounding adds up over the lattice.
    const double whole = Veltra::toDouble(ZAM::norm2(*c.second));
    EXPECT_NEAR(sum, whole, 1e-10 * whole) << c.first;
  }
  expectFileRunsAlong(e.file, 2, 4);
}

TEST_F(Bar3ptMeas, EmptyListWritesTheHeadAlone) {
  Bar3ptEntry e;
  e.seqprops.clear();
  e.file = "bar3pt_empty" + np() + ".bin";
  const std::string xml = run(e);
  std::istringstream is(xml);
  ZAM::XMLReader r(is);
  // The list group is still written once, with no elem inside it.
  EXPECT_EQ(r.count("/out/elem/bar3ptfn/Wilson_3Pt_fn_measurements/Sequential_source"), 1);
  EXPECT_EQ(r.count("/out/elem/bar3ptfn/Wilson_3Pt_fn_measurements/Sequential_source/elem"),
            0);
  if (ZAM::Layout::primaryNode()) {
    const bar3pttest::Bar3ptHead h = bar3pttest::readBar3ptHead(bbtest::bytesOf(e.file), 1, 8);
    EXPECT_EQ(h.n_seq, 0);
    // The head is ten 4-byte integers: output version, mom2_max, j_decay, number of dimensions,
    // four extents, version and source count. That makes 40 bytes, so nothing follows the zero
    // count.
    EXPECT_EQ(bbtest::bytesOf(e.file).size(), 40u);
  }
}

}  // namespace
