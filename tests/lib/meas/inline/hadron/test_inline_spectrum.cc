// HADRON_SPECTRUM and MESON_SPECTRUM on a 4^3 x 8 lattice, on 1 and 4
// processes, with sink-smeared propagators stored in the named-object map
// as a sink smearing stores them: the output blocks and their order, the
// correlator groups against the contractions called directly, the headers,
// norms and types of each pair, the mass rules, the groups a shell sink
// and the switches leave out, the own XML file, and the meson terms against
// the meson contractions of every gamma insertion.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <sstream>
#include <string>

#include "gauge_test_util.h"
#include "inline_test_util.h"
#include "meas/hadron/barhqlq_w.h"
#include "meas/hadron/curcor2_w.h"
#include "meas/hadron/mesons2_w.h"
#include "hadron_meas_test_util.h"
#include "util/ft/sftmom.h"
#include "zam.h"
#include "zam_xmlio.h"

namespace {

using ZAM::LatticePropagator;
using ZAM::multi1d;
// One colour-matrix field per lattice direction, the form in which the helpers and curcor2 take
// the links.
typedef ZAM::multi1d<ZAM::LatticeColorMatrix> Gauge;

// Sets up the 4 x 4 x 4 x 8 layout in a base class. Bases are built before members, so the layout
// exists by the time Spectrum's lattice fields are constructed; as a member declared after those
// fields it would come too late.
struct Lattice {
  Lattice() { gaugetest::ensureLayout(4, 4, 4, 8); }
};

class Spectrum : public ::testing::Test, public Lattice {
 protected:
  // The members are already filled when this body runs, so the map receives the very fields that
  // the tests later pass to the contractions themselves. Both propagators get the default record,
  // which the tests read back as a Wilson action of mass 0.1 with point source and point sink at
  // time slice 3.
  Spectrum() {
    spectest::storeGauge("gauge", u);
    spectest::storeProp("q1", q1, spectest::Record());
    spectest::storeProp("q2", q2, spectest::Record());
  }
  // Fixed seeds make each run repeat the same numbers. The three differ, so that q1 and q2 are
  // unlike and a swapped pair would show in the comparisons.
  Gauge u = gaugetest::gaugeFrom(91, gaugetest::randomSU3);
  LatticePropagator q1 = gaugetest::randomField<LatticePropagator>(92);
  LatticePropagator q2 = gaugetest::randomField<LatticePropagator>(93);
};

bool primary() { return ZAM::Layout::primaryNode(); }

// The source site of the stored records, (0, 0, 0, 3).
multi1d<int> sourceSite() {
  multi1d<int> c(4);
  // Assigning a scalar fills all four entries; the time entry is then overwritten.
  c = 0;
  c[3] = 3;
  return c;
}

// The element at path printed (the primary node's text).
std::string printed(ZAM::XMLReader& r, const std::string& path) {
  // The sub-reader takes the element at path as its context, so the text begins with that element
  // and not with the whole document.
  ZAM::XMLReader sub(r, path);
  std::ostringstream os;
  sub.printCurrentContext(os);
  return os.str();
}
using inlinetest::childrenAre;
using inlinetest::text;

// A group written by f into a buffer of its own, printed.
std::string direct(const std::string& group, const std::function<void(ZAM::XMLWriter&)>& f) {
  // The buffer needs one root element around the group to be a complete document, hence push and
  // pop. The callback has to write a group with the name passed in, since the path printed at the
  // end is built from that name.
  ZAM::XMLBufferWriter w;
  ZAM::push(w, "root");
  f(w);
  ZAM::pop(w);
  ZAM::XMLReader r(w);
  return printed(r, "/root/" + group);
}

TEST_F(Spectrum, HadronSpectrumWritesEveryGroupOfAPair) {
  spectest::HadSpec h;
  h.pairs = {{"q1", "q2"}};
  ZAM::XMLBufferWriter out;
  std::string lines;
  ::testing::internal::CaptureStdout();
  spectest::run(spectest::entry(h), out);
  lines = ::testing::internal::GetCapturedStdout();
  ZAM::XMLReader r(out);
  // Each entry handed to run gets its own elem under root. With a single entry the path needs no
  // index.
  const std::string top = "/root/elem/hadspec";
  EXPECT_TRUE(childrenAre(r, top,
                          {"update_no", "ProgramInfo", "Input", "Config_info", "Output_version",
                           "Observables", "Wilson_hadron_measurements"}));
  EXPECT_EQ(text(r, top + "/Output_version/out_version"), "14");
  EXPECT_EQ(text(r, top + "/Input/Param/MesonP"), "true");
  EXPECT_EQ(text(r, top + "/Input/NamedObject/sink_pairs/elem/second_id"), "q2");
  const std::string e = top + "/Wilson_hadron_measurements/elem";
  // The block holds one elem per sink pair, and this run has one pair.
  EXPECT_EQ(r.count(e), 1);
  EXPECT_TRUE(childrenAre(r, e,
                          {"Mass_1", "Mass_2", "t0", "Forward_prop_headers",
                           "Forward_prop_correlator", "SourceSinkType", "Point_Point_Wilson_Mesons",
                           "Point_Point_Meson_Currents", "Point_Point_Wilson_Baryons"}));
  EXPECT_EQ(text(r, e + "/Mass_1"), "0.1");
  // The time slice of the source site, the last coordinate of (0, 0, 0, 3).
  EXPECT_EQ(text(r, e + "/t0"), "3");
  EXPECT_EQ(text(r, e + "/Forward_prop_headers/First_forward_prop/ForwardProp/FermionAction/FermAct"),
            "WILSON");
  EXPECT_EQ(text(r, e + "/SourceSinkType/sink_disp_type_2"), "NONE");
  EXPECT_EQ(text(r, e + "/SourceSinkType/source_type_1"), "POINT_SOURCE");

  // The norms of each time slice, in natural order.
  const Veltra::SftMom phases(1, sourceSite(), false, 3);
  multi1d<double> norms;
  ZAM::read(r, e + "/Forward_prop_correlator/forward_prop_corr_2", norms);
  // These sums run over the absolute slices 0 to 7 and are not shifted to the source, unlike the
  // meson correlators, whose entry 0 lies on slice 3.
  const multi1d<ZAM::Real> want = ZAM::sumMulti(ZAM::localNorm2(q2), phases.timeSliceSet());
  // A fatal check, because the loop below indexes eight entries and must not run on a shorter
  // list.
  ASSERT_EQ(norms.size(), 8);
  for (int t = 0; t < 8; ++t)
    EXPECT_NEAR(norms[t], gaugetest::toDouble(want[t]), 1e-13 * norms[t]);

  // The correlator groups are those of the contractions themselves; the
  // baryons take the second propagator first. (Reading and the calls are
  // collective; the text is the primary node's.)
  const std::string mesons = printed(r, e + "/Point_Point_Wilson_Mesons"),
                    currents = printed(r, e + "/Point_Point_Meson_Currents"),
                    baryons = printed(r, e + "/Point_Point_Wilson_Baryons");
  // The contractions get the same source slice, momenta and group name as the measurement, so the
  // printed text can be compared character by character, with no tolerance.
  const std::string want_mesons = direct("Point_Point_Wilson_Mesons", [&](ZAM::XMLWriter& w) {
    Veltra::mesons2(q1, q2, phases, 3, w, "Point_Point_Wilson_Mesons");
  });
  const std::string want_currents = direct("Point_Point_Meson_Currents", [&](ZAM::XMLWriter& w) {
    Veltra::curcor2(u, q1, q2, phases, 3, 3, w, "Point_Point_Meson_Currents");
  });
  const std::string want_baryons = direct("Point_Point_Wilson_Baryons", [&](ZAM::XMLWriter& w) {
    Veltra::barhqlq(q2, q1, phases, 3, -1, false, w, "Point_Point_Wilson_Baryons");
  });
  // Only the comparison is restricted to the primary node. Moving the printing or the contractions
  // inside this branch would leave the other processes out of collective calls.
  if (primary()) {
    // Guards against an empty pass: two empty strings would also compare equal below.
    EXPECT_GT(mesons.size(), 1000u);
    EXPECT_EQ(mesons, want_mesons);
    EXPECT_EQ(currents, want_currents);
    EXPECT_EQ(baryons, want_baryons);
  }
  if (primary()) {
    EXPECT_TRUE(std::regex_search(
        lines, std::regex("^ HADSPEC: Spectroscopy for Wilson-like fermions\n\n     Gauge group: "
                          "SU\\(3\\)\n     volume: 4 x 4 x 4 x 8\n")));
    EXPECT_TRUE(std::regex_search(lines, std::regex("Attempt to parse forward propagator = q1\n"
                                                    "Try action and mass\nFermAct = WILSON\n"
                                                    "Mass = 0.1\nForward propagator successfully "
                                                    "parsed\n")));
    EXPECT_TRUE(std::regex_search(lines, std::regex("Source type = Point\nSink type = Point\n")));
    // The time differs from run to run, so it is matched as a set of digits, point, exponent
    // letter and signs. The dollar sign requires the success line to come last.
    EXPECT_TRUE(std::regex_search(
        lines, std::regex("HADRON_SPECTRUM: total time = [0-9.e+-]+ secs\nHADRON_SPECTRUM: ran "
                          "successfully\n$")));
  }
}

TEST_F(Spectrum, TypesMassesAndSwitchesChooseTheGroups) {
  // One record serves two propagators: it is changed between the two storeProp calls, so the order
  // of assignments and calls decides what s1 and s2 carry.
  spectest::Record shell;
  shell.source_type = "SHELL_SOURCE";
  shell.sink_type = "SHELL_SINK";
  // With a kappa and no mass in the action, the pair reports Mass_1 as 0 and not a mass worked out
  // from the kappa.
  shell.mass = "<Kappa>0.125</Kappa>";
  // An empty source displacement is later expected as NONE, while the sink's type is passed on as
  // it stands.
  shell.source_disp = "";
  shell.sink_disp = "<Displacement><DisplacementType>SIMPLE_DISPLACEMENT</DisplacementType>"
                    "</Displacement>";
  spectest::storeProp("s1", q1, shell);
  // Mass and kappa together: the mass wins, so Mass_2 is 0.25.
  shell.mass = "<Mass>0.25</Mass><Kappa>0.1</Kappa>";
  spectest::storeProp("s2", q2, shell);
  // Sets the source type but leaves the sink at the record's default, which gives the Shell_Point
  // prefix below. Its mass is given under the third accepted tag, m_q.
  spectest::Record mixed;
  mixed.source_type = "SHELL_SOURCE";
  mixed.mass = "<m_q>0.3</m_q>";
  spectest::storeProp("sp", q1, mixed);

  spectest::HadSpec h;
  // The second pair names the same propagator twice, which is allowed.
  h.pairs = {{"s1", "s2"}, {"sp", "sp"}};
  // Copied before its own changes, so h keeps its groups switched on for the first entry.
  spectest::HadSpec off = h;
  off.meson = off.current = off.baryon = false;
  off.pairs = {{"q1", "q1"}};
  ZAM::XMLBufferWriter out;
  ::testing::internal::CaptureStdout();
  spectest::run(spectest::entry(h) + spectest::entry(off), out);
  ::testing::internal::GetCapturedStdout();
  ZAM::XMLReader r(out);
  // The first index picks the entry of the run, the second the pair within it; XPath counts both
  // from 1.
  const std::string e1 = "/root/elem[1]/hadspec/Wilson_hadron_measurements/elem[1]";
  // The list must match in full and holds no Meson_Currents, although h does not switch the
  // currents off: the shell sink leaves them out.
  EXPECT_TRUE(childrenAre(r, e1,
                          {"Mass_1", "Mass_2", "t0", "Forward_prop_headers",
                           "Forward_prop_correlator", "SourceSinkType", "Shell_Shell_Wilson_Mesons",
                           "Shell_Shell_Wilson_Baryons"}));
  EXPECT_EQ(text(r, e1 + "/Mass_1"), "0");
  EXPECT_EQ(text(r, e1 + "/Mass_2"), "0.25");
  EXPECT_EQ(text(r, e1 + "/SourceSinkType/sink_disp_type_1"), "SIMPLE_DISPLACEMENT");
  EXPECT_EQ(text(r, e1 + "/SourceSinkType/source_disp_type_1"), "NONE");
  const std::string e2 = "/root/elem[1]/hadspec/Wilson_hadron_measurements/elem[2]";
  EXPECT_EQ(text(r, e2 + "/Mass_1"), "0.3");
  EXPECT_EQ(r.count(e2 + "/Shell_Point_Wilson_Mesons"), 1);
  // It is the sink that decides about the currents: with a shell source and a point sink they are
  // written.
  EXPECT_EQ(r.count(e2 + "/Shell_Point_Meson_Currents"), 1);
  EXPECT_EQ(r.count(e2 + "/Shell_Point_Wilson_Baryons"), 1);
  // With all three switches off, the masses, headers, norms and types of the pair are still
  // written.
  EXPECT_TRUE(childrenAre(r, "/root/elem[2]/hadspec/Wilson_hadron_measurements/elem",
                          {"Mass_1", "Mass_2", "t0", "Forward_prop_headers",
                           "Forward_prop_correlator", "SourceSinkType"}));
}

TEST_F(Spectrum, EmptyPairsAndOwnFileKeepTheFrame) {
  // Left without pairs, which must give an empty measurement list and not an error.
  spectest::HadSpec none;
  spectest::HadSpec file;
  file.pairs = {{"q1", "q2"}};
  file.meson = false;
  file.xml_file = "hadspec_own_file.xml";
  ZAM::XMLBufferWriter out;
  ::testing::internal::CaptureStdout();
  spectest::run(spectest::entry(none) + spectest::entry(file), out);
  const std::string lines = ::testing::internal::GetCapturedStdout();
  ZAM::XMLReader r(out);
  EXPECT_EQ(r.count("/root/elem[1]/hadspec/Wilson_hadron_measurements"), 1);
  // The count above shows that the list element is there, this one that it has no children.
  EXPECT_EQ(r.count("/root/elem[1]/hadspec/Wilson_hadron_measurements/*"), 0);
  // With a file of its own, the entry leaves just the update number and the file name in the
  // common output.
  EXPECT_TRUE(childrenAre(r, "/root/elem[2]/hadspec", {"update_no", "xml_file"}));
  EXPECT_EQ(text(r, "/root/elem[2]/hadspec/xml_file"), "hadspec_own_file.xml");
  // In the separate file the block itself is the root element, so the paths start at hadspec
  // without root and elem.
  ZAM::XMLReader f("hadspec_own_file.xml");
  EXPECT_EQ(f.count("/hadspec/Wilson_hadron_measurements/elem/Point_Point_Wilson_Baryons"), 1);
  EXPECT_EQ(f.count("/hadspec/Wilson_hadron_measurements/elem/Point_Point_Wilson_Mesons"), 0);
  // All processes take part in reading the file, so it is removed only after the last count, and
  // by one process so that the others do not try to delete it again.
  if (primary()) std::remove("hadspec_own_file.xml");

  // The same frame for MESON_SPECTRUM.
  ZAM::XMLBufferWriter mout;
  ::testing::internal::CaptureStdout();
  spectest::run(spectest::mesonEntry({}) +
                    spectest::mesonEntry({{spectest::Term{"q1", "q2"}}}, 0, "mesonspec_own.xml"),
                mout);
  const std::string mlines = ::testing::internal::GetCapturedStdout();
  ZAM::XMLReader m(mout);
  EXPECT_EQ(m.count("/root/elem[1]/MesonSpectrum/Wilson_hadron_measurements/*"), 0);
  EXPECT_EQ(m.count("/root/elem[1]/MesonSpectrum/Observables"), 1);
  EXPECT_TRUE(childrenAre(m, "/root/elem[2]/MesonSpectrum", {"update_no", "xml_file"}));
  ZAM::XMLReader mf("mesonspec_own.xml");
  // A single momentum is expected with the arguments of this entry, against the seven of the next
  // test, which leaves them at their defaults.
  EXPECT_EQ(mf.count("/MesonSpectrum/Wilson_hadron_measurements/elem/Mesons/momenta/elem"), 1);
  if (primary()) {
    std::remove("mesonspec_own.xml");
    // A dot does not match a newline in this regex syntax, so [^$]* is used to run across lines.
    // The success line has to appear twice, once for each entry.
    EXPECT_TRUE(std::regex_search(mlines, std::regex("^ MESONSPEC: [^$]*MESON_SPECTRUM: ran "
                                                     "successfully\n[^$]*MESON_SPECTRUM: ran "
                                                     "successfully\n$")));
  }
}

// Term by term: RIGHT_GAMMA_INSERTION g on both sides gives Tr[A^+ Gamma(g)
// q1 Gamma(g)], the meson contraction of insertion g; factors weight and
// cancel.
TEST_F(Spectrum, MesonTermsAgreeWithTheMesonContractions) {
  // Correlators 0 to 15 carry one gamma insertion each, 16 is the norm check and 17 the cancelling
  // pair. The indices passed to entry further down rely on this order.
  std::vector<std::vector<spectest::Term>> correlators;
  for (int g = 0; g < 16; ++g) {
    spectest::Term t{"q1", "q2"};
    t.source_ins = spectest::gammaIns("RIGHT_GAMMA_INSERTION", g);
    t.sink_ins = spectest::gammaIns("RIGHT_GAMMA_INSERTION", g);
    correlators.push_back({t});
  }
  spectest::Term once{"q1", "q1"}, twice{"q1", "q1"}, minus{"q1", "q1"};
  // Insertion 15 from the left at both ends turns the q1 with q1 term into a sum of squared
  // moduli. At zero momentum it must therefore equal the slice norm of q1, with no imaginary part.
  once.source_ins = once.sink_ins = spectest::gammaIns("LEFT_GAMMA_INSERTION", 15);
  // Factors 2 and -2 on otherwise equal terms must sum to zero.
  twice.factor = 2;
  minus.factor = -2;
  correlators.push_back({once});
  // Both terms go into one correlator; in two correlators their factors could not cancel.
  correlators.push_back({twice, minus});

  ZAM::XMLBufferWriter out;
  ::testing::internal::CaptureStdout();
  spectest::run(spectest::mesonEntry(correlators), out);
  const std::string lines = ::testing::internal::GetCapturedStdout();
  ZAM::XMLReader r(out);
  const std::string top = "/root/elem/MesonSpectrum";
  EXPECT_TRUE(childrenAre(r, top,
                          {"update_no", "ProgramInfo", "Input", "Config_info", "Output_version",
                           "Observables", "Wilson_hadron_measurements"}));
  EXPECT_EQ(text(r, top + "/Output_version/out_version"), "3");
  // XPath index 17 is correlator 16, the one with the left insertions; the gamma of its source
  // insertion must be recorded in the Input.
  EXPECT_EQ(r.count(top + "/Input/NamedObject/correlators/elem[17]/correlator_terms/elem/"
                          "SourceSpinInsertion/gamma"),
            1);

  const Veltra::SftMom phases(1, sourceSite(), false, 3);
  const ZAM::multi3d<ZAM::Complex> mes = Veltra::mesonCorrelators(q1, q2, phases);
  const ZAM::multi1d<ZAM::Real> norms = ZAM::sumMulti(ZAM::localNorm2(q1), phases.timeSliceSet());
  // Takes correlator, momentum and time counted from 0 and adds 1 to each for the XPath; part is
  // re or im.
  const auto entry = [&](int c, int p, int k, const char* part) {
    double v = 0;
    ZAM::read(r, top + "/Wilson_hadron_measurements/elem[" + std::to_string(c + 1) +
                     "]/Mesons/momenta/elem[" + std::to_string(p + 1) + "]/mesprop/elem[" +
                     std::to_string(k + 1) + "]/" + part,
              v);
    return v;
  };
  const std::string e0 = top + "/Wilson_hadron_measurements/elem[1]";
  EXPECT_TRUE(childrenAre(r, e0,
                          {"source_particle", "source_wavetype", "sink_particle", "sink_wavetype",
                           "Mass_1", "Mass_2", "t0", "Forward_prop_headers",
                           "Forward_prop_correlator", "SourceSinkType", "Mesons"}));
  // Seven momenta are the zero momentum and one unit up or down along each of the three space
  // directions: 1 + 2 * 3.
  for (int g = 0; g < 16; ++g)
    for (int p = 0; p < 7; ++p)
      for (int k = 0; k < 8; ++k) {
        // Written entries count from the source slice, while mes is indexed by absolute slice.
        // Entry k = 0 is slice 3, k = 4 is slice 7, and k = 5 wraps round to slice 0.
        const auto& z = mes(g, p, (k + 3) % 8).elem().elem().elem();
        // The added 1 keeps the tolerance from shrinking to nothing where both parts are close to
        // zero.
        const double scale = std::abs(z.real()) + std::abs(z.imag()) + 1;
        EXPECT_NEAR(entry(g, p, k, "re"), z.real(), 1e-12 * scale) << g;
        EXPECT_NEAR(entry(g, p, k, "im"), z.imag(), 1e-12 * scale) << g;
      }
  // Looks up the index of momentum (0, 0, 0) instead of assuming its place in the list. The
  // assignment fills the temporary's three entries with zero.
  const int zero = phases.momToNum(multi1d<int>(3) = 0);
  for (int k = 0; k < 8; ++k) {
    const double n = gaugetest::toDouble(norms[(k + 3) % 8]);
    EXPECT_NEAR(entry(16, zero, k, "re"), n, 1e-12 * n);
    EXPECT_NEAR(entry(16, zero, k, "im"), 0, 1e-12 * n);
    // Compared exactly: twice a number and minus twice the same number add up to zero without
    // rounding.
    EXPECT_EQ(entry(17, zero, k, "re"), 0.0);
  }
  // One header per term, even though both terms name the same two propagators.
  EXPECT_EQ(r.count(top + "/Wilson_hadron_measurements/elem[18]/Forward_prop_headers/elem"), 2);
  if (primary()) {
    EXPECT_TRUE(std::regex_search(lines, std::regex("^ MESONSPEC: Meson spectroscopy for "
                                                    "Wilson-like fermions\n\n")));
  }
}

// The road of a run, MAKE_SOURCE, PROPAGATOR, SINK_SMEAR (point and shell)
// and HADRON_SPECTRUM, on the gauge field under gauge_id; the objects it
// stores carry the suffix.
std::string road(const std::string& gauge_id, const std::string& suffix) {
  // Opens NamedObject and leaves it open. Each entry below appends its own ids and the closing
  // tag.
  const std::string named = "<NamedObject><gauge_id>" + gauge_id + "</gauge_id>";
  // Builds one sink smearing entry, which reads the propagator of this road and stores the result
  // under id plus suffix. The body holds the sink type and, for the shell, the smearing
  // parameters.
  const auto sink = [&](const std::string& body, const std::string& id) {
    return "<elem><Name>SINK_SMEAR</Name><Param><version>5</version><Sink><version>2</version>" +
           body + "<j_decay>3</j_decay></Sink></Param>" + named + "<prop_id>prop" + suffix +
           "</prop_id><smeared_prop_id>" + id + suffix + "</smeared_prop_id></NamedObject></elem>";
  };
  // The entries must keep this order, since each one reads what an earlier one stored: source,
  // propagator, point sink, shell sink, spectrum. Being five per road, they put the spectrum of a
  // first road at elem 5 and of a second at elem 10.
  return "<elem><Name>MAKE_SOURCE</Name><Param><version>6</version><Source><version>2</version>"
         "<SourceType>POINT_SOURCE</SourceType><j_decay>3</j_decay><t_srce>1 2 0 5</t_srce>"
         "</Source></Param>" +
         named + "<source_id>src" + suffix + "</source_id></NamedObject></elem>" +
         "<elem><Name>PROPAGATOR</Name><Param><version>9</version><quarkSpinType>FULL"
         "</quarkSpinType><obsvP>false</obsvP><FermionAction><FermAct>WILSON</FermAct>"
         "<Kappa>0.11</Kappa><FermionBC><FermBC>SIMPLE_FERMBC</FermBC><boundary>1 1 1 -1"
         "</boundary></FermionBC></FermionAction><InvertParam><invType>CG_INVERTER</invType>"
         "<RsdCG>1e-12</RsdCG><MaxCG>1000</MaxCG></InvertParam></Param>" +
         named + "<source_id>src" + suffix + "</source_id><prop_id>prop" + suffix +
         "</prop_id></NamedObject></elem>" + sink("<SinkType>POINT_SINK</SinkType>", "pt") +
         sink("<SinkType>SHELL_SINK</SinkType><SmearingParam><wvf_kind>GAUGE_INV_GAUSSIAN"
              "</wvf_kind><wvf_param>2.0</wvf_param><wvfIntPar>3</wvfIntPar><no_smear_dir>3"
              "</no_smear_dir></SmearingParam>",
              "sh") +
         "<elem><Name>HADRON_SPECTRUM</Name><Param><version>1</version><MesonP>true</MesonP>"
         "<CurrentP>true</CurrentP><BaryonP>true</BaryonP><time_rev>true</time_rev><mom2_max>1"
         "</mom2_max><avg_equiv_mom>false</avg_equiv_mom></Param>" +
         named + "<sink_pairs><elem><first_id>pt" + suffix + "</first_id><second_id>pt" + suffix +
         "</second_id></elem><elem><first_id>sh" + suffix + "</first_id><second_id>sh" + suffix +
         "</second_id></elem></sink_pairs></NamedObject></elem>";
}

// The number lists of every correlator element (mesprop, barprop and the
// current rows) of a printed block, in order.
std::vector<std::vector<double>> correlatorLists(const std::string& text) {
  std::vector<std::vector<double>> out;
  // The back reference ties the closing tag to the opening one. The lazy [^]*? crosses newlines,
  // which a dot would not, and stops at the first closing tag, so neighbouring correlators stay
  // separate.
  const std::regex block("<(mesprop|barprop|vector_current|axial_current)>([^]*?)</\\1>");
  // Matches digits wherever they stand, so a digit in a tag name inside a correlator would be
  // taken for a value too.
  const std::regex number("-?[0-9.]+(e[-+]?[0-9]+)?");
  for (auto b = std::sregex_iterator(text.begin(), text.end(), block); b != std::sregex_iterator();
       ++b) {
    // Has to be a named string: the number iterators below point into it for the whole loop.
    const std::string inner = (*b)[2];
    std::vector<double> v;
    for (auto n = std::sregex_iterator(inner.begin(), inner.end(), number);
         n != std::sregex_iterator(); ++n)
      v.push_back(std::stod(n->str()));
    // Pushed even when no number was found, so the index of a list is still the position of its
    // correlator.
    out.push_back(v);
  }
  return out;
}

// A random gauge transformation of the field changes none of the spectrum's
// correlators: the whole road, solves and sink smearing included.
TEST_F(Spectrum, TheRoadIsGaugeInvariant) {
  // Only the links are transformed here. Source, propagator and smeared sinks of the second road
  // are computed afresh from them, so the invariance is tested through the solver as well.
  spectest::storeGauge("gauge_g", gaugetest::gaugeTransformed(u, gaugetest::randomGaugeTransformation(95)));
  ZAM::XMLBufferWriter out;
  ::testing::internal::CaptureStdout();
  // Both roads share one run and one object map; the suffix keeps the second from using or
  // replacing the first one's objects.
  spectest::run(road("gauge", "") + road("gauge_g", "_g"), out);
  ::testing::internal::GetCapturedStdout();
  ZAM::XMLReader r(out);
  EXPECT_EQ(text(r, "/root/elem[5]/hadspec/Wilson_hadron_measurements/elem[1]/t0"), "5");
  const std::string a = printed(r, "/root/elem[5]/hadspec/Wilson_hadron_measurements"),
                    b = printed(r, "/root/elem[10]/hadspec/Wilson_hadron_measurements");
  // The other processes have taken part in printing but hold no text, so the size checks below
  // would fail on them.
  if (!primary()) return;
  const auto x = correlatorLists(a), y = correlatorLists(b);
  // Per pair 16 mesons and 16 baryons at 7 momenta; currents of the point pair.
  ASSERT_EQ(x.size(), size_t(2 * 2 * 16 * 7 + 11));
  // The count above comes to 448 + 11 = 459 lists. Equal lengths make it valid to index y by
  // positions of x.
  ASSERT_EQ(y.size(), x.size());
  for (size_t k = 0; k < x.size(); ++k) {
    ASSERT_EQ(x[k].size(), y[k].size());
    // The largest modulus in the list sets the tolerance, so small late-time entries are judged
    // against the size of their correlator. The 1e-9 leaves room for two separate solves, each
    // stopped at a residual of 1e-12.
    double scale = 0;
    for (double v : x[k]) scale = std::max(scale, std::fabs(v));
    // A correlator that is zero throughout would agree trivially and prove nothing.
    EXPECT_GT(scale, 0) << k;
    for (size_t n = 0; n < x[k].size(); ++n)
      EXPECT_NEAR(x[k][n], y[k][n], 1e-9 * scale) << "correlator " << k << " entry " << n;
  }
}

}  // namespace
