// The FUZZED_WILSON_LOOP measurement on a 4^3 x 8 lattice, on 1 and 4
// processes: its entry, its block around the tables of fuzwilp, and the
// map failures it lets pass. The 8^3 x 16 lattice of the tables' sizes and
// the fatal paths are whole-program runs (tests/mainprogs).
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/named_objmap.h"
#include "gauge_test_util.h"
#include "inline_test_util.h"
#include "meas/glue/fuzwilp.h"
#include "meas/inline/glue/inline_fuzwilp.h"
#include "xml_test_util.h"
#include "zam.h"
#include "zam_test_util.h"

using namespace Veltra;
using ZAM::XMLBufferWriter;

namespace {

void ensureLayout() { zam_test::ensureLayout({4, 4, 4, 8}); }

std::string entry(const std::string& frequency, const std::string& gauge_id,
                  const std::string& tmax = "3") {
  return "<elem><Name>FUZZED_WILSON_LOOP</Name>" + frequency + "<Param><j_decay>3</j_decay><tmax>" +
         tmax +
         "</tmax><n_smear>1</n_smear><sm_fact>2.5</sm_fact><BlkMax>20</BlkMax>"
         "<BlkAccu>1e-8</BlkAccu></Param><NamedObject><gauge_id>" +
         gauge_id + "</gauge_id></NamedObject></elem>";
}

}  // namespace

// The block holds update_no and the tables of fuzwilp on the stored
// field; the text is the key's line, that of fuzwilp and the timing lines.
TEST(InlineFuzzedWilsonLoop, BlockHoldsTheTablesOfTheStoredField) {
  ensureLayout();
  const inlinetest::Gauge u = gaugetest::gaugeFrom(41, gaugetest::randomSU3);
  inlinetest::store("fuzzed_in", u, "<hot/>");

  XMLBufferWriter direct;
  ZAM::push(direct, "APE_Smeared_Wilsonloop");
  ZAM::write(direct, "update_no", 9);
  const std::string direct_text = inlinetest::printed(
      [&] { fuzwilp(u, 3, 3, 1, ZAM::Real(2.5), ZAM::Real(1e-8), 20, direct); });
  ZAM::pop(direct);

  auto list = inlinetest::readList(entry("", "fuzzed_in"));
  ASSERT_EQ(list.size(), 1);
  XMLBufferWriter xml;
  const std::string text = inlinetest::printed([&] { (*list[0])(9, xml); });
  ZAM::XMLReader r(xml);
  EXPECT_TRUE(
      inlinetest::childrenAre(r, "/APE_Smeared_Wilsonloop", {"update_no", "fuz_wlp1", "fuz_wlp2"}));
  const std::string got = xml.printCurrentContext(), want = direct.printCurrentContext();
  if (ZAM::Layout::primaryNode()) {
    EXPECT_EQ(got, want);
    const std::string head = "APE_Smeared_Wilsonloop\n" + direct_text;
    EXPECT_EQ(text.substr(0, head.size()), head);
  }
  EXPECT_TRUE(inlinetest::matches(
      text, "APE_Smeared_Wilsonloop\n(.*\n)*" + inlinetest::endLines("FUZZED_WILSON_LOOP")));
  TheNamedObjMap::Instance().erase("fuzzed_in");
}

// Frequency: one element gives its value, none or two give 1; the record
// as read and written back, in the order of the writer.
TEST(InlineFuzzedWilsonLoop, EntryReadsAndWritesBack) {
  const std::vector<std::pair<std::string, unsigned long>> cases = {
      {"", 1},
      {"<Frequency>6</Frequency>", 6},
      {"<Frequency>6</Frequency><Frequency>7</Frequency>", 1}};
  for (const auto& c : cases) {
    std::istringstream is(entry(c.first, "g", "5"));
    ZAM::XMLReader r(is);
    const InlineFuzzedWilsonLoop m(r, "/elem");
    EXPECT_EQ(m.getFrequency(), c.second) << c.first;
    const InlineFuzzedWilsonLoopParams& p = m.parameters();
    EXPECT_EQ(p.param.j_decay, 3);
    EXPECT_EQ(p.param.tmax, 5);
    EXPECT_EQ(p.param.n_smear, 1);
    EXPECT_EQ(p.param.BlkMax, 20);
    EXPECT_EQ(p.named_obj.gauge_id, "g");
    XMLBufferWriter out;
    ZAM::push(out, "elem");
    write(out, "Param", p.param);
    write(out, "NamedObject", p.named_obj);
    ZAM::pop(out);
    const std::string text = out.printCurrentContext();
    if (!ZAM::Layout::primaryNode()) continue;
    EXPECT_EQ(inlinetest::compact(text),
              "<elem><Param><j_decay>3</j_decay><tmax>5</tmax><n_smear>1</n_smear>"
              "<sm_fact>2.5</sm_fact><BlkMax>20</BlkMax><BlkAccu>1e-08</BlkAccu></Param>"
              "<NamedObject><gauge_id>g</gauge_id></NamedObject></elem>");
  }
  const InlineFuzzedWilsonLoopParams defaults;
  EXPECT_EQ(defaults.named_obj.gauge_id, "");
}

// An unknown id is not caught: the map's text reaches the caller before
// anything is written.
TEST(InlineFuzzedWilsonLoop, UnknownIdPasses) {
  ensureLayout();
  auto list = inlinetest::readList(entry("", "nosuch"));
  XMLBufferWriter out;
  const std::string got = xml_test::outcome([&] {
    inlinetest::printed([&] { (*list[0])(0, out); });
    return std::string("ran");
  });
  EXPECT_EQ(got, "S:NamedObjectMap::get : unknown id = nosuch\n");
}
