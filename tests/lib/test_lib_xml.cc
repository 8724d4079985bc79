// Registries and records that go through XML: the named-object map with
// its file and record XML, the enumeration string maps, XML parameter
// groups and the version record. Run on 1 and 4 processes: values read must
// agree on every node, text appears on the primary node only.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/enum_io/enum_io.h"
#include "core/named_objmap.h"
#include "core/param_io.h"
#include "core/xml_group_reader.h"
#include "same_bits.h"
#include "xml_test_util.h"
#include "zam_layout.h"
#include "zam_multi.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

using namespace Veltra;
using ZAM::XMLBufferWriter;
using ZAM::XMLReader;

using xml_test::Captured;
using xml_test::capture;
using xml_test::openText;

namespace {

bool primary() { return ZAM::Layout::primaryNode(); }

// ---- Named-object map ---------------------------------------------------

struct Tracked {
  // Counts the live objects, so a test can see when the map really destroys a stored value.
  static int alive;
  Tracked() { ++alive; }
  ~Tracked() { --alive; }
  int value = 0;
};
int Tracked::alive = 0;

TEST(NamedObjectMap, CreateFillFetchAndCarryTheXML) {
  NamedObjectMap map;
  map.create<ZAM::multi1d<int>>("prop0");
  // getData hands out a reference to the stored value. The resize and the writes through `v`
  // therefore change the entry itself, as the second getData further down confirms.
  ZAM::multi1d<int>& v = map.getData<ZAM::multi1d<int>>("prop0");
  EXPECT_EQ(v.size(), 0);  // default-made value
  v.resize(2);
  v[0] = 4;
  v[1] = 8;

  // push opens an element and pop closes it; they have to balance before the text is handed over,
  // because it is parsed again later by getFileXML.
  XMLBufferWriter file_xml;
  push(file_xml, "gauge");
  write(file_xml, "id", 0);
  pop(file_xml);
  map.get("prop0").setFileXML(file_xml);

  XMLReader rec_in;
  openText(rec_in, "<Propagator><ForwardProp><version>2</version></ForwardProp></Propagator>");
  // The record XML is set from a reader, while the file XML above came from a writer; both forms
  // are accepted and each text is kept under its own heading.
  map.get("prop0").setRecordXML(rec_in);

  const auto& stored = map.getData<ZAM::multi1d<int>>("prop0");
  EXPECT_EQ(stored.size(), 2);
  EXPECT_EQ(stored[1], 8);

  XMLReader file_out, rec_out;
  map.get("prop0").getFileXML(file_out);
  map.get("prop0").getRecordXML(rec_out);
  int id = -1, version = -1;
  read(file_out, "/gauge/id", id);
  read(rec_out, "/Propagator/ForwardProp/version", version);
  EXPECT_EQ(id, 0);
  EXPECT_EQ(version, 2);
  // Both numbers are packed into one integer, 0 * 10 + 2 = 2, so that a single comparison between
  // the nodes covers them.
  EXPECT_TRUE(veltra_test::sameOnEveryNode(id * 10 + version));

  // Into a buffer writer the text goes raw, at the current position.
  XMLBufferWriter out;
  // The record is written between push and pop, which makes it a child of Config_info. Finding
  // "<version>2</version>" literally shows that the markup was not escaped.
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
  // Looking for the new element alone would not be enough: text that was appended instead of
  // replaced could still contain the first document.
  EXPECT_EQ(got.count("/first"), 0);
  int n = 0;
  read(got, "/second/n", n);
  EXPECT_EQ(n, 2);
}

TEST(NamedObjectMap, FailuresThrowTheirTextsAndLeaveTheMapAsItWas) {
  NamedObjectMap map;
  map.create<int>("a");
  // The 17 and the element "kept" serve as markers. A create that replaced the entry before
  // noticing the duplicate id would lose them.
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

  // The id is found here but the stored type differs, which is reported as std::bad_cast, whereas
  // an unknown id is reported as a std::string.
  EXPECT_THROW(map.getData<double>("a"), std::bad_cast);
  EXPECT_THROW(map.getData<ZAM::multi1d<int>>("a"), std::bad_cast);

  // The text expected for getData carries the name of get, since an unknown id is reported the
  // same way through either call.
  const struct {
    const char* what;
    std::string expected;
  } cases[] = {{"get", "NamedObjectMap::get : unknown id = b\n"},
               {"getData", "NamedObjectMap::get : unknown id = b\n"},
               {"erase", "NamedObjectMap::erase : erasing unknown id = b\n"}};
  for (const auto& c : cases) {
    // Cleared for each case, so that a call which throws nothing cannot pass on the text left by
    // the case before it.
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
  // The failed calls must neither drop the existing entry nor add one under the id they asked for.
  EXPECT_TRUE(map.check("a"));
  EXPECT_FALSE(map.check("b"));
}

TEST(NamedObjectMap, EraseDeletesTheValueAndTheIdCanBeUsedAgain) {
  NamedObjectMap map;
  // The counter is static and shared by the whole program, so the test works with differences from
  // this starting value.
  const int before = Tracked::alive;
  map.create<Tracked>("t");
  map.getData<Tracked>("t").value = 3;
  XMLBufferWriter fx;
  push(fx, "old");
  pop(fx);
  // This text is stored so that the entry made later under the same id can be shown not to inherit
  // it.
  map.get("t").setFileXML(fx);
  EXPECT_EQ(Tracked::alive, before + 1);

  map.erase("t");
  // The value has to be destroyed by erase itself and not only when the map goes out of scope,
  // which is still to come.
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
  // The earlier value was 3; reading 0 shows a newly made object behind the reused id.
  EXPECT_EQ(map.getData<Tracked>("t").value, 0);
  // The fresh entry has no file XML: a reader opened on it fails to parse.
  XMLReader empty;
  // The lambda returns "opened" only if the reader accepts the text, so the expected result shows
  // that the call ended in the parse failure instead.
  EXPECT_EQ(xml_test::outcome([&] {
              map.get("t").getFileXML(empty);
              return std::string("opened");
            }),
            "S:Could not parse document");
}

TEST(NamedObjectMap, DumpListsIdsInByteOrder) {
  NamedObjectMap map;
  // With no entries the heading is still printed, alone.
  Captured c = capture([&] { map.dump(); });
  EXPECT_EQ(c.out, primary() ? "Available Keys are : \n" : "");
  // Upper-case letters sort before lower-case ones: 'P' is 80, 'd' 100, 'p' 112 and 's' 115. So
  // "Prop" comes first, and "prop" is a separate id after "default_gauge_field".
  for (const char* id : {"sink", "Prop", "default_gauge_field", "prop"}) map.create<int>(id);
  c = capture([&] { map.dump(); });
  EXPECT_EQ(c.out, primary() ? "Available Keys are : \nProp\ndefault_gauge_field\nprop\nsink\n" : "");
}

TEST(NamedObjectMap, TheProcessWideMapIsOneObject) {
  NamedObjectMap& m = TheNamedObjMap::Instance();
  EXPECT_EQ(&m, &TheNamedObjMap::Instance());
  // The map outlives this test, so the id is one that other tests do not use, and it is erased
  // again at the end.
  m.create<int>("registry_test_id");
  TheNamedObjMap::Instance().getData<int>("registry_test_id") = 5;
  EXPECT_EQ(m.getData<int>("registry_test_id"), 5);
  m.erase("registry_test_id");
}

// ---- Enumeration string maps --------------------------------------------

template <typename E>
E readEnum(const std::string& text) {
  XMLReader r;
  openText(r, "<x><v>" + text + "</v></x>");
  // The value starts at zero, so a read that left it untouched would be noticed for every pair
  // whose number is not zero.
  E e{};
  read(r, "/x/v", e);
  return e;
}

// The element written, without the writer's leading line end.
template <typename E>
std::string writeEnum(E e) {
  XMLBufferWriter w;
  // The element name is fixed whatever the enumeration is; roundTrip expects this same tag around
  // the string.
  write(w, "cfg_type", e);
  const std::string text = w.printCurrentContext();
  const size_t start = text.find_first_not_of("\n");
  // When the text is empty or consists only of line ends, there is no start position, and calling
  // substr with npos would throw std::out_of_range.
  return start == std::string::npos ? "" : text.substr(start);
}

// Every pair of every map, both ways.
template <typename E>
void roundTrip(const std::vector<std::pair<std::string, int>>& pairs) {
  for (const auto& p : pairs) {
    // The tables give plain numbers instead of enumerators, so renumbering an enumeration fails
    // here even if its strings still read and write consistently.
    const E e = static_cast<E>(p.second);
    EXPECT_EQ(readEnum<E>(p.first), e) << p.first;
    if (primary()) {
      EXPECT_EQ(writeEnum(e), "<cfg_type>" + p.first + "</cfg_type>") << p.first;
    }
  }
}

TEST(EnumTypeMap, EveryPairReadsAndWrites) {
  // The strings must be in the maps before the round trips below can work, so the registration
  // flags are checked first.
  EXPECT_TRUE(CfgTypeEnv::registered && EigenVecTypeEnv::registered && WvfKindEnv::registered &&
              StochSrcEnv::registered && CoeffTypeEnv::registered &&
              OverlapInnerSolverTypeEnv::registered && QuarkSpinTypeEnv::registered);
  roundTrip<CfgType>({{"MILC", 0}, {"NERSC", 1}, {"TRELVO", 2}, {"YONT", 3}, {"YONTVORN", 4},
                      {"KYU", 5}, {"DISORDERED", 6}, {"UNIT", 7}, {"CPPACS", 8},
                      {"WEAK_FIELD", 9}, {"CLASSICAL_SF", 10}});
  // The numbers start at 2 here, the same values that TRELVO and YONT have in CfgType.
  roundTrip<EigenVecType>({{"TRELVO", 2}, {"YONT", 3}});
  roundTrip<WvfKind>({{"GAUSSIAN", 0}, {"EXPONENTIAL", 1}, {"GAUGE_INV_GAUSSIAN", 2},
                      {"WUPPERTAL", 3}, {"JACOBI", 4}});
  // The type is called VolSrc, but its registration flag lives in StochSrcEnv and its error texts
  // call it StochSrc.
  roundTrip<VolSrc>({{"Z2NOISE", 0}, {"GAUSSIAN", 1}, {"T_DILUTE_GAUSS", 2},
                     {"C_DILUTE_GAUSS", 3}, {"P_DILUTE_GAUSS", 4}, {"CT_DILUTE_GAUSS", 5},
                     {"CP_DILUTE_GAUSS", 6}, {"PT_DILUTE_GAUSS", 7}, {"MOD_T_DILUTE_GAUSS", 8},
                     {"CORNER_DILUTE_GAUSS", 9}, {"COR_DBL_T_DILUTE_GAUSS", 10},
                     {"COR_MOD_DBL_T_DILUTE_GAUSS", 11}, {"C_MOD_T_DILUTE_GAUSS", 12}});
  roundTrip<CoeffType>({{"ZOLOTAREV", 0}, {"TANH", 1}, {"TANH_UNSCALED", 2}});
  roundTrip<OverlapInnerSolverType>({{"SINGLE_PASS", 0}, {"DOUBLE_PASS", 1}});
  roundTrip<QuarkSpinType>({{"FULL", 0}, {"UPPER", 1}, {"LOWER", 2}});
  // The table above ties the string to a number; these two lines also tie the string to the
  // enumerator and the enumerator to 7.
  EXPECT_EQ(readEnum<CfgType>("UNIT"), CFG_TYPE_UNIT);
  EXPECT_EQ(int(CFG_TYPE_UNIT), 7);
  EXPECT_TRUE(veltra_test::sameOnEveryNode(int(readEnum<CfgType>("YONTVORN"))));
}

TEST(EnumTypeMap, UnregisteredStringListsThePairsAndThrows) {
  XMLReader r;
  // The registered string is "UNIT"; the lower-case spelling has to be refused, because strings
  // are matched with case.
  openText(r, "<Cfg><cfg_type>unit</cfg_type></Cfg>");
  // Given a value beforehand so that the check after the failed read can show the target was not
  // changed.
  CfgType t = CFG_TYPE_MILC;
  Captured c = capture([&] { read(r, "/Cfg/cfg_type", t); });
  EXPECT_EQ(c.thrown, "No enum CfgType registered for string unit while parsing XML Query /Cfg/cfg_type");
  EXPECT_EQ(t, CFG_TYPE_MILC);
  // The pairs come in the order of their numbers and not alphabetically: KYU with 5 follows
  // YONTVORN with 4.
  const std::string listing =
      "Allowed enum CfgType string-value pairs are: \n"
      "==================== \n"
      "  String: MILC, Int value of enum: 0\n"
      "  String: NERSC, Int value of enum: 1\n"
      "  String: TRELVO, Int value of enum: 2\n"
      "  String: YONT, Int value of enum: 3\n"
      "  String: YONTVORN, Int value of enum: 4\n"
      "  String: KYU, Int value of enum: 5\n"
      "  String: DISORDERED, Int value of enum: 6\n"
      "  String: UNIT, Int value of enum: 7\n"
      "  String: CPPACS, Int value of enum: 8\n"
      "  String: WEAK_FIELD, Int value of enum: 9\n"
      "  String: CLASSICAL_SF, Int value of enum: 10\n";
  EXPECT_EQ(c.out, primary() ? listing : "");
}

TEST(EnumTypeMap, ListingsAndTypeNamesOfOtherMaps) {
  XMLReader r;
  // YONTVORN is a valid CfgType but not an EigenVecType, so the maps must not share strings.
  // Z2_NOISE differs from the registered Z2NOISE by the underscore alone.
  openText(r, "<x><v>YONTVORN</v><w>Z2_NOISE</w></x>");
  EigenVecType e{};
  Captured c = capture([&] { read(r, "/x/v", e); });
  EXPECT_EQ(c.thrown, "No enum EigenVecType registered for string YONTVORN while parsing XML Query /x/v");
  EXPECT_EQ(c.out, primary() ? "Allowed enum EigenVecType string-value pairs are: \n"
                               "==================== \n"
                               "  String: TRELVO, Int value of enum: 2\n"
                               "  String: YONT, Int value of enum: 3\n"
                             : "");
  VolSrc v{};
  c = capture([&] { read(r, "/x/w", v); });
  EXPECT_EQ(c.thrown, "No enum StochSrc registered for string Z2_NOISE while parsing XML Query /x/w");
  if (primary()) {
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // the prefix.
    EXPECT_EQ(c.out.rfind("Allowed enum StochSrc string-value pairs are: \n", 0), 0u);
    // This pair has the highest number in the map, so finding it shows that the listing runs to
    // the end.
    EXPECT_NE(c.out.find("  String: C_MOD_T_DILUTE_GAUSS, Int value of enum: 12\n"),
              std::string::npos);
  }
}

// ---- XML parameter groups and the version record ------------------------

const char* const kInput =
    "<Param>"
    "<FermionAction><FermAct>WILSON</FermAct><Kappa>0.11</Kappa>"
    "<FermionBC><FermBC>SIMPLE_FERMBC</FermBC></FermionBC></FermionAction>"
    "<InvertParam><version>3</version><invType>CG_INVERTER</invType></InvertParam>"
    "</Param>";

TEST(GroupXML, ReadsTheGroupWholeWithItsKeyAndPath) {
  XMLReader top;
  openText(top, kInput);
  XMLReader param(top, "/Param");
  GroupXML_t g = readXMLGroup(param, "FermionAction", "FermAct");
  EXPECT_EQ(g.id, "WILSON");
  // The path starts at the group's own element and leaves out "/Param", because the stored text
  // begins with that element and knows nothing of its former parent.
  EXPECT_EQ(g.path, "/FermionAction");
  EXPECT_TRUE(veltra_test::sameOnEveryNode(g.id + g.path));

  // Opening the same group directly and printing it gives the reference text, which the stored one
  // must match character for character.
  XMLReader direct(param, "FermionAction");
  std::ostringstream printed;
  direct.print(printed);
  EXPECT_EQ(g.xml, printed.str());
  // The text is the group's own element with everything inside it; a
  // consumer reads it again under `path`.
  if (primary()) {
    EXPECT_EQ(g.xml.rfind("<FermionAction>", 0), 0u) << g.xml;
    EXPECT_NE(g.xml.find("<FermBC>SIMPLE_FERMBC</FermBC>"), std::string::npos) << g.xml;
    // InvertParam is a sibling of the group in the input, so its name turning up here would mean
    // that too much was copied.
    EXPECT_EQ(g.xml.find("InvertParam"), std::string::npos) << g.xml;
  }
  XMLReader again;
  // The stored text is now a document of its own, and the stored path finds the group in it
  // without the original input.
  openText(again, g.xml);
  XMLReader group(again, g.path);
  double kappa = 0;
  std::string bc;
  read(group, "Kappa", kappa);
  read(group, "FermionBC/FermBC", bc);
  EXPECT_EQ(kappa, 0.11);
  EXPECT_EQ(bc, "SIMPLE_FERMBC");

  // A key below the group's top level, and a copy that goes its own way.
  GroupXML_t inv = readXMLGroup(param, "InvertParam", "invType");
  EXPECT_EQ(inv.id, "CG_INVERTER");
  GroupXML_t copy = inv;
  // The copy is changed after it was made; the original must keep both its id and its text.
  copy.id = "OTHER";
  copy.xml.clear();
  EXPECT_EQ(inv.id, "CG_INVERTER");
  // A non-empty text is asked for on the primary node only; elsewhere the condition is false
  // whatever the text holds.
  EXPECT_FALSE(primary() && inv.xml.empty());

  GroupXML_t none;
  EXPECT_TRUE(none.xml.empty() && none.id.empty() && none.path.empty());
}

TEST(IOVersion, ReadsTheVersionBelowThePath) {
  XMLReader top;
  openText(top, kInput);
  IO_version_t v;
  // The path names the enclosing group; the read itself looks for the version element below it,
  // which holds 3 in the input.
  read(top, "/Param/InvertParam", v);
  EXPECT_EQ(v.version, 3);
  EXPECT_TRUE(veltra_test::sameOnEveryNode(v.version));
  // FermionAction has no version element, so the read must fail. Just the first two characters are
  // compared, which leaves the wording of the error open.
  EXPECT_EQ(xml_test::outcome([&] {
              read(top, "/Param/FermionAction", v);
              return std::string("read");
            }).substr(0, 2),
            "S:");
}

}  // namespace
