// The NOISY_BUILDING_BLOCKS measurement on a 4^3 x 8 lattice, on 1 and 4
// processes: the text summary, the output block, the footer (the noise
// source's type as its name, zero sink momentum, the whole time range);
// the files equal those of BUILDING_BLOCKS run on the same pair with the
// forward source at the origin (two routes to one quantity); time reversal
// reflects about slice 0.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "building_blocks_test_util.h"
#include "hadron_test_util.h"
#include "npr_vertex_meas_test_util.h"
#include "zam_stdio.h"

namespace {

using nprmeastest::NoisyEntry;

std::string np() { return bbmeastest::processTag(); }

std::string textAt(const std::string& xml, const std::string& path) {
  std::istringstream is(xml);
  ZAM::XMLReader r(is);
  std::string s;
  ZAM::read(r, path, s);
  return s;
}

// The seven momenta up to |p|^2 = 1 as file-name suffixes (signs and
// magnitudes of components 2, 1, 0).
const char* const kMomenta[] = {"+0+0+0", "+0+0-1", "+0+0+1", "+0-1+0",
                                "+0+1+0", "-1+0+0", "+1+0+0"};

class NoisyBuildingBlocksMeas : public ::testing::Test, public bbmeastest::Lattice48 {
 protected:
  void SetUp() override {
    // The forward source at the origin, so that BUILDING_BLOCKS centres its
    // momenta and counts its time from where the noisy run does.
    bbmeastest::storeBuildingBlocksInputs(U, F, B, "0 0 0 0");
    const ZAM::LatticePropagator S = ZAM::Gamma(15) * B;
    nprmeastest::storeNoise("noise", S);
  }
  std::string run(const std::string& key, const std::string& entry) {
    return bbmeastest::outputOf(key, entry);
  }
  bool primary() const { return ZAM::Layout::nodeNumber() == 0; }

  ZAM::multi1d<ZAM::LatticeColorMatrix> U = gaugetest::gaugeFrom(5, gaugetest::randomSU3);
  ZAM::LatticePropagator F = hadrontest::randomProp(1);
  ZAM::LatticePropagator B = hadrontest::randomProp(2);
};

// Ids travel through the XML escaped and come back as they were.
TEST_F(NoisyBuildingBlocksMeas, SummaryBlockAndFooter) {
  const ZAM::LatticePropagator S = hadrontest::randomProp(3);
  nprmeastest::storeNoise("n&<z>", S);
  NoisyEntry e;
  e.noise_id = "n&amp;&lt;z&gt;";
  e.links_max = "1";
  e.gamma = 6;
  e.flavor = "S";
  e.summary = "noisy_summary" + np() + ".txt";
  e.pattern = "noisy_footer" + np() + "_q%c%d%c%d%c%d";
  e.extra_param = "<use_sink_offset>true</use_sink_offset><canonical>false</canonical>";
  const std::string xml = run("NOISY_BUILDING_BLOCKS", e.text());
  const std::string B0 = "/out/ExampleBuildingBlocks/";
  EXPECT_EQ(textAt(xml, B0 + "Output_version/out_version"), "2");
  EXPECT_EQ(textAt(xml, B0 + "Input/Param/version"), "5");
  EXPECT_EQ(textAt(xml, B0 + "Input/Param/use_sink_offset"), "true");
  EXPECT_EQ(textAt(xml, B0 + "Input/BuildingBlocks/NoisySrcId"), "n&<z>");
  EXPECT_EQ(textAt(xml, B0 + "NoisySource/NoisySrcId"), "n&<z>");
  EXPECT_EQ(textAt(xml, B0 + "NoisySource/NoisySrcRecordXML/MakeSource/PropSource/Source/"
                         "SourceType"),
            "RAND_ZN_WALL_SOURCE");
  EXPECT_EQ(textAt(xml, B0 + "ForwardProp/FrwdPropId"), "fwd");
  {
    std::istringstream is(xml);
    ZAM::XMLReader r(is);
    EXPECT_EQ(r.count("/out/ExampleBuildingBlocks/SequentialSource"), 0);
    EXPECT_EQ(r.count("/out/ExampleBuildingBlocks/NoisySource/NoisySrcCheck"), 1);
  }
  if (!primary()) return;
  const std::string head =
      "\n"
      "  NX                                  = 4\n"
      "  NY                                  = 4\n"
      "  NZ                                  = 4\n"
      "  NT                                  = 8\n"
      "  Forward Propagator                  = fwd\n"
      "\n"
      "  Noisy Source                        = n&<z>\n"
      "  Gamma Insertion                     = 6\n"
      "  Flavor                              = S\n"
      "  Building Blocks                     = " +
      e.pattern +
      "\n"
      "  Maximum Number of Links             = 1\n"
      "  Maximum Spatial Momentum Squared    = 0\n"
      "  Filename Canonicalization           = 0\n"
      "  Time reverse building blocks        = 0\n"
      "  Text Output File Name               = " +
      e.summary + "\n\nCVSBuildingBlocks_hh = ";
  const std::string summary = bbmeastest::fileText(e.summary);
  bbmeastest::expectHeadAndTail(summary, head, "finished calculating building blocks\n\nFINISHED\n\n");
  for (const char* line : {"\nparsing noisy source n&<z> ... \n", "\nnoisy source check = ",
                           "\nfinished parsing noisy source n&<z>\n"})
    EXPECT_NE(summary.find(line), std::string::npos) << line;

  // use_sink_offset changes nothing: the one momentum is zero.
  const bbtest::BBFile b = bbtest::readBBFile("noisy_footer" + np() + "_q+0+0+0", 8, 1);
  EXPECT_EQ(b.npaths, 9);
  EXPECT_EQ(b.flavor, 2);
  EXPECT_EQ(b.gamma, 6);
  EXPECT_EQ(b.t1, 0);
  EXPECT_EQ(b.t2, 7);
  EXPECT_EQ(b.decay_dir, 3);
  EXPECT_EQ(std::vector<int>(b.sink_mom, b.sink_mom + 3), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(b.name, std::string("RAND_ZN_WALL_SOURCE") + std::string(64 - 19, '\0'));
  EXPECT_EQ(b.crc_stored, b.crc_computed);
}

// The noise source Gamma(15) B in the backward role gives the blocks that
// BUILDING_BLOCKS gives for B with the G5_B conversion.
TEST_F(NoisyBuildingBlocksMeas, SameFilesAsBuildingBlocksOfTheSamePair) {
  // One link, the seven momenta up to |p|^2 = 1, gamma 3, files named stem.
  const auto alike = [](auto entry, const std::string& stem) {
    entry.links_max = "1";
    entry.mom2_max = 1;
    entry.gamma = 3;
    entry.summary = stem + np() + ".txt";
    entry.pattern = stem + np() + "_q%c%d%c%d%c%d";
    return entry.text();
  };
  run("NOISY_BUILDING_BLOCKS", alike(NoisyEntry(), "noisy_same"));
  run("BUILDING_BLOCKS", alike(bbmeastest::BBEntry(), "noisy_bb"));
  if (!primary()) return;
  for (const char* m : kMomenta) {
    const bbtest::BBFile noisy = bbtest::readBBFile("noisy_same" + np() + "_q" + m, 8, 1);
    const bbtest::BBFile bb = bbtest::readBBFile("noisy_bb" + np() + "_q" + m, 8, 1);
    ASSERT_EQ(noisy.records.size(), 9u) << m;
    EXPECT_EQ(noisy.paths, bb.paths);
    for (size_t p = 0; p < noisy.records.size(); ++p)
      for (int g = 0; g < 16; ++g) {
        EXPECT_EQ(std::vector<int>(noisy.records[p][g][0].mom, noisy.records[p][g][0].mom + 3),
                  std::vector<int>(bb.records[p][g][0].mom, bb.records[p][g][0].mom + 3));
        EXPECT_EQ(noisy.records[p][g][0].values, bb.records[p][g][0].values)
            << m << " path " << p << " gamma " << g;
      }
  }
}

// Time reversal reflects the slices about 0, negates gammas 0..7 and swaps
// the written codes 3 and 7.
TEST_F(NoisyBuildingBlocksMeas, TimeReversalReflectsAboutSliceZero) {
  NoisyEntry e;
  e.links_max = "1";
  e.summary = "noisy_tr" + np() + ".txt";
  e.pattern = "noisy_plain" + np();
  run("NOISY_BUILDING_BLOCKS", e.text());
  // One run writes each file once: the second entry has a summary of its own.
  e.summary = "noisy_tr_reversed" + np() + ".txt";
  e.pattern = "noisy_reversed" + np();
  e.extra_param = "<time_reverse>true</time_reverse>";
  run("NOISY_BUILDING_BLOCKS", e.text());
  if (!primary()) return;
  const bbtest::BBFile plain = bbtest::readBBFile("noisy_plain" + np(), 8, 1);
  const bbtest::BBFile reversed = bbtest::readBBFile("noisy_reversed" + np(), 8, 1);
  ASSERT_EQ(plain.records.size(), reversed.records.size());
  for (size_t p = 0; p < plain.paths.size(); ++p) {
    std::vector<int> codes = plain.paths[p];
    for (int& c : codes)
      if (c == 3 || c == 7) c = 10 - c;
    EXPECT_EQ(reversed.paths[p], codes);
    for (int g = 0; g < 16; ++g)
      for (int t = 0; t < 8; ++t)
        EXPECT_EQ(reversed.records[p][g][0].values[(8 - t) % 8],
                  (g <= 7 ? -1.0f : 1.0f) * plain.records[p][g][0].values[t])
            << "path " << p << " gamma " << g << " slice " << t;
  }
}

}  // namespace
