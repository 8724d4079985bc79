// The SCHROEDINGER_FUNCTIONAL_PCAC measurement on a 4^3 x 8 lattice, on 1
// and 4 processes: its entry (Frequency, xml_file, the echo under Input),
// its registration, and a run on a stored field: the block in order, the
// lines it prints, and correlators equal to those of SFpcac called with the
// same action and solver. Its whole-program runs and fatal paths are in
// tests/mainprogs.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "inline_test_util.h"
#include "meas/inline/schrfun/inline_schrfun_aggregate.h"
#include "meas/inline/schrfun/inline_sfpcac_w.h"
#include "sfpcac_test_util.h"

using namespace Veltra;
using sfpcactest::SFBoundary;

namespace {

// Makes its entries from shared constants through entry and sfpcacGroup, then builds InlineSFpcac
// from them directly or lets the factory make it from a list. The fixture lays out the lattice,
// registers the measurements and keeps one gauge field in the map as sf_field. The last test runs
// the measurement into one XML buffer and SFpcac itself into another, on the same field, and
// compares the text of the two correlator blocks.
const std::string kKey = "SCHROEDINGER_FUNCTIONAL_PCAC";
const SFBoundary kBC = {"SCHROEDINGER_NONPERT_FERMBC", 3, 1, "0.5 0 0", 1.0};
// Both the entry and the direct solve take the boundary, mass and residual from these constants.
// The correlators are compared as text, so the two sides must not drift apart.
const double kMass = 0.2, kRsd = 1e-11;

std::string sfpcacGroup(bool zv, bool za, int x0, int y0) {
  // The first flag is wrapped in std::string because two character pointers can't be added. The
  // second needs no wrapping, as the text to its left is a std::string by then.
  return "<SFpcac><decay_dir>3</decay_dir><ZVfactP>" + std::string(zv ? "true" : "false") +
         "</ZVfactP><ZAfactP>" + (za ? "true" : "false") + "</ZAfactP><x0>" +
         std::to_string(x0) + "</x0><y0>" + std::to_string(y0) + "</y0></SFpcac>";
}

// The extra text lands between Name and Param, which is where the tests put Frequency and
// xml_file. The default gauge_id is the field the fixture stores.
std::string entry(const std::string& extra, const std::string& sfpcac,
                  const std::string& gauge_id = "sf_field") {
  return "<elem><Name>" + kKey + "</Name>" + extra +
         "<Param><version>10</version><FermionAction>" + sfpcactest::actionXML(kBC, kMass) +
         "</FermionAction><quarkSpinType>FULL</quarkSpinType><InvertParam>" +
         solvertest::cgGroup(kRsd, 2000) + "</InvertParam><obsvP>false</obsvP></Param>" + sfpcac +
         "<NamedObject><gauge_id>" + gauge_id + "</gauge_id></NamedObject></elem>";
}

class SFpcacMeasurement : public ::testing::Test {
 protected:
  // This runs before each test, but the check lets only the first one build the field. It is not
  // erased afterwards, so the tests must leave it unchanged. The layout comes first because the
  // field needs it.
  SFpcacMeasurement() {
    gaugetest::ensureLayout(4, 4, 4, 8);
    InlineAggregateEnv::registerAll();
    if (!TheNamedObjMap::Instance().check("sf_field"))
      inlinetest::store("sf_field", sfpcactest::randomSliceGauge(3, 31),
                        "<slices><seed>31</seed></slices>");
  }
};

// The text of the element `name` in a document, compacted.
std::string element(const std::string& doc, const std::string& name) {
  // The search takes the first opening and the first closing tag and is case sensitive, so
  // "sfpcac" skips the outer SFpcac element. The closing tag is the name plus three characters, 9
  // for "sfpcac", which the length passed to substr includes. A missing tag gives an empty string.
  const size_t a = doc.find("<" + name + ">");
  const size_t b = doc.find("</" + name + ">");
  if (a == std::string::npos || b == std::string::npos) return "";
  return inlinetest::compact(doc.substr(a, b + name.size() + 3 - a));
}

TEST_F(SFpcacMeasurement, ReadsItsEntryAndEchoesParamSFpcacAndNamedObject) {
  struct Case {
    std::string extra;
    unsigned long frequency;
  };
  // Frequency falls back to 1 when it is missing or given twice, and an empty xml_file element
  // reads the same as none.
  const std::vector<Case> cases = {{"", 1},
                                   {"<Frequency>7</Frequency>", 7},
                                   {"<Frequency>3</Frequency><Frequency>4</Frequency>", 1},
                                   {"<xml_file></xml_file>", 1}};
  for (const Case& c : cases) {
    std::istringstream is(entry(c.extra, sfpcacGroup(true, false, 5, 2)));
    ZAM::XMLReader r(is);
    const InlineSFpcac m(r, "/elem");
    const InlineSFpcacParams& p = m.parameters();
    EXPECT_EQ(m.getFrequency(), c.frequency) << c.extra;
    EXPECT_EQ(p.xml_file, "") << c.extra;
    EXPECT_EQ(p.param.fermact.id, "UNPRECONDITIONED_WILSON");
    EXPECT_EQ(p.param.invParam.id, "CG_INVERTER");
    EXPECT_EQ(p.named_obj.gauge_id, "sf_field");
    EXPECT_EQ(p.sfpcac.decay_dir, 3);
    EXPECT_TRUE(p.sfpcac.ZVfactP);
    EXPECT_FALSE(p.sfpcac.ZAfactP);
    EXPECT_EQ(p.sfpcac.x0, 5);
    EXPECT_EQ(p.sfpcac.y0, 2);

    ZAM::XMLBufferWriter w;
    write(w, "Input", p);
    ZAM::XMLReader back(w);
    // The echo holds these three groups; Frequency and xml_file are read from the entry but are
    // not written back.
    EXPECT_TRUE(inlinetest::childrenAre(back, "/Input", {"Param", "SFpcac", "NamedObject"}));
    EXPECT_TRUE(inlinetest::childrenAre(back, "/Input/SFpcac",
                                        {"decay_dir", "ZVfactP", "ZAfactP", "x0", "y0"}));
    EXPECT_EQ(inlinetest::text(back, "/Input/SFpcac/ZVfactP"), "true");
    EXPECT_EQ(inlinetest::text(back, "/Input/SFpcac/y0"), "2");
    EXPECT_EQ(inlinetest::text(back, "/Input/NamedObject/gauge_id"), "sf_field");
    EXPECT_EQ(inlinetest::text(back, "/Input/Param/FermionAction/FermAct"),
              "UNPRECONDITIONED_WILSON");
  }
  std::istringstream is(entry("<xml_file>own.xml</xml_file>", sfpcacGroup(false, false, 0, 0)));
  ZAM::XMLReader r(is);
  EXPECT_EQ(InlineSFpcac(r, "/elem").parameters().xml_file, "own.xml");
}

TEST_F(SFpcacMeasurement, RegistersItsKeyOnce) {
  // The fixture has already registered everything, so these calls reach the same key again through
  // the aggregate and through the measurement's own environment. The factory must still hold it
  // once.
  EXPECT_TRUE(InlineSchrFunAggregateEnv::registerAll());
  EXPECT_TRUE(InlineSchrFunAggregateEnv::registerAll());
  EXPECT_TRUE(InlineSFpcacEnv::registerAll());
  const std::vector<std::string> keys = TheInlineMeasurementFactory::Instance().keys();
  EXPECT_EQ(std::count(keys.begin(), keys.end(), kKey), 1);
  auto list = inlinetest::readList(entry("", sfpcacGroup(false, false, 0, 0)));
  ASSERT_EQ(list.size(), 1);
  // A dynamic_cast on a pointer gives null for another class, so a wrong type fails the
  // expectation instead of throwing.
  EXPECT_NE(dynamic_cast<InlineSFpcac*>(&*list[0]), nullptr);
}

TEST_F(SFpcacMeasurement, WritesTheHeaderThenTheCorrelatorsOfSFpcac) {
  auto list = inlinetest::readList(entry("", sfpcacGroup(true, true, 5, 2)));
  ASSERT_EQ(list.size(), 1);
  ZAM::XMLBufferWriter xml;
  const std::string printed = inlinetest::printed([&] { (*list[0])(3, xml); });

  ZAM::XMLReader r(xml);
  EXPECT_TRUE(inlinetest::childrenAre(r, "/SFpcac",
                                      {"update_no", "ProgramInfo", "Input", "Config_info",
                                       "Output_version", "Observables", "sfpcac"}));
  EXPECT_EQ(inlinetest::text(r, "/SFpcac/update_no"), "3");
  EXPECT_EQ(inlinetest::text(r, "/SFpcac/Output_version/out_version"), "1");
  // The seed stands in the record document that the fixture stored with the field, so finding 31
  // shows that the document reached Config_info.
  EXPECT_EQ(inlinetest::text(r, "/SFpcac/Config_info/slices/seed"), "31");
  EXPECT_EQ(r.count("/SFpcac/Observables/w_plaq"), 1);
  EXPECT_EQ(r.count("/SFpcac/Input/SFpcac/x0"), 1);

  // The same computation called directly.
  sfpcactest::SFSolve s(kBC, inlinetest::stored("sf_field"), kMass, kRsd);
  ZAM::XMLBufferWriter direct;
  // The arguments repeat those of the entry: direction 3, both factors on, x0 of 5 and y0 of 2. A
  // change to sfpcacGroup above has to be made here too.
  SFpcac(s.solver, s.state, SftMom(0, true, 3), true, true, 5, 2, direct, "sfpcac");
  if (ZAM::Layout::primaryNode()) {
    const std::string got = element(xml.str(), "sfpcac");
    // Without this check, two missing blocks would both give an empty string and compare as equal.
    EXPECT_FALSE(got.empty());
    EXPECT_EQ(got, element(direct.str(), "sfpcac"));
  }
  // The counter belongs to the direct solve s, so the 72 calls are those of this one SFpcac call.
  EXPECT_EQ(s.counter->calls, 72);

  // The pattern [^]* also runs across line ends, which a dot would not, so it skips whatever is
  // printed between the factory lines and the time. The failure message shows only the first 400
  // characters.
  EXPECT_TRUE(inlinetest::matches(
      printed, kKey + ": Schroedinger functional calculation\nFermAct = UNPRECONDITIONED_WILSON\n"
                      "Try the various factories\nSuitable factory found: do the measurements\n"
                      "[^]*SFpcac computed: time= [0-9.e+-]+ secs\n" +
                      inlinetest::endLines(kKey)))
      << printed.substr(0, 400);
}

}  // namespace
