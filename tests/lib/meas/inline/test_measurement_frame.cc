// The measurement frame (meas/inline/measurement_frame.h): the entry
// readers, the guarded map calls, the own XML file of a measurement and its
// end lines, on 1 and 2 processes.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <iostream>
#include <sstream>
#include <string>

#include "core/named_objmap.h"
#include "meas/inline/io/named_gauge_field.h"
#include "meas/inline/measurement_frame.h"
#include "xml_test_util.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_test_util.h"
#include "zam_xmlio.h"

using namespace Veltra;
using ZAM::XMLReader;

namespace {

// The stream ends with this function, while the tests query the returned reader afterwards, so the
// reader cannot lean on the stream.
XMLReader parse(const std::string& text) {
  std::istringstream is(text);
  return XMLReader(is);
}

// What ZARIR::cout writes while f runs, on the primary node ("" elsewhere).
template <class F>
std::string coutOf(F&& f) {
  // This swaps the buffer of std::cout, so it catches ZARIR::cout only as far as that writes
  // through std::cout.
  std::ostringstream captured;
  std::streambuf* old = std::cout.rdbuf(captured.rdbuf());
  f();
  std::cout.rdbuf(old);
  return captured.str();
}

// The text of the file name, read by the primary node and handed to all.
std::string fileText(const std::string& name) {
  // Every process has to call this, as the broadcast involves all of them; the others enter it
  // with an empty string and leave with the primary node's text.
  std::string text;
  if (ZAM::Layout::primaryNode()) {
    std::ifstream in(name);
    std::ostringstream os;
    os << in.rdbuf();
    text = os.str();
  }
  ZAM::Internal::broadcast_str(text);
  return text;
}

}  // namespace

TEST(MeasurementFrame, FrequencyIsReadOnlyWhenGivenOnce) {
  const struct {
    const char* entry;
    unsigned long frequency;
  } cases[] = {
      {"<elem><Name>X</Name></elem>", 1},
      {"<elem><Frequency>7</Frequency></elem>", 7},
      {"<elem><Frequency>0</Frequency></elem>", 0},
      {"<elem><Frequency>7</Frequency><Frequency>9</Frequency></elem>", 1},
  };
  // Two tags count as none and give 1, while a single 0 is taken as it stands.
  for (const auto& c : cases) {
    XMLReader doc = parse(c.entry);
    XMLReader top(doc, "/elem");
    EXPECT_EQ(readFrequency(top), c.frequency) << c.entry;
  }
}

TEST(MeasurementFrame, VersionIsOneOfTheAccepted) {
  // Version 3 is accepted although 2 is missing from the list: the accepted values are a set, not
  // a range. A missing version tag throws a string.
  XMLReader doc = parse("<Param><version>3</version></Param>");
  XMLReader top(doc, "/Param");
  EXPECT_EQ(readVersion(top, "R: ", {1, 3}), 3);
  XMLReader none = parse("<Param/>");
  XMLReader empty(none, "/Param");
  EXPECT_THROW(readVersion(empty, "R: ", {1}), std::string);
}

// The record check of a direction accepts 0..3 and refuses the rest in
// readDirection's words, naming the measurement's key, not the record.
TEST(MeasurementFrame, DirectionCheckRefusesInReadDirectionsWords) {
  // An empty string means accepted. The refused values 4 and -1 lie just outside either end of the
  // range.
  const checks::Check<int> check = directionCheck("KEY");
  for (int dir = 0; dir < 4; ++dir) EXPECT_EQ(check("Record", "j_decay", dir), "") << dir;
  EXPECT_EQ(check("Record", "j_decay", 4), "KEY: j_decay = 4 is not a direction 0..3");
  EXPECT_EQ(check("Record", "t_dir", -1), "KEY: t_dir = -1 is not a direction 0..3");
}

TEST(MeasurementFrame, MapCallGivesBackTheStepsValue) {
  // Steps with and without a return value both have to compile and run through mapCall.
  EXPECT_EQ(mapCall("KEY", [] { return 42; }), 42);
  int touched = 0;
  mapCall("KEY", [&] { touched = 1; });
  EXPECT_EQ(touched, 1);
}

TEST(MeasurementFrame, WithoutOwnFileTheBodyWritesIntoTheOutput) {
  // An empty file name selects the output itself. The body opens and closes its own group, and no
  // xml_file tag is added.
  ZAM::XMLBufferWriter out;
  ZAM::push(out, "top");
  inOwnXMLFile("meas", "", 5, out, [](ZAM::XMLWriter& xml) {
    ZAM::push(xml, "meas");
    ZAM::write(xml, "update_no", 5);
    ZAM::pop(xml);
  });
  ZAM::pop(out);
  XMLReader doc = parse(out.str());
  int update_no = 0;
  ZAM::read(doc, "/top/meas/update_no", update_no);
  EXPECT_EQ(update_no, 5);
  EXPECT_EQ(doc.count("/top/meas/xml_file"), 0);
}

TEST(MeasurementFrame, OwnFileGetsTheBlockAndTheOutputOnlyItsName) {
  // The process count in the name keeps runs on different counts from sharing one file.
  const std::string name = "frame_own_file_np" + std::to_string(ZAM::Layout::numNodes()) + ".xml";
  ZAM::XMLBufferWriter out;
  ZAM::push(out, "top");
  inOwnXMLFile("meas", name, 3, out, [](ZAM::XMLWriter& xml) {
    ZAM::push(xml, "meas");
    ZAM::write(xml, "update_no", 3);
    ZAM::write(xml, "result", 2.5);
    ZAM::pop(xml);
  });
  ZAM::pop(out);

  XMLReader doc = parse(out.str());
  // The two children are update_no and xml_file, so result has not leaked into the output.
  EXPECT_EQ(doc.count("/top/meas/*"), 2);
  std::string xml_file;
  ZAM::read(doc, "/top/meas/xml_file", xml_file);
  EXPECT_EQ(xml_file, name);
  unsigned long update_no = 0;
  ZAM::read(doc, "/top/meas/update_no", update_no);
  EXPECT_EQ(update_no, 3u);

  XMLReader own = parse(fileText(name));
  double result = 0;
  ZAM::read(own, "/meas/result", result);
  // 2.5 is exact in binary and in short decimal form, so it survives the trip through text and can
  // be compared with ==.
  EXPECT_EQ(result, 2.5);
  // Removal comes after fileText, whose broadcast has already given every process the contents.
  if (ZAM::Layout::primaryNode()) std::remove(name.c_str());
}

TEST(MeasurementFrame, TimerPrintsTheTwoEndLines) {
  ZAM::XMLBufferWriter out;
  // The timer is built inside the captured call, so anything its constructor printed would be
  // caught as well. The match covers the whole text and leaves only the seconds free.
  const std::string text = coutOf([&] {
    MeasurementTimer timer;
    timer.finish("SOME_KEY", out);
  });
  const std::string expected_re =
      "SOME_KEY: total time = [0-9.e+-]+ secs\nSOME_KEY: ran successfully\n";
  if (ZAM::Layout::primaryNode())
    EXPECT_TRUE(std::regex_match(text, std::regex(expected_re))) << text;
  else
    EXPECT_EQ(text, "");
}
