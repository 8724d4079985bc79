// The WILSLP measurement on a 4^3 x 8 lattice, on 1 and 4 processes: its
// entry, its block around the tables of wilslp, and the gauge state.
// Lattices of other shapes and the fatal paths are whole-program runs
// (tests/mainprogs).
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

#include "core/named_objmap.h"
#include "gauge_test_util.h"
#include "inline_test_util.h"
#include "meas/glue/wilslp.h"
#include "meas/inline/glue/inline_wilslp.h"
#include "meas/inline/inline_aggregate.h"
#include "zam.h"
#include "zam_test_util.h"

using namespace Veltra;
typedef inlinetest::Gauge GaugeField;
using inlinetest::valueAt;
using ZAM::XMLBufferWriter;

namespace {

void ensureLayout() { zam_test::ensureLayout({4, 4, 4, 8}); }

std::string entry(const std::string& param, const std::string& gauge_id = "field") {
  return "<elem><Name>WILSLP</Name><Frequency>2</Frequency><Param><version>3</version>" + param +
         "</Param><NamedObject><gauge_id>" + gauge_id + "</gauge_id></NamedObject></elem>";
}
std::string dirs(int kind, int j_decay, int t_dir) {
  return "<kind>" + std::to_string(kind) + "</kind><j_decay>" + std::to_string(j_decay) +
         "</j_decay><t_dir>" + std::to_string(t_dir) + "</t_dir>";
}

class InlineWilsonLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ensureLayout();
    ASSERT_TRUE(InlineAggregateEnv::registerAll());
    u_ = gaugetest::gaugeFrom(17, gaugetest::randomSU3);
    inlinetest::store("field", u_, "<hot/>");
  }
  void TearDown() override { TheNamedObjMap::Instance().erase("field"); }

  // Runs the one measurement of `e`; the text printed goes to `text`.
  void runOne(XMLBufferWriter& xml, const std::string& e, std::string& text,
              unsigned long update_no = 0) {
    auto list = inlinetest::readList(e);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0]->getFrequency(), 2u);
    ZAM::push(xml, "elem");
    text = inlinetest::printed([&] { (*list[0])(update_no, xml); });
    ZAM::pop(xml);
  }

  GaugeField u_;
};

}  // namespace

// Without a GaugeState and with the periodic state named: the block is
// the update number, the two directions as given, and the tables of
// wilslp on the stored field; the text is wilslp's and the timing lines.
TEST_F(InlineWilsonLoopTest, BlockHoldsTheTablesOfTheStoredField) {
  XMLBufferWriter direct;
  ZAM::push(direct, "elem");
  ZAM::push(direct, "WilsonLoop");
  ZAM::write(direct, "update_no", 6);
  ZAM::write(direct, "decay_dir", 3);
  ZAM::write(direct, "t_dir", 3);
  const std::string direct_text = inlinetest::printed([&] { wilslp(u_, 3, 3, 7, direct); });
  ZAM::pop(direct);
  ZAM::pop(direct);

  for (const std::string state :
       {"", "<GaugeState><Name>PERIODIC_GAUGE_STATE</Name></GaugeState>"}) {
    SCOPED_TRACE(state);
    XMLBufferWriter xml;
    std::string text;
    runOne(xml, entry(state + dirs(7, 3, 3)), text, 6);
    const std::string got = xml.printCurrentContext();
    if (!ZAM::Layout::primaryNode()) continue;
    EXPECT_EQ(got, direct.printCurrentContext());
    EXPECT_TRUE(std::regex_match(
        text, std::regex(std::regex_replace(direct_text, std::regex("[.()]"), "\\$&") +
                         "WILSLP: total time = [0-9.e+-]+ secs\n"
                         "WILSLP: ran successfully\n")))
        << text;
  }
}

// decay_dir and t_dir repeat the input; kind 0 leaves only them.
TEST_F(InlineWilsonLoopTest, DirectionsAreRepeatedAndKindZeroWritesNoTable) {
  XMLBufferWriter xml;
  std::string text;
  runOne(xml, entry(dirs(0, 1, 2)), text);
  ZAM::XMLReader r(xml);
  EXPECT_EQ(r.count("/elem/WilsonLoop/*"), 3);
  EXPECT_EQ(valueAt<int>(xml, "/elem/WilsonLoop/update_no"), 0);
  EXPECT_EQ(valueAt<int>(xml, "/elem/WilsonLoop/decay_dir"), 1);
  EXPECT_EQ(valueAt<int>(xml, "/elem/WilsonLoop/t_dir"), 2);
}

// The parameter record as read, and written back.
TEST_F(InlineWilsonLoopTest, ParametersWriteBackAsRead) {
  std::istringstream is(
      entry("<GaugeState><Name>PERIODIC_GAUGE_STATE</Name></GaugeState>" + dirs(5, 2, 0)));
  ZAM::XMLReader r(is);
  const InlineWilsonLoop m(r, "/elem");
  EXPECT_EQ(m.getFrequency(), 2u);
  const InlineWilsonLoopParams& p = m.parameters();
  EXPECT_EQ(p.param.kind, 5);
  EXPECT_EQ(p.param.j_decay, 2);
  EXPECT_EQ(p.param.t_dir, 0);
  EXPECT_EQ(p.param.cgs.id, "PERIODIC_GAUGE_STATE");
  EXPECT_EQ(p.named_obj.gauge_id, "field");
  XMLBufferWriter out;
  ZAM::push(out, "elem");
  write(out, "Param", p.param);
  write(out, "NamedObject", p.named_obj);
  ZAM::pop(out);
  const std::string text = out.printCurrentContext();
  if (ZAM::Layout::primaryNode()) {
    EXPECT_EQ(inlinetest::compact(text),
              "<elem><Param><version>3</version><kind>5</kind><j_decay>2</j_decay><t_dir>0</t_dir>"
              "<GaugeState><Name>PERIODIC_GAUGE_STATE</Name></GaugeState></Param><NamedObject>"
              "<gauge_id>field</gauge_id></NamedObject></elem>");
  }
  const InlineWilsonLoopParams defaults;
  EXPECT_EQ(defaults.named_obj.gauge_id, "");
  EXPECT_EQ(defaults.param.cgs.id, "PERIODIC_GAUGE_STATE");
}

// The unit field seen through a random gauge transformation: kind 7 with
// j_decay = t_dir = 3 gives the tables of the unit field, 2 x 2, 2 x 4
// and 5 x 4 values, each 1.
TEST_F(InlineWilsonLoopTest, GaugeCopyOfTheUnitFieldGivesOneEverywhere) {
  GaugeField one(4);
  for (int mu = 0; mu < 4; ++mu) one[mu] = 1.0;
  inlinetest::store(
      "copy", gaugetest::gaugeTransformed(one, gaugetest::randomGaugeTransformation(23)), "<x/>");
  XMLBufferWriter xml;
  std::string text;
  runOne(xml, entry(dirs(7, 3, 3), "copy"), text);
  if (ZAM::Layout::primaryNode()) {
    EXPECT_EQ(text.substr(0, text.find('\n')), "nspace = 3  space_dir = 0 1 2 1");
  }
  struct {
    const char* list;
    int elems, values;
  } shapes[] = {
      {"wils_loop1/wloop1", 2, 2}, {"wils_loop2/wloop2", 2, 4}, {"wils_loop3/wloop3", 5, 4}};
  ZAM::XMLReader r(xml);
  for (const auto& s : shapes) {
    const std::string base = std::string("/elem/WilsonLoop/") + s.list + "/elem";
    ASSERT_EQ(r.count(base), s.elems) << s.list;
    for (int k = 1; k <= s.elems; ++k) {
      ZAM::multi1d<double> v;
      ZAM::read(r, base + "[" + std::to_string(k) + "]/loop", v);
      ASSERT_EQ(v.size(), s.values) << s.list;
      for (int m = 0; m < v.size(); ++m) EXPECT_NEAR(v[m], 1.0, 1e-13) << s.list;
    }
  }
  TheNamedObjMap::Instance().erase("copy");
}
