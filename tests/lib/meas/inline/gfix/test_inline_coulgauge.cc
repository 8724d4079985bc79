// The COULOMB_GAUGEFIX measurement on a 4^3 x 8 lattice, on 1 and 4
// processes: its entry, its output block, the stored field, and the
// configuration of another program fixed to Landau gauge (skipped when
// ../shared/data is absent).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/named_objmap.h"
#include "gauge_test_util.h"
#include "inline_test_util.h"
#include "io/nersc_io.h"
#include "meas/inline/gfix/inline_coulgauge.h"
#include "meas/inline/inline_aggregate.h"
#include "util/gauge/unit_gauge.h"
#include "xml_test_util.h"
#include "zam.h"
#include "zam_test_util.h"

using namespace Veltra;
typedef inlinetest::Gauge GaugeField;
using inlinetest::valueAt;
using ZAM::XMLBufferWriter;

namespace {

// Wraps the helper of the same name with the extents fixed at 4 x 4 x 4 x 8, which are also the
// extents in the name of the shared configuration. The layout has to stand before a lattice field
// is created, so unitField and the tests that need it call this first.
void ensureLayout() { zam_test::ensureLayout({4, 4, 4, 8}); }

const std::string kConfig = std::string(VELTRA_SHARED_DATA) + "/nersc-4x4x4x8-ieee64big.cfg";

// Builds the XML of one measurement entry. The frequency argument is the whole element, not a
// number, so a caller can leave it out with "" or give it twice. accu and orpara are text and go
// in exactly as spelled. The result is a complete elem, so two results can be joined into a list
// of two, as MapFailuresPass does.
std::string entry(const std::string& frequency, int j_decay, const std::string& accu, int max,
                  const std::string& gauge_id, const std::string& gfix_id,
                  const std::string& ordo = "false", const std::string& orpara = "1.0") {
  return "<elem><Name>COULOMB_GAUGEFIX</Name>" + frequency +
         "<Param><version>1</version><j_decay>" + std::to_string(j_decay) + "</j_decay><GFAccu>" +
         accu + "</GFAccu><GFMax>" + std::to_string(max) + "</GFMax><OrDo>" + ordo +
         "</OrDo><OrPara>" + orpara + "</OrPara></Param><NamedObject><gauge_id>" + gauge_id +
         "</gauge_id><gfix_id>" + gfix_id + "</gfix_id></NamedObject></elem>";
}

// What one run leaves behind: the XML block it wrote and the text it printed. Tests compare the
// text on the primary node alone.
struct Outcome {
  XMLBufferWriter xml;
  std::string text;
};

// Reads the entry into a list of one measurement and calls that directly with update_no. The
// result comes back through a reference because ASSERT_* needs a function returning void. A failed
// ASSERT leaves this function but not the calling test, which goes on with whatever run then
// holds.
void runOne(Outcome& run, const std::string& e, unsigned long update_no = 0) {
  ASSERT_TRUE(InlineAggregateEnv::registerAll());
  auto list = inlinetest::readList(e);
  ASSERT_EQ(list.size(), 1);
  run.text = inlinetest::printed([&] { (*list[0])(update_no, run.xml); });
}

// Three averages and the six planes of four dimensions. The same names occur in Observables and
// Gfix_observables, so one loop can compare the field before and after fixing.
const char* kPlaquettes[] = {"w_plaq",        "s_plaq",        "t_plaq",
                             "plane_01_plaq", "plane_02_plaq", "plane_12_plaq",
                             "plane_03_plaq", "plane_13_plaq", "plane_23_plaq"};

// Reads one number from the block; group is Observables for the input field or Gfix_observables
// for the fixed one.
double block(const Outcome& run, const std::string& group, const std::string& name) {
  return valueAt<double>(run.xml, "/CoulGauge/" + group + "/" + name);
}

// Sets up the layout before allocating, so a test may call this as its first step. The 4 is one
// matrix field per direction.
GaugeField unitField() {
  ensureLayout();
  GaugeField u(4);
  unitGauge(u);
  return u;
}

// Checks first, so an id that was not stored is passed over. The map is shared by the tests of the
// process and refuses a duplicate id, so an object left behind would break a later store under the
// same name.
void erase(const std::string& id) {
  if (TheNamedObjMap::Instance().check(id)) TheNamedObjMap::Instance().erase(id);
}

}  // namespace

// A unit field is fixed in one sweep in every gauge; both plaquette
// blocks hold 1; the stored field is the input with the file XML of a
// gauge field and the input's record XML.
TEST(InlineCoulGauge, UnitFieldInEveryGaugeIsStoredAsItWas) {
  const GaugeField u = unitField();
  inlinetest::store("unit_in", u, "<unit/>");
  // Directions run from 0 to 3, so 0 and 3 name a direction while -1 and 7 lie outside the range;
  // -1 is the value the Landau gauge test below uses.
  for (int j_decay : {-1, 0, 3, 7}) {
    SCOPED_TRACE("j_decay " + std::to_string(j_decay));
    Outcome run;
    // The update number 3 is not a multiple of the frequency 2, yet the block is written: the
    // measurement is called directly here, and the frequency does not hold it back.
    runOne(run, entry("<Frequency>2</Frequency>", j_decay, "1e-6", 20, "unit_in", "unit_fixed"), 3);
    EXPECT_EQ(valueAt<int>(run.xml, "/CoulGauge/update_no"), 3);
    // The first sweep finds nothing to improve on a unit field, so the loop stops there, well
    // short of the GFMax of 20.
    EXPECT_EQ(valueAt<int>(run.xml, "/CoulGauge/Gauge_fixing_parameters/iterations"), 1);
    for (const char* p : kPlaquettes) {
      // Compared exactly, without a tolerance: neither the sweep nor the averaging may bring
      // rounding into a unit field.
      EXPECT_EQ(block(run, "Observables", p), 1.0) << p;
      EXPECT_EQ(block(run, "Gfix_observables", p), 1.0) << p;
    }
    EXPECT_EQ(block(run, "Gfix_observables", "link"), 1.0);
    EXPECT_EQ(gaugetest::maxLinkDistance(inlinetest::stored("unit_fixed"), u), 0.0);
    // (The texts are kept on the primary node.)
    const std::string file = inlinetest::fileXML("unit_fixed");
    const std::string record = inlinetest::recordXML("unit_fixed");
    if (ZAM::Layout::primaryNode()) {
      EXPECT_EQ(file, "<gauge><id>0</id></gauge>");
      EXPECT_EQ(record, "<unit/>");
    }
    EXPECT_EQ(valueAt<std::string>(run.xml, "/CoulGauge/Config_info/unit"), "");
    // Has to happen inside the loop, since the next j_decay stores its result under the same id.
    erase("unit_fixed");
  }
  erase("unit_in");
}

// The block holds its groups in order, the input as read, and the lines
// printed begin with the key's and end with the timing lines.
TEST(InlineCoulGauge, BlockLayoutAndLines) {
  const GaugeField u = gaugetest::gaugeFrom(3, gaugetest::randomSU3);
  inlinetest::store("hot_in", u, "<hot><seed>3</seed></hot>");
  Outcome run;
  // GFMax 2 keeps the run short and makes the number of printed sweep lines known in advance; the
  // empty first argument leaves Frequency out.
  runOne(run, entry("", 2, "1e-5", 2, "hot_in", "hot_fixed", "true", "1.5"));
  const char* order[] = {"update_no",
                         "ProgramInfo",
                         "Input",
                         "Config_info",
                         "Output_version",
                         "Observables",
                         "Gauge_fixing_parameters",
                         "Gfix_observables"};
  ZAM::XMLReader r(run.xml);
  EXPECT_EQ(r.count("/CoulGauge/*"), 8);
  // XPath positions start at 1, hence k + 1. Together with the count of 8 above, this fixes both
  // the order of the groups and that no further group is present.
  for (int k = 0; k < 8; ++k)
    EXPECT_EQ(r.count("/CoulGauge/*[" + std::to_string(k + 1) + "][self::" + order[k] + "]"), 1)
        << order[k];
  // The order in which the parameters are written, not that of the entry: entry() puts j_decay
  // right after version, while here it comes last.
  const char* param[] = {"version", "GFAccu", "GFMax", "OrDo", "OrPara", "j_decay"};
  for (int k = 0; k < 6; ++k)
    EXPECT_EQ(
        r.count("/CoulGauge/Input/Param/*[" + std::to_string(k + 1) + "][self::" + param[k] + "]"),
        1)
        << param[k];
  EXPECT_EQ(valueAt<int>(run.xml, "/CoulGauge/Input/Param/version"), 1);
  EXPECT_EQ(valueAt<double>(run.xml, "/CoulGauge/Input/Param/OrPara"), 1.5);
  EXPECT_EQ(valueAt<std::string>(run.xml, "/CoulGauge/Input/Param/OrDo"), "true");
  EXPECT_EQ(valueAt<int>(run.xml, "/CoulGauge/Input/Param/j_decay"), 2);
  EXPECT_EQ(valueAt<std::string>(run.xml, "/CoulGauge/Input/NamedObject/gauge_id"), "hot_in");
  EXPECT_EQ(valueAt<std::string>(run.xml, "/CoulGauge/Input/NamedObject/gfix_id"), "hot_fixed");
  // The record XML stored with the input field is copied below Config_info, so its seed element is
  // found there.
  EXPECT_EQ(valueAt<int>(run.xml, "/CoulGauge/Config_info/hot/seed"), 3);
  EXPECT_EQ(valueAt<int>(run.xml, "/CoulGauge/Output_version/out_version"), 1);
  EXPECT_EQ(valueAt<double>(run.xml, "/CoulGauge/Gauge_fixing_parameters/GFAccu"), 1e-5);
  EXPECT_EQ(valueAt<int>(run.xml, "/CoulGauge/Gauge_fixing_parameters/GFMax"), 2);
  // Two sweeps do not converge: iterations is GFMax.
  EXPECT_EQ(valueAt<int>(run.xml, "/CoulGauge/Gauge_fixing_parameters/iterations"), 2);
  // One Polyakov loop per direction, before and after fixing.
  EXPECT_EQ(r.count("/CoulGauge/Observables/pollp/elem"), 4);
  EXPECT_EQ(r.count("/CoulGauge/Gfix_observables/pollp/elem"), 4);
  if (ZAM::Layout::primaryNode()) {
    // regex_match has to cover the whole text, so one extra or missing line fails the test. The
    // values on the sweep lines and the times are left open, as they are not what is tested here.
    EXPECT_TRUE(std::regex_match(
        run.text, std::regex("COULOMB_GAUGEFIX: coulomb gauge fix\n"
                             "COULGAUGE: iter= 1  [^\n]*\nCOULGAUGE: iter= 2  [^\n]*\n"
                             "COULGAUGE: end: iter= 2  [^\n]*\n"
                             "COULOMB_GAUGEFIX: total time = [0-9.e+-]+ secs\n"
                             "COULOMB_GAUGEFIX: ran successfully\n")))
        << run.text;
  }
  erase("hot_fixed");
  erase("hot_in");
}

// GFMax 0: no sweep; the stored field and both blocks are the input's.
TEST(InlineCoulGauge, NoSweepStoresTheInput) {
  ensureLayout();
  const GaugeField u = gaugetest::gaugeFrom(5, gaugetest::randomSU3);
  inlinetest::store("in0", u, "<x/>");
  Outcome run;
  runOne(run, entry("", -1, "1e-6", 0, "in0", "out0"));
  EXPECT_EQ(valueAt<int>(run.xml, "/CoulGauge/Gauge_fixing_parameters/iterations"), 0);
  // Exact equality is right here: with no sweep, both blocks are measured on the same links.
  for (const char* p : kPlaquettes)
    EXPECT_EQ(block(run, "Observables", p), block(run, "Gfix_observables", p));
  EXPECT_EQ(block(run, "Observables", "link"), block(run, "Gfix_observables", "link"));
  EXPECT_EQ(gaugetest::maxLinkDistance(inlinetest::stored("out0"), u), 0.0);
  erase("out0");
  erase("in0");
}

// The configuration of another program in Landau gauge: the plaquettes
// stay, the link rises to the last functional, reached within GFAccu.
TEST(InlineCoulGauge, SharedConfigurationInLandauGauge) {
  ensureLayout();
  // The skip leaves the test before anything is stored, so there is nothing to erase on that path.
  if (!std::ifstream(kConfig).good()) GTEST_SKIP() << "shared data absent: " << kConfig;
  GaugeField u;
  ArchivGauge_t h;
  inlinetest::printed([&] { readArchiv(h, u, kConfig); });
  inlinetest::store("cfg", u, "<nersc/>");
  Outcome run;
  runOne(run, entry("", -1, "1e-8", 2000, "cfg", "cfg_landau", "true", "1.6"));
  // Plaquettes are gauge invariant and may differ by rounding alone. The link average does depend
  // on the gauge, and its rise below shows that the fixing did something.
  for (const char* p : kPlaquettes)
    EXPECT_NEAR(block(run, "Gfix_observables", p), block(run, "Observables", p), 1e-12) << p;
  const double link = block(run, "Gfix_observables", "link");
  EXPECT_GT(link, block(run, "Observables", "link") + 0.1);
  const int iterations = valueAt<int>(run.xml, "/CoulGauge/Gauge_fixing_parameters/iterations");
  // A run that does not converge reports GFMax as its iterations, so a count strictly below 2000
  // means that the accuracy was reached.
  EXPECT_LT(iterations, 2000);
  if (ZAM::Layout::primaryNode()) {
    // The last two sweep lines: the loop stopped on the first change
    // within GFAccu.
    const std::regex line(
        "COULGAUGE: iter= ([0-9]+)  tgfold= ([-0-9.e+]+)  tgfnew= ([-0-9.e+]+)  ");
    std::vector<double> olds, news;
    // The closing line has "end:" before "iter=" and so does not match; the vectors get one entry
    // per sweep, which is why their size must equal iterations.
    for (std::sregex_iterator it(run.text.begin(), run.text.end(), line), end; it != end; ++it) {
      olds.push_back(std::stod((*it)[2]));
      news.push_back(std::stod((*it)[3]));
    }
    ASSERT_EQ(static_cast<int>(news.size()), iterations);
    // The check of the sweep before the last indexes size() - 2, which needs two entries.
    ASSERT_GE(news.size(), 2u);
    // The change is relative to the new value. From 0.8 to 0.800000004 it is 5e-9, which stops the
    // loop; from 0.8 to 0.80000001 it is 1.25e-8, which calls for another sweep.
    EXPECT_LE(std::fabs((news.back() - olds.back()) / news.back()), 1e-8);
    EXPECT_GT(std::fabs((news[news.size() - 2] - olds[olds.size() - 2]) / news[news.size() - 2]),
              1e-8);
    // Ties the printed functional to the measured link: both are the same average, up to the
    // digits printed.
    EXPECT_NEAR(link, news.back(), 1e-13);
  }
  // A later measurement finds the stored field: a second fixing in the
  // same gauge converges at once.
  Outcome again;
  // Run without overrelaxation and with a looser accuracy than the 1e-8 already reached, so a few
  // sweeps must be enough.
  runOne(again, entry("", -1, "1e-6", 2000, "cfg_landau", "cfg_twice"));
  EXPECT_LE(valueAt<int>(again.xml, "/CoulGauge/Gauge_fixing_parameters/iterations"), 3);
  erase("cfg_twice");
  erase("cfg_landau");
  erase("cfg");
}

// Frequency: one element gives its value, none or two give 1; the
// parameters write back as read.
TEST(InlineCoulGauge, EntryReadsAndWritesBack) {
  const std::vector<std::pair<std::string, unsigned long>> cases = {
      {"", 1},
      {"<Frequency>4</Frequency>", 4},
      {"<Frequency>4</Frequency><Frequency>5</Frequency>", 1}};
  for (const auto& c : cases) {
    std::istringstream is(entry(c.first, 2, "2.5e-7", 33, "a", "b", "true", "1.75"));
    ZAM::XMLReader r(is);
    // Constructed but not run, so the ids a and b need not exist in the map.
    const InlineCoulGauge m(r, "/elem");
    EXPECT_EQ(m.getFrequency(), c.second) << c.first;
    XMLBufferWriter out;
    write(out, "Input", m.parameters());
    const std::string text = out.printCurrentContext();
    // Skips just the comparison of the text; the remaining cases still run on the other nodes.
    if (!ZAM::Layout::primaryNode()) continue;
    // The numbers are written from their values, not from the text read: 2.5e-7 comes back as
    // 2.5e-07. Frequency is not among the parameters written.
    EXPECT_EQ(inlinetest::compact(text),
              "<Input><Param><version>1</version><GFAccu>2.5e-07</GFAccu><GFMax>33</GFMax>"
              "<OrDo>true</OrDo><OrPara>1.75</OrPara><j_decay>2</j_decay></Param><NamedObject>"
              "<gauge_id>a</gauge_id><gfix_id>b</gfix_id></NamedObject></Input>");
  }
  const InlineCoulGaugeParams defaults;
  EXPECT_EQ(defaults.named_obj.gauge_id, "");
  EXPECT_EQ(defaults.named_obj.gfix_id, "");
}

// Map failures are not caught: an unknown gauge_id and a gfix_id already
// stored reach the caller as the map's texts.
TEST(InlineCoulGauge, MapFailuresPass) {
  const GaugeField u = unitField();
  inlinetest::store("have", u, "<unit/>");
  inlinetest::store("taken", u, "<unit/>");
  ASSERT_TRUE(InlineAggregateEnv::registerAll());
  // Two entries in one list: the first fails when it looks up its input, the second when it
  // creates its output.
  auto list = inlinetest::readList(entry("", 3, "1e-6", 5, "nosuch", "new") +
                                   entry("", 3, "1e-6", 5, "have", "taken"));
  XMLBufferWriter out;
  std::string got = xml_test::outcome([&] {
    inlinetest::printed([&] { (*list[0])(0, out); });
    // Returned if nothing is thrown, so a failure swallowed on the way would show up as "ran" in
    // the comparison below.
    return std::string("ran");
  });
  EXPECT_EQ(got, "S:NamedObjectMap::get : unknown id = nosuch\n");
  // A writer of its own, so that whatever the first run had written before it was cut short plays
  // no part in the second.
  XMLBufferWriter out2;
  got = xml_test::outcome([&] {
    inlinetest::printed([&] { (*list[1])(0, out2); });
    return std::string("ran");
  });
  EXPECT_EQ(got, "S:NamedObjectMap::create : duplicate id = taken\n");
  // The failed lookup must not leave an object behind under the output id.
  EXPECT_FALSE(TheNamedObjMap::Instance().check("new"));
  erase("have");
  erase("taken");
}
