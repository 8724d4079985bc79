// The named-object map (core/named_objmap.h): values made, filled, fetched
// and erased under their ids with their file and record XML, its failures,
// its listing and the process-wide instance. Run on 1 and 4 processes:
// values read must agree on every node, text appears on the primary node
// only.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/named_objmap.h"
#include "same_bits.h"
#include "xml_test_util.h"
#include "zam_multi.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

using namespace Veltra;
using ZAM::XMLBufferWriter;
using ZAM::XMLReader;

using xml_test::Captured;
using xml_test::capture;
using xml_test::openText;
using xml_test::primary;

namespace {

// An entry joins a typed value, reached with getData, to a file XML and a record XML, reached
// through get. Apart from the last test, each test builds its own local map, so ids do not meet
// between tests. Errors about an id are caught as std::string, while a request for the wrong type
// is expected to throw std::bad_cast. Tracked counts its live objects, which lets the erase test
// see when a value is destroyed.
struct Tracked {
  static int alive;
  Tracked() { ++alive; }
  ~Tracked() { --alive; }
  int value = 0;
};
int Tracked::alive = 0;

TEST(NamedObjectMap, CreateFillFetchAndCarryTheXML) {
  NamedObjectMap map;
  map.create<ZAM::multi1d<int>>("prop0");
  // This is a reference to the stored value, so the resize and the two assignments must show up in
  // the separate fetch further down.
  ZAM::multi1d<int>& v = map.getData<ZAM::multi1d<int>>("prop0");
  EXPECT_EQ(v.size(), 0);  // default-made value
  v.resize(2);
  v[0] = 4;
  v[1] = 8;

  // The writer ends up holding a gauge element with an id of 0; each push needs its pop before the
  // text is handed over.
  XMLBufferWriter file_xml;
  push(file_xml, "gauge");
  write(file_xml, "id", 0);
  pop(file_xml);
  map.get("prop0").setFileXML(file_xml);

  XMLReader rec_in;
  openText(rec_in, "<Propagator><ForwardProp><version>2</version></ForwardProp></Propagator>");
  map.get("prop0").setRecordXML(rec_in);

  const auto& stored = map.getData<ZAM::multi1d<int>>("prop0");
  EXPECT_EQ(stored.size(), 2);
  EXPECT_EQ(stored[1], 8);

  XMLReader file_out, rec_out;
  map.get("prop0").getFileXML(file_out);
  map.get("prop0").getRecordXML(rec_out);
  // Both start at -1, which neither document contains, so a read that stored nothing would fail
  // the comparisons.
  int id = -1, version = -1;
  read(file_out, "/gauge/id", id);
  read(rec_out, "/Propagator/ForwardProp/version", version);
  EXPECT_EQ(id, 0);
  EXPECT_EQ(version, 2);
  // Packs both numbers into one integer for the comparison between nodes: 0 * 10 + 2 gives 2.
  EXPECT_TRUE(veltra_test::sameOnEveryNode(id * 10 + version));

  // Into a buffer writer the text goes raw, at the current position.
  XMLBufferWriter out;
  // The element stays open while the record XML is written, so that text lands inside Config_info.
  push(out, "Config_info");
  map.get("prop0").getRecordXML(out);
  pop(out);
  if (primary()) {
    const std::string text = out.printCurrentContext();
    EXPECT_NE(text.find("<Config_info>"), std::string::npos);
    EXPECT_NE(text.find("<Propagator>"), std::string::npos);
    EXPECT_NE(text.find("<version>2</version>"), std::string::npos);
  }
}

TEST(NamedObjectMap, SecondSetReplacesTheText) {
  NamedObjectMap map;
  map.create<int>("x");
  XMLReader a, b;
  openText(a, "<first><n>1</n></first>");
  openText(b, "<second><n>2</n></second>");
  map.get("x").setFileXML(a);
  map.get("x").setFileXML(b);
  XMLReader got;
  map.get("x").getFileXML(got);
  // The first root element must be gone, which tells replacing apart from appending.
  EXPECT_EQ(got.count("/first"), 0);
  int n = 0;
  read(got, "/second/n", n);
  EXPECT_EQ(n, 2);
}

TEST(NamedObjectMap, FailuresThrowTheirTextsAndLeaveTheMapAsItWas) {
  NamedObjectMap map;
  map.create<int>("a");
  // The 17 here and the kept element below mark the entry; both must survive the refused create.
  map.getData<int>("a") = 17;
  XMLBufferWriter fx;
  push(fx, "kept");
  pop(fx);
  map.get("a").setFileXML(fx);

  std::string thrown;
  try {
    map.create<int>("a");
  } catch (const std::string& e) {
    thrown = e;
  }
  EXPECT_EQ(thrown, "NamedObjectMap::create : duplicate id = a\n");
  EXPECT_EQ(map.getData<int>("a"), 17);
  XMLReader still;
  map.get("a").getFileXML(still);
  EXPECT_EQ(still.count("/kept"), 1);

  // Same id, another type: a different kind of entry can not be taken.
  try {
    map.create<double>("a");
  } catch (const std::string& e) {
    thrown = e;
  }
  EXPECT_EQ(thrown, "NamedObjectMap::create : duplicate id = a\n");
  EXPECT_EQ(map.getData<int>("a"), 17);

  // The id exists, so these failures concern the type alone.
  EXPECT_THROW(map.getData<double>("a"), std::bad_cast);
  EXPECT_THROW(map.getData<ZAM::multi1d<int>>("a"), std::bad_cast);

  // getData on an unknown id reports the text of get, so the first two cases expect the same
  // message.
  const struct {
    const char* what;
    std::string expected;
  } cases[] = {{"get", "NamedObjectMap::get : unknown id = b\n"},
               {"getData", "NamedObjectMap::get : unknown id = b\n"},
               {"erase", "NamedObjectMap::erase : erasing unknown id = b\n"}};
  for (const auto& c : cases) {
    // Cleared on every pass, so the text of an earlier case can not stand in for a missing
    // exception.
    thrown.clear();
    try {
      const std::string w = c.what;
      if (w == "get") map.get("b");
      if (w == "getData") map.getData<int>("b");
      if (w == "erase") map.erase("b");
    } catch (const std::string& e) {
      thrown = e;
    }
    EXPECT_EQ(thrown, c.expected) << c.what;
  }
  // The failed lookups of b must not have made an entry for it.
  EXPECT_TRUE(map.check("a"));
  EXPECT_FALSE(map.check("b"));
}

TEST(NamedObjectMap, EraseDeletesTheValueAndTheIdCanBeUsedAgain) {
  NamedObjectMap map;
  // Counts are compared with this starting value, not with zero, so objects alive elsewhere would
  // not disturb the test.
  const int before = Tracked::alive;
  map.create<Tracked>("t");
  map.getData<Tracked>("t").value = 3;
  XMLBufferWriter fx;
  push(fx, "old");
  pop(fx);
  map.get("t").setFileXML(fx);
  EXPECT_EQ(Tracked::alive, before + 1);

  map.erase("t");
  // The map is still in scope, so the count can only have dropped through erase itself.
  EXPECT_EQ(Tracked::alive, before);
  EXPECT_FALSE(map.check("t"));
  std::string thrown;
  try {
    map.erase("t");
  } catch (const std::string& e) {
    thrown = e;
  }
  EXPECT_EQ(thrown, "NamedObjectMap::erase : erasing unknown id = t\n");

  map.create<Tracked>("t");
  // The old value was 3; 0 is the initial value of a newly made Tracked.
  EXPECT_EQ(map.getData<Tracked>("t").value, 0);
  // The fresh entry has no file XML: a reader opened on it fails to parse.
  XMLReader empty;
  // If the old file XML had survived the erase, the reader would open on it and the result would
  // be the text opened.
  EXPECT_EQ(xml_test::outcome([&] {
              map.get("t").getFileXML(empty);
              return std::string("opened");
            }),
            "S:Could not parse document");
}

TEST(NamedObjectMap, DumpListsIdsInByteOrder) {
  NamedObjectMap map;
  Captured c = capture([&] { map.dump(); });
  EXPECT_EQ(c.out, primary() ? "Available Keys are : \n" : "");
  // Upper case sorts before lower case in byte order, so Prop comes first, ahead of
  // default_gauge_field, and stays distinct from prop.
  for (const char* id : {"sink", "Prop", "default_gauge_field", "prop"}) map.create<int>(id);
  c = capture([&] { map.dump(); });
  EXPECT_EQ(c.out, primary() ? "Available Keys are : \nProp\ndefault_gauge_field\nprop\nsink\n" : "");
}

TEST(NamedObjectMap, TheProcessWideMapIsOneObject) {
  NamedObjectMap& m = TheNamedObjMap::Instance();
  EXPECT_EQ(&m, &TheNamedObjMap::Instance());
  m.create<int>("registry_test_id");
  TheNamedObjMap::Instance().getData<int>("registry_test_id") = 5;
  EXPECT_EQ(m.getData<int>("registry_test_id"), 5);
  // The map outlives this test, so an id left behind would make a repeated run in the same process
  // fail as a duplicate.
  m.erase("registry_test_id");
}

}  // namespace
