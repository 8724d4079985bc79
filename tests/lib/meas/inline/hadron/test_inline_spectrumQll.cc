// SPECTRUM_QLL on a 4^3 x 8 lattice, on 1, 2 and 4 processes: the block
// and the groups of each source and sink kind in order, the masses and
// forward norms, the point sinks as the contractions of the propagator
// itself and untouched by link smearing, gauge invariance of the point and
// shell sinks, the wall sink at and off the slice origin, the versions and
// switches, empty lists, the separate XML file and the printed lines.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "inline_test_util.h"
#include "meas/hadron/barQll_w.h"
#include "meas/hadron/mesQl_w.h"
#include "static_light_test_util.h"
#include "static_test_util.h"
#include "util/ft/sftmom.h"
#include "zam_test_util.h"

using namespace gaugetest;
using namespace qlltest;
using statictest::Cx;
using ZAM::LatticePropagator;

namespace {

// Source site as text, time coordinate last, so t0 is 2. The same site is written as numbers in
// the calls to coords and transformedFrom below; they must be changed together.
const char* const kQsrc = "1 2 3 2";

// The lattice base is built before the fields, which need a layout. SetUp stores the same objects
// for each test, and TearDown removes them, so no test sees another's.
class SpectrumQll : public ::testing::Test, public quarktest::QuarkLattice {
 protected:
  void SetUp() override {
    storeGauge("qll_gauge", u);
    storeProp("qll_pt", S, propRecord("POINT_SOURCE", kQsrc));
    // The second propagator differs in field, source kind and action. Its action gives a kappa and
    // no mass, which the block test expects to be reported as mass 0.
    storeProp("qll_sh", S2, propRecord("SHELL_SOURCE", kQsrc, 3, fermAct("<Kappa>0.125</Kappa>")));
  }
  void TearDown() override {
    // The list also names objects that just one test stores, so for the other tests erase meets
    // ids that are not in the map.
    for (const char* id : {"qll_gauge", "qll_pt", "qll_sh", "qll_gauge_g", "qll_pt_g", "qll_one"})
      erase(id);
  }
  const Gauge u = gaugeFrom(19, randomSU3);
  const LatticePropagator S = randomField<LatticePropagator>(81);
  const LatticePropagator S2 = randomField<LatticePropagator>(82);
};

// Gives the child names expected for one propagator, in order: six headers, then for each sink
// asked for a baryon and a meson group. With src Point and pt alone it yields eight names, ending
// in Point_Point_Wilson_QllBaryons and Point_Point_Wilson_Qlmeson.
std::vector<std::string> groupsOf(const std::string& src, bool pt, bool sl, bool wl) {
  std::vector<std::string> g = {"loop", "Mass_mes", "t0", "ForwardProp", "PropSource",
                                "Forward_prop_correlator"};
  // The order Point, Shell, Wall is part of what is checked, since the names are compared in
  // sequence.
  for (const auto& s : {std::make_pair(pt, "Point"), std::make_pair(sl, "Shell"),
                        std::make_pair(wl, "Wall")})
    if (s.first) {
      g.push_back(src + "_" + s.second + "_Wilson_QllBaryons");
      g.push_back(src + "_" + s.second + "_Wilson_Qlmeson");
    }
  return g;
}

// Has no index: tests with a single propagator use it as it stands, the others append [1] or [2].
const char* const kM = "/out/spectrumQll_w/Wilson_hadron_measurements/elem";

TEST_F(SpectrumQll, BlockHoldsTheHeadersAndTheGroupsOfEachPropagator) {
  const std::string doc = runInBuffer(
      entry(3, param3(true, true, true, "1.5 2.0", "2 1", kQsrc, 1), "qll_gauge", ids({"qll_pt", "qll_sh"})));
  std::istringstream is(doc);
  ZAM::XMLReader r(is);
  EXPECT_TRUE(inlinetest::childrenAre(r, "/out/spectrumQll_w",
                                      {"update_no", "ProgramInfo", "Input", "Config_info",
                                       "Output_version", "Observables",
                                       "Wilson_hadron_measurements"}));
  EXPECT_EQ(inlinetest::text(r, "/out/spectrumQll_w/Output_version/out_version"), "2");
  EXPECT_EQ(r.count("/out/spectrumQll_w/Config_info/disordered"), 1);
  EXPECT_TRUE(inlinetest::childrenAre(r, "/out/spectrumQll_w/Input",
                                      {"Param", "NamedObject", "xml_file"}));
  EXPECT_TRUE(inlinetest::childrenAre(
      r, "/out/spectrumQll_w/Input/Param",
      {"version", "Pt_snk", "Sl_snk", "Wl_snk", "wvf_kind", "wvf_param", "wvfIntPar",
       "link_smear_fact", "link_smear_num", "Qsrc_coord", "nrow"}));
  EXPECT_EQ(inlinetest::text(r, "/out/spectrumQll_w/Input/Param/nrow"), "4 4 4 8");
  EXPECT_EQ(inlinetest::text(r, "/out/spectrumQll_w/Input/Param/wvfIntPar"), "2 1");
  EXPECT_EQ(inlinetest::text(r, "/out/spectrumQll_w/Input/NamedObject/prop_ids/elem[2]"), "qll_sh");
  EXPECT_EQ(r.count("/out/spectrumQll_w/Wilson_hadron_measurements/elem"), 2);
  const std::string e1 = std::string(kM) + "[1]", e2 = std::string(kM) + "[2]";
  EXPECT_TRUE(inlinetest::childrenAre(r, e1, groupsOf("Point", true, true, true)));
  EXPECT_TRUE(inlinetest::childrenAre(r, e2, groupsOf("Shell", true, true, true)));
  // The loop counter in the output starts at 0, while the XPath index of the same element starts
  // at 1.
  EXPECT_EQ(inlinetest::text(r, e1 + "/loop"), "0");
  EXPECT_EQ(inlinetest::text(r, e2 + "/loop"), "1");
  EXPECT_EQ(inlinetest::text(r, e1 + "/Mass_mes"), "0.1");
  EXPECT_EQ(inlinetest::text(r, e2 + "/Mass_mes"), "0");
  EXPECT_EQ(inlinetest::text(r, e1 + "/t0"), "2");
  EXPECT_EQ(inlinetest::text(r, e1 + "/PropSource/Source/SourceType"), "POINT_SOURCE");
  EXPECT_EQ(inlinetest::text(r, e2 + "/ForwardProp/FermionAction/Kappa"), "0.125");
  EXPECT_TRUE(inlinetest::childrenAre(r, e1 + "/Point_Wall_Wilson_QllBaryons",
                                      {"LambdaQ", "SigmaQx", "SigmaQy", "SigmaQz"}));
  // One entry per time slice of the lattice of length 8.
  EXPECT_EQ(r.count(e2 + "/Shell_Shell_Wilson_Qlmeson/HeavyLight/elem"), 8);

  // The forward norms: the slice sums of |S|^2, in slice order.
  ZAM::multi1d<double> norms;
  ZAM::read(r, e1 + "/Forward_prop_correlator/forward_prop_corr", norms);
  ASSERT_EQ(norms.size(), 8);
  // Gives access to S at any site of the whole lattice, which the loops below need, as they run
  // over all 512 sites and not just those of one process.
  const statictest::GatheredProp s(S);
  for (int t = 0; t < 8; ++t) {
    // Summed in long double so that the rounding of 64 sites times 144 squares does not use up the
    // tolerance of 1e-13.
    long double n = 0;
    for (int lex = 0; lex < ZAM::Layout::vol(); ++lex) {
      std::vector<int> x(4);
      coordsOfLex(lex, x.data());
      if (x[3] != t) continue;
      const statictest::SC m = s.at(x);
      // Twelve is 4 spins times 3 colours; the norm runs over the full matrix.
      for (int i = 0; i < 12; ++i)
        for (int k = 0; k < 12; ++k) n += std::norm(m.a[i][k]);
    }
    EXPECT_LT(std::fabs(norms[t] - double(n)) / double(n), 1e-13) << "slice " << t;
  }
}

TEST_F(SpectrumQll, PointSinksAreTheContractionsOfThePropagatorWhateverTheLinkSmearing) {
  const ZAM::multi1d<int> qsrc = statictest::coords({1, 2, 3, 2});
  const Veltra::SftMom phases(0, true, 3);
  // The reference is written from the unsmeared links and the stored propagator itself, under a
  // root named d, so its rows are found at /d/ plus the same group and correlator names.
  const std::string direct = statictest::written([&](ZAM::XMLWriter& xml) {
    ZAM::push(xml, "d");
    Veltra::Qll(u, S, qsrc, phases, xml, "Point_Point_Wilson_QllBaryons");
    Veltra::Qlbar(u, S, qsrc, phases, xml, "Point_Point_Wilson_Qlmeson");
    ZAM::pop(xml);
  });
  std::vector<Cx> shell[2];
  // Smearing counts 0 and 2 are mapped by smear / 2 to the places 0 and 1 of shell.
  for (int smear : {0, 2}) {
    const std::string doc = runInBuffer(entry(3, param3(true, true, false, "1.5", "2", kQsrc, smear),
                                              "qll_gauge", ids({"qll_pt"})));
    std::istringstream is(doc);
    ZAM::XMLReader r(is);
    for (const char* g : {"Point_Point_Wilson_QllBaryons", "Point_Point_Wilson_Qlmeson"})
      for (const char* c : {"LambdaQ", "SigmaQx", "SigmaQy", "SigmaQz", "HeavyLight"}) {
        const std::string p = std::string(kM) + "/" + g + "/" + c;
        // The two loops form ten combinations, but a baryon group has no HeavyLight and a meson
        // group no LambdaQ or SigmaQ. Those paths are passed over.
        if (r.count(p) == 0) continue;
        // Compared exactly, since the measurement must make the same contraction of the same
        // fields. Any influence of the smeared links on a point sink would show here.
        EXPECT_EQ(statictest::row(doc, p), statictest::row(direct, std::string("/d/") + g + "/" + c))
            << g << " " << c << " smear " << smear;
      }
    shell[smear / 2] = statictest::row(doc, std::string(kM) + "/Point_Shell_Wilson_Qlmeson/HeavyLight");
  }
  // the shell sink sees the smeared links
  EXPECT_NE(shell[0], shell[1]);
}

// (Without link smearing: the SU(3) projection of APE smearing is
// covariant only to its accuracy.)
TEST_F(SpectrumQll, PointAndShellSinksAreGaugeInvariant) {
  const ZAM::LatticeColorMatrix g = randomGaugeTransformation(23);
  storeGauge("qll_gauge_g", smeartest::transformed(u, g));
  // The propagator is rotated at its sink by g(x) and at its source by g at one fixed site. That
  // site has to be the heavy quark's source, so that the rotation there cancels in the
  // contractions.
  storeProp("qll_pt_g", statictest::transformedFrom(S, g, {1, 2, 3, 2}),
            propRecord("POINT_SOURCE", kQsrc));
  // The wall sink is switched off because it adds up the propagator over different sites of a
  // slice, each rotated by its own matrix, which is not gauge invariant.
  const std::string param = param3(true, true, false, "1.5", "3", kQsrc, 0);
  const std::string a = runInBuffer(entry(3, param, "qll_gauge", ids({"qll_pt"})));
  const std::string b = runInBuffer(entry(3, param, "qll_gauge_g", ids({"qll_pt_g"})));
  for (const char* sink : {"Point", "Shell"}) {
    const std::string base = std::string(kM) + "/Point_" + sink;
    for (const char* c : {"_Wilson_QllBaryons/LambdaQ", "_Wilson_QllBaryons/SigmaQx",
                          "_Wilson_QllBaryons/SigmaQy", "_Wilson_QllBaryons/SigmaQz",
                          "_Wilson_Qlmeson/HeavyLight"}) {
      const std::vector<Cx> x = statictest::row(a, base + c), y = statictest::row(b, base + c);
      ASSERT_EQ(x.size(), 8u) << sink << c;
      // Makes sure there is a signal; otherwise the relative distance below would compare noise or
      // divide by zero.
      EXPECT_GT(double(statictest::largest(x)), 1e-3) << sink << c;
      // The distance is taken relative to the largest entry of the whole correlator, not entry by
      // entry.
      EXPECT_LT(double(statictest::dist(x, y) / statictest::largest(x)), 1e-12) << sink << c;
    }
  }
}

TEST_F(SpectrumQll, WallSinkSeesTheSliceSumsOnlyAtTheSliceOrigin) {
  // Unit links: at the origin's line entry k is Tr[P W(t0 + k)^+], W the
  // slice sum of S; off the origin's line every wall correlator is zero.
  storeGauge("qll_one", quarktest::unitGauge());
  // Two heavy quark sites on slice 3, the first at the spatial origin, the second one step away.
  // The stored propagator is the same in both runs.
  for (const char* qsrc : {"0 0 0 3", "1 0 0 3"}) {
    const std::string doc = runInBuffer(
        entry(2, param3(false, false, true, "1", "1", qsrc), "qll_one", ids({"qll_pt"})));
    const std::vector<Cx> got = statictest::row(doc, std::string(kM) + "/Point_Wall_Wilson_Qlmeson/HeavyLight");
    // Starts as eight zeros, and the off-origin case compares against it unchanged.
    std::vector<Cx> expected(8, Cx(0));
    if (std::string(qsrc) == "0 0 0 3") {
      const statictest::GatheredProp s(S);
      const statictest::S4 P = Cx(0.5L) * (statictest::unitS4() + statictest::gammaN(8));
      // Runs from the source slice 3 to the last slice 7 and does not wrap round. This fills
      // entries 0 to 4, while entries 5 to 7 must come out as zero.
      for (int t = 3; t < 8; ++t) {
        statictest::SC sum = statictest::zeroSC();
        for (int lex = 0; lex < ZAM::Layout::vol(); ++lex) {
          std::vector<int> x(4);
          coordsOfLex(lex, x.data());
          if (x[3] == t) sum = sum + s.at(x);
        }
        // Slice t lands in entry t - 3, so slice 3 is entry 0 and slice 7 is entry 4. The order
        // matches the formula above: P first, then the adjoint of the slice sum.
        expected[t - 3] = statictest::traceSC(statictest::spinOnly(P) * statictest::adjSC(sum));
      }
      EXPECT_LT(double(statictest::dist(got, expected) / statictest::largest(expected)), 1e-12);
    } else {
      // Exact comparison: the wall sink must give true zeros off the origin, not just small
      // numbers.
      EXPECT_EQ(got, expected);
      EXPECT_EQ(statictest::row(doc, std::string(kM) + "/Point_Wall_Wilson_QllBaryons/LambdaQ"),
                expected);
    }
  }
}

TEST_F(SpectrumQll, VersionsAndSwitchesChooseTheSinksAndTheLinkSmearing) {
  // Read each row as what is asked for, then what must come out. Version 1 drops the wall although
  // it is asked for, version 2 has the wall but no link smearing, and version 3 has both. The
  // third row asks for version 3 without a shell sink, and then no smearing takes place.
  const struct {
    int version;
    bool pt, sl, wl;           // asked for (wl not read by version 1)
    bool has_wall, smeared;    // what results
  } cases[] = {{1, true, true, true, false, false}, {2, false, true, true, true, false},
               {3, true, false, true, true, false}, {3, false, true, false, false, true},
               {3, false, false, false, false, false}};
  for (const auto& c : cases) {
    // Asks for two smearing steps in all five cases, so the differences in the outcome come from
    // the version and the switches.
    std::string param = param3(c.pt, c.sl, c.wl, "1.5", "1", kQsrc, 2);
    std::string out;
    // The helper returns the printed text, so the XML has to leave through the captured d, while
    // out is set on the way. One run delivers both.
    const std::string doc = [&] {
      std::string d;
      out = smeartest::printed([&] { d = runInBuffer(entry(c.version, param, "qll_gauge", ids({"qll_pt"}))); });
      return d;
    }();
    std::istringstream is(doc);
    ZAM::XMLReader r(is);
    EXPECT_TRUE(inlinetest::childrenAre(r, std::string(kM) + "[1]",
                                        groupsOf("Point", c.pt, c.sl, c.has_wall)))
        << "version " << c.version;
    // The message is looked for on the primary node only, as that is where the lines are printed.
    if (ZAM::Layout::primaryNode()) {
      EXPECT_EQ(out.find("Gauge field APE-smeared!") != std::string::npos, c.smeared)
          << "version " << c.version;
    }
    // Input records version 3 and the values used
    EXPECT_EQ(inlinetest::text(r, "/out/spectrumQll_w/Input/Param/version"), "3");
    // Versions 1 and 2 record 0 although 2 was in the parameters. Version 3 records 2 even in the
    // rows where no smearing is done, so this is the setting in force and not proof that links
    // were smeared.
    EXPECT_EQ(inlinetest::text(r, "/out/spectrumQll_w/Input/Param/link_smear_num"),
              c.version == 3 ? "2" : "0");
    EXPECT_EQ(inlinetest::text(r, "/out/spectrumQll_w/Input/Param/Wl_snk"),
              c.has_wall ? "true" : "false");
  }
}

TEST_F(SpectrumQll, EmptyListWritesTheHeadersAndNoMeasurement) {
  // The shell sink is switched on with empty smearing lists. That is accepted here because there
  // is no propagator to smear.
  const std::string doc =
      runInBuffer(entry(3, param3(true, true, true, "", "", kQsrc), "qll_gauge", ""));
  std::istringstream is(doc);
  ZAM::XMLReader r(is);
  EXPECT_EQ(r.count("/out/spectrumQll_w/Wilson_hadron_measurements"), 1);
  EXPECT_EQ(r.count("/out/spectrumQll_w/Wilson_hadron_measurements/*"), 0);
  // The observables of the gauge field do not depend on the propagators and are still written.
  EXPECT_EQ(r.count("/out/spectrumQll_w/Observables/w_plaq"), 1);
}

TEST_F(SpectrumQll, OwnXMLFileHoldsTheBlock) {
  const std::string file = "spectrum_qll_own.xml";
  const std::string doc = runInBuffer(entry(3, param3(true, false, false, "1", "1", kQsrc),
                                            "qll_gauge", ids({"qll_pt"}),
                                            "<xml_file>" + file + "</xml_file>"));
  std::istringstream is(doc);
  ZAM::XMLReader r(is);
  // The common output keeps just the update number and the name of the file.
  EXPECT_TRUE(inlinetest::childrenAre(r, "/out/spectrumQll_w", {"update_no", "xml_file"}));
  EXPECT_EQ(inlinetest::text(r, "/out/spectrumQll_w/xml_file"), file);
  std::istringstream fs(zam_test::fileBytes<std::string>(file));
  ZAM::XMLReader f(fs);
  // In its own file the block is the root, so the path lacks the leading out of the buffer.
  EXPECT_EQ(f.count("/spectrumQll_w/Wilson_hadron_measurements/elem/Point_Point_Wilson_Qlmeson"), 1);
  EXPECT_EQ(inlinetest::text(f, "/spectrumQll_w/Input/xml_file"), file);
}

TEST_F(SpectrumQll, FrequencyIsReadOnlyWhenGivenOnce) {
  // Takes the parameter text from Pt_snk onwards and puts a version 1 head before it. Both calls
  // must have the same arguments, as the offset found in one is applied to the other; if the tag
  // were not found, substr would throw. The ids need not exist in the map, because the measurement
  // is built but not run.
  const std::string body = "<Param><version>1</version>" +
                           param3(true, false, false, "1", "1", kQsrc).substr(
                               param3(true, false, false, "1", "1", kQsrc).find("<Pt_snk>")) +
                           "</Param><NamedObject><gauge_id>g</gauge_id><prop_ids/></NamedObject>";
  const std::string once = "<elem><Name>SPECTRUM_QLL</Name><Frequency>4</Frequency>" + body + "</elem>";
  const std::string none = "<elem><Name>SPECTRUM_QLL</Name>" + body + "</elem>";
  const std::string twice =
      "<elem><Name>SPECTRUM_QLL</Name><Frequency>4</Frequency><Frequency>5</Frequency>" + body + "</elem>";
  EXPECT_EQ(made(once)->getFrequency(), 4u);
  EXPECT_EQ(made(none)->getFrequency(), 1u);
  // Two Frequency elements count as none: the default 1 is used, not the first or the last value.
  EXPECT_EQ(made(twice)->getFrequency(), 1u);
}

TEST_F(SpectrumQll, PrintsItsLines) {
  // The XML result is dropped; this test looks at the printed text alone.
  const std::string out = smeartest::printed([&] {
    runInBuffer(entry(3, param3(true, false, false, "1", "1", kQsrc), "qll_gauge", ids({"qll_pt"})));
  });
  // The pattern is a regular expression, so the brackets of SU(3) are escaped to be taken
  // literally. The closing lines come from endLines, which is given the measurement's name.
  EXPECT_TRUE(inlinetest::matches(
      out, "SPECTRUM_QLL: Spectroscopy for Wilson-like fermions\n\n     Gauge group: SU\\(3\\)\n"
           "     volume: 4 x 4 x 4 x 8\nAttempt to read propagator info\n"
           "Propagator successfully read and parsed\nTry action and mass\n"
           "FermAct = UNPRECONDITIONED_WILSON\nMass = 0.1\n" +
               inlinetest::endLines("SPECTRUM_QLL")))
      << out;
}

}  // namespace
