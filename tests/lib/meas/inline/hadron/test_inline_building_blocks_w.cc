// The BUILDING_BLOCKS measurement on a 4^3 x 8 lattice, on 1 and 4
// processes: the text summary line by line, the output block with every
// parameter echoed (use_sink_offset included), the file named after the
// momentum centred on the sink momentum, the flavour tags as the footer's
// flavour codes, and ids that XML must escape.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "building_blocks_meas_test_util.h"
#include "building_blocks_test_util.h"
#include "hadron_test_util.h"
#include "zam_stdio.h"

namespace {

using bbmeastest::BBEntry;
using bbmeastest::Lattice48;

std::string np() { return bbmeastest::processTag(); }
std::string textOf(const std::string& file) { return bbmeastest::fileText(file); }

// Each (path below the output block, text) of the table in the output xml.
void expectTexts(const std::string& xml,
                 const std::vector<std::pair<std::string, std::string>>& table) {
  std::istringstream is(xml);
  ZAM::XMLReader r(is);
  for (const auto& tv : table) {
    std::string s;
    ZAM::read(r, "/out/ExampleBuildingBlocks/" + tv.first, s);
    EXPECT_EQ(s, tv.second) << tv.first;
  }
}

class BuildingBlocksMeas : public ::testing::Test, public Lattice48 {
 protected:
  void SetUp() override {
    bbmeastest::storeBuildingBlocksInputs(gaugetest::gaugeFrom(5, gaugetest::randomSU3),
                                          hadrontest::randomProp(1), hadrontest::randomProp(2));
    bbmeastest::storeProp("b&<k>", hadrontest::randomProp(2), bkwdRecord());
  }
  static std::string bkwdRecord() {
    return "<SequentialProp><SeqSource><version>2</version><SeqSource><version>1</version>"
           "<SeqSourceType>NUCL_U_UNPOL</SeqSourceType><j_decay>3</j_decay>"
           "<t_sink>5</t_sink><sink_mom>1 0 -1</sink_mom></SeqSource></SeqSource>"
           "</SequentialProp>";
  }
  // Runs e; the output block as a reader's document.
  std::string run(const BBEntry& e) { return bbmeastest::outputOf("BUILDING_BLOCKS", e.text()); }
  bool primary() const { return ZAM::Layout::nodeNumber() == 0; }
};

TEST_F(BuildingBlocksMeas, SummaryEchoAndSinkCentredFile) {
  BBEntry e;
  e.links_max = "1";
  e.summary = "bbmeas_summary" + np() + ".txt";
  e.pattern = "bbmeas" + np() + "_q%c%d%c%d%c%d";
  e.gamma = 3;
  e.flavor = "C";
  e.extra_param = "<use_sink_offset>true</use_sink_offset><canonical>false</canonical>";
  const std::string xml = run(e);
  expectTexts(xml, {{"Input/Param/use_sink_offset", "true"},
                    {"Input/Param/version", "5"},
                    {"Output_version/out_version", "2"},
                    {"SequentialSource/elem/sink_mom", "1 0 -1"},
                    {"SequentialSource/elem/flavor", "C"},
                    {"SequentialSource/elem/gamma_insertion", "3"},
                    {"ForwardProp/FrwdPropRecordXML/Propagator/PropSource/Source/t_srce",
                     "0 0 0 1"}});
  if (!primary()) return;
  const std::string summary = textOf(e.summary);
  const std::string head =
      "\n"
      "  NX                                  = 4\n"
      "  NY                                  = 4\n"
      "  NZ                                  = 4\n"
      "  NT                                  = 8\n"
      "  Forward Propagator                  = fwd\n"
      "\n"
      "  Backward Propagator                 = bkwd\n"
      "  Backward Propagator Gamma5 Format   = G5_B\n"
      "  Gamma Insertion                     = 3\n"
      "  Flavor                              = C\n"
      "  Building Blocks                     = " +
      e.pattern +
      "\n"
      "\n"
      "  Maximum Number of Links             = 1\n"
      "  Maximum Spatial Momentum Squared    = 0\n"
      "  Filename Canonicalization           = 0\n"
      "  Time reverse building blocks        = 0\n"
      "  Translate building blocks           = 0\n"
      "  Text Output File Name               = " +
      e.summary + "\n\nCVSBuildingBlocks_hh = ";
  bbmeastest::expectHeadAndTail(summary, head,
                                "finished calculating building blocks for loop = 0\n\nFINISHED\n\n");
  // The one momentum is the sink momentum (1, 0, -1): components 2, 1, 0.
  const bbtest::BBFile b = bbtest::readBBFile("bbmeas" + np() + "_q-1+0+1", 8, 1);
  EXPECT_EQ(b.npaths, 9);
  EXPECT_EQ(b.flavor, 3);
  EXPECT_EQ(b.gamma, 3);
  EXPECT_EQ(b.crc_stored, b.crc_computed);
  EXPECT_EQ(std::vector<int>(b.records[0][0][0].mom, b.records[0][0][0].mom + 3),
            (std::vector<int>{1, 0, -1}));
}

TEST_F(BuildingBlocksMeas, FlavourTagsAreTheFooterCodes) {
  const char* const tags[] = {"U", "D", "S", "C", "B", "T"};
  for (int code = 0; code < 6; ++code) {
    BBEntry e;
    e.flavor = tags[code];
    // One run writes each file once: a summary of its own for each entry.
    e.summary = std::string("bbflavor") + np() + "_" + tags[code] + ".txt";
    e.pattern = std::string("bbflavor") + np() + "_" + tags[code];
    run(e);
    if (primary()) {
      EXPECT_EQ(bbtest::readBBFile(e.pattern, 8, 1).flavor, code) << tags[code];
    }
  }
}

// Version 1 reads none of the optional elements; the echo writes them all.
TEST_F(BuildingBlocksMeas, VersionOneIgnoresTheLaterElementsAndIdsAreEscaped) {
  BBEntry e;
  e.version = 1;
  e.bkwd_id = "b&amp;&lt;k&gt;";
  e.summary = "bbescape" + np() + ".txt";
  e.pattern = "bbescape" + np() + "_%c";
  e.extra_param = "<use_sink_offset>true</use_sink_offset><time_reverse>true</time_reverse>";
  expectTexts(run(e), {{"SequentialSource/elem/BackwardProp/BkwdPropId", "b&<k>"},
                       {"Input/BuildingBlocks/BkwdProps/elem/BkwdPropId", "b&<k>"},
                       {"Input/Param/use_sink_offset", "false"},
                       {"Input/Param/time_reverse", "false"},
                       {"Input/Param/canonical", "false"},
                       {"Input/Param/translate", "false"}});
}

}  // namespace
