// Data-parallel XML reader: every value and every failure identical on
// every node, derived readers, printing and copies into writers.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "same_bits.h"
#include "xml_test_util.h"
#include "zam_layout.h"
#include "zam_xmlio.h"

using namespace ZAM;
using xml_test::outcome;
using veltra_test::sameOnEveryNode;

namespace {

// libxml2 keeps whitespace-only text in the first document a process
// parses only; parse once up front so every test sees the later rule.
const bool kWarmedUp = [] {
  // The reader is thrown away: the parse itself is the purpose, and the returned true merely gives
  // the constant an initializer that runs ahead of the test bodies.
  std::istringstream s("<warm/>");
  XMLXPathReader::BasicXPathReader r(s);
  return true;
}();

// Elements are shaped for the cases below: 99999999999 is beyond a 32-bit int but fits a 64-bit
// long, 3x starts like a number, rep occurs twice, and Group holds child elements where Text holds
// plain text. Changing one changes the expected texts of the table.
const char* const kDoc = R"(<?xml version="1.0"?>
<Params>
  <n> 12 </n>
  <x>0.25</x>
  <f>1.5</f>
  <yes>true</yes>
  <no>false</no>
  <digit>1</digit>
  <name>  two words </name>
  <empty/>
  <big>99999999999</big>
  <trail>3x</trail>
  <rep>a</rep><rep>b</rep>
  <Group k="7"><a>1</a><b>2</b></Group>
  <Text>only text</Text>
</Params>
)";

// The document as a stream on the primary node; the other nodes' streams
// hold garbage that must never be parsed.
std::istringstream docStream() {
  // The garbage is malformed on purpose, so a node that parsed its own stream would fail visibly
  // instead of agreeing by chance.
  return std::istringstream(Layout::primaryNode() ? kDoc : "not xml at all <");
}

// Wraps a typed read as a function returning text, so that reads of different types fit in one
// table. The path is captured by value because the function outlives the call that made it. A
// failing read throws out of the function before anything is formatted.
template <typename T>
std::function<std::string(XMLReader&)> get(const std::string& path) {
  return [path](XMLReader& r) {
    T v{};
    read(r, path, v);
    std::ostringstream os;
    // 17 significant digits tell any two different doubles apart, while exact values such as 0.25
    // still print short; boolalpha makes bools print as true and false.
    os.precision(17);
    os.setf(std::ios_base::boolalpha);
    os << v;
    return os.str();
  };
}

// Gives count the same shape as get, so both kinds of query share the table.
std::function<std::string(XMLReader&)> count(const std::string& path) {
  return [path](XMLReader& r) { return std::to_string(r.count(path)); };
}

TEST(XMLReader, QueryTableAgreesOnEveryNode) {
  std::istringstream s = docStream();
  XMLReader r(s);
  EXPECT_TRUE(r.is_open());
  EXPECT_FALSE(r.is_derived());
  // An expected text starting with V: is a value that was returned, and one starting with S: is
  // the text of a thrown string. Thus "V:" alone is a successful read of an empty string, distinct
  // from any failure.
  struct Case {
    const char* what;
    std::function<std::string(XMLReader&)> read;
    std::string expected;
  } const cases[] = {
      {"int", get<int>("/Params/n"), "V:12"},
      {"unsigned", get<unsigned int>("/Params/n"), "V:12"},
      {"short", get<short>("/Params/n"), "V:12"},
      {"unsigned short", get<unsigned short>("/Params/n"), "V:12"},
      {"long", get<long>("/Params/big"), "V:99999999999"},
      {"unsigned long", get<unsigned long>("/Params/n"), "V:12"},
      {"double", get<double>("/Params/x"), "V:0.25"},
      {"float", get<float>("/Params/f"), "V:1.5"},
      {"true", get<bool>("/Params/yes"), "V:true"},
      {"false", get<bool>("/Params/no"), "V:false"},
      {"string with blanks", get<std::string>("/Params/name"), "V:  two words "},
      {"empty string", get<std::string>("/Params/empty"), "V:"},
      {"count repeated", count("/Params/rep"), "V:2"},
      {"count none", count("/Params/none"), "V:0"},
      {"bool digit", get<bool>("/Params/digit"),
       "S:XPath Query: /Params/digit: Error: Failed to convert query result string: 1 to bool"},
      {"int overflow", get<int>("/Params/big"),
       "S:XPath Query: /Params/big: Error: Failed to convert query result string: 99999999999 "
       "to int"},
      {"trailing text", get<int>("/Params/trail"),
       "S:XPath Query: /Params/trail: Error: query result 3x does not contain a single int"},
      {"missing", get<double>("/Params/none"),
       "S:XPath Query: /Params/none did not return unique node. nodes returned = 0\n"},
      {"repeated", get<std::string>("/Params/rep"),
       "S:XPath Query: /Params/rep did not return unique node. nodes returned = 2\n"},
      {"group", get<std::string>("/Params/Group"),
       "S:XPath Query: /Params/Group returned non-simple node\n"},
      {"malformed count", count("/Params/["), "S:XPath Query count(/Params/[) Failed! \n"},
  };
  for (const auto& c : cases) {
    // Every node evaluates the case, so failures and values must agree.
    std::string got = outcome([&] { return c.read(r); });
    // A non-fatal check keeps the loop going after a mismatch, so a node with a different text
    // still takes part in the comparison across nodes and in the reads that follow.
    EXPECT_EQ(got, c.expected) << c.what;
    EXPECT_TRUE(sameOnEveryNode(got)) << c.what;
  }
  // After all those failures the nodes are still in step.
  int n = 0;
  // A node that had skipped or repeated a step in one of the failures would show it here, by not
  // getting 12.
  read(r, "/Params/n", n);
  EXPECT_EQ(n, 12);
}

TEST(XMLReader, FailedValueReadLeavesTheVariable) {
  std::istringstream s = docStream();
  XMLReader r(s);
  // The preset 5 differs from 3, the number a partial conversion of "3x" would have left behind.
  int v = 5;
  EXPECT_THROW(read(r, "/Params/trail", v), std::string);
  EXPECT_EQ(v, 5);
}

TEST(XMLReader, OpenFailuresAgreeOnEveryNode) {
  // The roles are reversed here: the primary node holds the malformed text and the others a valid
  // document, so the failure they report can't come from their own streams.
  std::istringstream bad(Layout::primaryNode() ? "<a><b></a>" : "<ok/>");
  XMLReader r;
  EXPECT_EQ(outcome([&] {
              r.open(bad);
              return std::string();
            }),
            "S:Could not parse document");
  EXPECT_FALSE(r.is_open());
  // After the failed open the reader counts as closed, and a query reports that state rather than
  // the earlier parse error.
  EXPECT_EQ(outcome([&] { return get<int>("/a")(r); }),
            "S:Attempting to execute a query on an empty Reader");

  XMLReader closed;
  EXPECT_EQ(outcome([&] {
              XMLReader d(closed, "/a");
              return std::string();
            }),
            "S:Attempting to clone a closed Reader");

  std::istringstream s = docStream();
  XMLReader doc(s);
  XMLReader d;
  EXPECT_EQ(outcome([&] {
              // The path matches two elements, so there is no single node to derive from, and d
              // must stay as it was: neither open nor derived.
              d.open(doc, "/Params/rep");
              return std::string();
            }),
            "S:XPath Query: /Params/rep did not return unique node. nodes returned = 2\n");
  EXPECT_FALSE(d.is_open());
  EXPECT_FALSE(d.is_derived());
}

TEST(XMLReader, DerivedReadersAndClose) {
  std::istringstream s = docStream();
  // Held by pointer so that the test can destroy the parent while the derived reader is still in
  // use.
  auto doc = std::make_unique<XMLReader>(s);
  XMLReader group(*doc, "/Params/Group");
  EXPECT_TRUE(group.is_open());
  EXPECT_TRUE(group.is_derived());
  int a = 0, b = 0;
  // A relative path starts at the derived reader's own node, while an absolute one on the next
  // line still starts at the document root.
  read(group, "a", a);
  read(group, "/Params/Group/b", b);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(group.count("*"), 2);
  doc->close();
  EXPECT_FALSE(doc->is_open());
  EXPECT_FALSE(doc->is_derived());
  // Closing a reader that is already closed must be accepted.
  doc->close();
  doc.reset();
  // The derived reader keeps the document alive.
  read(group, "b", b);
  EXPECT_EQ(b, 2);
  group.close();
  EXPECT_FALSE(group.is_open());
  EXPECT_FALSE(group.is_derived());
}

TEST(XMLReader, PrintingIsTheSameOnEveryNode) {
  std::istringstream s(Layout::primaryNode() ? "<R><G k=\"1\"><a>1</a><b>2</b></G><T>t</T></R>"
                                             : "");
  XMLReader doc(s);
  std::ostringstream whole, ctx;
  doc.print(whole);
  doc.printCurrentContext(ctx);
  // On a reader of a whole document print gives nothing and printCurrentContext gives the root
  // element. On the derived readers below, print gives the element itself and printCurrentContext
  // its children, each followed by a newline.
  EXPECT_EQ(whole.str(), "");
  EXPECT_EQ(ctx.str(),
            "<R>\n      <G k=\"1\">\n        <a>1</a>\n        <b>2</b>\n      </G>\n"
            "      <T>t</T>\n    </R>");

  XMLReader g(doc, "/R/G");
  std::ostringstream kids, self;
  g.printCurrentContext(kids);
  g.print(self);
  EXPECT_EQ(kids.str(), "<a>1</a>\n<b>2</b>\n");
  EXPECT_EQ(self.str(), "<G k=\"1\">\n      <a>1</a>\n      <b>2</b>\n    </G>\n");

  XMLReader t(doc, "/R/T");
  std::ostringstream none, elem;
  t.printCurrentContext(none);
  t.print(elem);
  // T has text but no child elements, so its context prints as empty.
  EXPECT_EQ(none.str(), "");
  EXPECT_EQ(elem.str(), "<T>t</T>\n");

  // A parameter group held as text parses again as a document of its own.
  XMLReader again;
  std::istringstream held(self.str());
  again.open(held);
  int b = 0;
  read(again, "/G/b", b);
  EXPECT_EQ(b, 2);
}

TEST(XMLReader, CopiesIntoWriters) {
  std::istringstream s(Layout::primaryNode() ? "<R><G><a>1</a><b>2</b></G></R>" : "");
  XMLReader doc(s);
  XMLReader g(doc, "/R/G");
  XMLBufferWriter out;
  push(out, "Out");
  // The copy follows the printCurrentContext rule: doc contributes its root element R, whereas g
  // contributes just the children a and b, without the G tag around them.
  write(out, "Input", doc);
  write(out, "Sub", g);
  out << g;
  pop(out);
  const std::string expected =
      "\n<Out>\n  <Input><R>\n      <G>\n        <a>1</a>\n        <b>2</b>\n      </G>\n"
      "    </R>\n\n  </Input>\n  <Sub><a>1</a>\n<b>2</b>\n\n\n  </Sub><a>1</a>\n<b>2</b>\n\n"
      "\n</Out>";
  EXPECT_EQ(out.printCurrentContext(), Layout::primaryNode() ? expected : "");

  // The copy reads back through a reader on the buffer on every node.
  XMLReader back(out);
  int a = 0, b = 0, c = 0;
  read(back, "/Out/Input/R/G/a", a);
  read(back, "/Out/Sub/b", b);
  // Of the three copies of a, the one inserted without a name is the only direct child of Out, so
  // the count is 1; the others sit below Input and Sub.
  c = back.count("/Out/a");
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(c, 1);
}

TEST(XMLReader, BufferWriterReadsBackAsADocument) {
  XMLBufferWriter b;
  push(b, "Param");
  write(b, "mass", 0.1);
  // The characters < and & have to be escaped on writing and restored on reading for this to come
  // back unchanged.
  write(b, "name", "a<b & c");
  write(b, "on", true);
  pop(b);
  XMLReader r(b);
  double m = 0;
  std::string name;
  bool on = false;
  read(r, "/Param/mass", m);
  read(r, "/Param/name", name);
  read(r, "/Param/on", on);
  // Exact equality is intended: the written text must carry enough digits to give back the same
  // double.
  EXPECT_EQ(m, 0.1);
  EXPECT_EQ(name, "a<b & c");
  EXPECT_TRUE(on);
  EXPECT_TRUE(sameOnEveryNode(name));
}

TEST(XMLReader, SetPrimitiveStringOnThePrimaryNode) {
  std::istringstream s = docStream();
  XMLReader r(s);
  XMLReader g(r, "/Params");
  // g was derived before the change and is read on every node, so 0.75 instead of 0.25 shows that
  // both readers share one document and that the primary node's value is the one handed out.
  if (Layout::primaryNode()) r.setPrimitiveString("/Params/x", "0.75");
  double x = 0;
  read(g, "x", x);
  EXPECT_EQ(x, 0.75);
}

}  // namespace
