// Queries, conversions, failures, derived readers, text replacement and
// printing of the XPath document reader.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "basic_xpath_reader.h"
#include "xml_simplewriter.h"

using XMLXPathReader::BasicXPathReader;

namespace {

// The whitespace defaults of libxml2 change after the first parse of a
// process; parse once before any test so every test sees the later rule.
const bool kWarmedUp = [] {
  // The reader is thrown away at once; what stays is the library state that the parse leaves
  // behind. The returned true only gives the constant a value, so the lambda runs while the
  // globals of the process are initialised.
  std::istringstream s("<warm/>");
  BasicXPathReader r(s);
  return true;
}();

// The raw string opens directly with the XML declaration, because a declaration is allowed only at
// the very start of a document. Several values sit on a boundary: 40000 is above the short limit
// of 32767 but fits unsigned short, and 99999999999 is beyond a 32-bit int. The element group
// holds a child element, while mixed holds only text and a comment, so one is refused as a simple
// node and the other accepted. Changing an element here changes the expected texts and counts of
// several tests.
const char* const kDoc = R"(<?xml version="1.0"?>
<root>
  <i>  42
  </i>
  <neg>-7</neg>
  <d>0.125</d>
  <e3>1e3</e3>
  <t>true</t>
  <fls> false </fls>
  <one>1</one>
  <s>  hello world </s>
  <empty/>
  <big>40000</big>
  <huge>99999999999</huge>
  <trail>3x</trail>
  <two>1 2</two>
  <frac>1.5</frac>
  <word>abc</word>
  <rep>a</rep><rep>b</rep><rep>c</rep>
  <group n="3" x="2.5" w="abc" flag="true" sp=" 4 "><sub>5</sub><!-- c --></group>
  <esc>a &amp; b &lt; c</esc>
  <mixed>text<!-- note --></mixed>
</root>
)";

// The stream is local and is gone when this returns, so the reader must have taken in the whole
// text inside its constructor. Each call builds a separate document, which keeps the changes made
// by one test out of the others. The pointer lets a test destroy the reader early.
std::unique_ptr<BasicXPathReader> parse(const std::string& text) {
  std::istringstream s(text);
  return std::make_unique<BasicXPathReader>(s);
}

// The outcome of a read as one text: "V:" and the value, or "S:" and a
// std::string failure.
template <typename F>
std::string outcome(F&& f) {
  // Only std::string is caught; an exception of another type passes through and fails the test.
  // The prefix keeps an empty value apart from a failure: reading an empty element gives "V:", and
  // a refused one gives "S:" with its message.
  try {
    return "V:" + f();
  } catch (const std::string& e) {
    return "S:" + e;
  }
}

// Builds a deferred read, so that a table row can name the type and the path before a reader is at
// hand. The path is captured by value because the caller's argument is a temporary that ends
// before the function is called.
template <typename T>
std::function<std::string(BasicXPathReader&)> get(const std::string& xpath) {
  return [xpath](BasicXPathReader& r) {
    T v{};
    r.get(xpath, v);
    std::ostringstream os;
    // With boolalpha a bool comes out as true or false and not as 1 or 0. Floating values use the
    // default stream format, so 1e3 is shown as 1000.
    os.setf(std::ios_base::boolalpha);
    os << v;
    return os.str();
  };
}

// The attribute form of get, with the same signature of the returned function, so both kinds fit
// into one table. The path picks the node and the name picks the attribute on it.
template <typename T>
std::function<std::string(BasicXPathReader&)> attr(const std::string& xpath,
                                                   const std::string& name) {
  return [xpath, name](BasicXPathReader& r) {
    T v{};
    r.getAttribute(xpath, name, v);
    std::ostringstream os;
    os.setf(std::ios_base::boolalpha);
    os << v;
    return os.str();
  };
}

// The count goes through to_string so that it can be compared as text like the other outcomes.
std::function<std::string(BasicXPathReader&)> count(const std::string& xpath) {
  return [xpath](BasicXPathReader& r) { return std::to_string(r.count(xpath)); };
}

// One row of the table: expected holds the full text made by outcome, prefix included, and what
// only labels a mismatch.
struct QueryCase {
  const char* what;
  std::function<std::string(BasicXPathReader&)> read;
  std::string expected;
};

// All rows run on one reader, so a refused or malformed query must also leave it able to answer
// the rows that follow.
TEST(XPathReader, QueryTable) {
  auto reader = parse(kDoc);
  // Some messages end in a line break and others do not, and the comparison is exact. As a
  // std::string it can be joined to a literal with +, which two literals do not allow.
  const std::string nl = "\n";
  // Typed reads fail in two ways. If no value can be extracted, as with abc or an int out of
  // range, the text is "Failed to convert". If a value is extracted but something other than
  // blanks is left, the text is "does not contain a single": 3x gives 3 and leaves x, 1.5 as int
  // gives 1 and leaves .5. A string read skips both checks, so an attribute that is not there
  // reads as an empty string but fails as an int. On a whole-document reader a relative path such
  // as i selects nothing.
  const QueryCase cases[] = {
      // Values.
      {"int with blanks and line ends", get<int>("/root/i"), "V:42"},
      {"negative long", get<long>("/root/neg"), "V:-7"},
      {"double", get<double>("/root/d"), "V:0.125"},
      {"double exponent", get<double>("/root/e3"), "V:1000"},
      {"float", get<float>("/root/d"), "V:0.125"},
      {"bool word", get<bool>("/root/t"), "V:true"},
      {"bool word with blanks", get<bool>("/root/fls"), "V:false"},
      {"string kept unchanged", get<std::string>("/root/s"), "V:  hello world "},
      {"empty element", get<std::string>("/root/empty"), "V:"},
      {"entities decoded", get<std::string>("/root/esc"), "V:a & b < c"},
      {"comment child allowed", get<std::string>("/root/mixed"), "V:text"},
      {"unsigned short", get<unsigned short>("/root/big"), "V:40000"},
      // Conversion failures and their type names.
      {"bool digit", get<bool>("/root/one"),
       "S:XPath Query: /root/one: Error: Failed to convert query result string: 1 to bool"},
      {"short out of range", get<short>("/root/big"),
       "S:XPath Query: /root/big: Error: Failed to convert query result string: 40000 to short "
       "int"},
      {"int out of range", get<int>("/root/huge"),
       "S:XPath Query: /root/huge: Error: Failed to convert query result string: 99999999999 "
       "to int"},
      {"empty as int", get<int>("/root/empty"),
       "S:XPath Query: /root/empty: Error: Failed to convert query result string:  to int"},
      {"word as unsigned long", get<unsigned long>("/root/word"),
       "S:XPath Query: /root/word: Error: Failed to convert query result string: abc to "
       "unsigned long int"},
      {"word as long", get<long>("/root/word"),
       "S:XPath Query: /root/word: Error: Failed to convert query result string: abc to long "
       "int"},
      {"word as unsigned short", get<unsigned short>("/root/word"),
       "S:XPath Query: /root/word: Error: Failed to convert query result string: abc to "
       "unsigned short int"},
      {"word as unsigned int", get<unsigned int>("/root/word"),
       "S:XPath Query: /root/word: Error: Failed to convert query result string: abc to "
       "unsigned int"},
      {"word as double", get<double>("/root/word"),
       "S:XPath Query: /root/word: Error: Failed to convert query result string: abc to double"},
      {"word as float", get<float>("/root/word"),
       "S:XPath Query: /root/word: Error: Failed to convert query result string: abc to float"},
      {"trailing letter", get<int>("/root/trail"),
       "S:XPath Query: /root/trail: Error: query result 3x does not contain a single int"},
      {"two numbers", get<int>("/root/two"),
       "S:XPath Query: /root/two: Error: query result 1 2 does not contain a single int"},
      {"fraction as int", get<int>("/root/frac"),
       "S:XPath Query: /root/frac: Error: query result 1.5 does not contain a single int"},
      // Selection failures.
      {"missing element", get<int>("/root/none"),
       "S:XPath Query: /root/none did not return unique node. nodes returned = 0" + nl},
      {"repeated element", get<std::string>("/root/rep"),
       "S:XPath Query: /root/rep did not return unique node. nodes returned = 3" + nl},
      {"element with child", get<std::string>("/root/group"),
       "S:XPath Query: /root/group returned non-simple node" + nl},
      {"attribute node", get<std::string>("/root/group/@n"),
       "S:XPath Query: /root/group/@n returned a non-element node" + nl},
      {"text node", get<std::string>("/root/s/text()"),
       "S:XPath Query: /root/s/text() returned a non-element node" + nl},
      {"not a node set", get<std::string>("string(/root/s)"),
       "S:XPath Query: string(/root/s) didn't return a node_set" + nl},
      {"malformed", get<int>("/root/["), "S:XPath Query /root/[ Failed! " + nl},
      {"relative on whole document", get<int>("i"),
       "S:XPath Query: i did not return unique node. nodes returned = 0" + nl},
      {"context on whole document", get<std::string>("."),
       "S:XPath Query: . did not return unique node. nodes returned = 0" + nl},
      // Attributes.
      {"int attribute", attr<int>("/root/group", "n"), "V:3"},
      {"double attribute", attr<double>("/root/group", "x"), "V:2.5"},
      {"bool attribute", attr<bool>("/root/group", "flag"), "V:true"},
      {"attribute with blanks", attr<int>("/root/group", "sp"), "V:4"},
      {"string attribute", attr<std::string>("/root/group", "w"), "V:abc"},
      {"missing attribute string", attr<std::string>("/root/group", "zz"), "V:"},
      {"missing attribute typed", attr<int>("/root/group", "zz"),
       "S:Failed to convert attribute string:  to type int for attribute zz on node identified "
       "by XPath: /root/group"},
      {"word attribute as int", attr<int>("/root/group", "w"),
       "S:Failed to convert attribute string: abc to type int for attribute w on node "
       "identified by XPath: /root/group"},
      {"fraction attribute as int", attr<int>("/root/group", "x"),
       "S:Attribute string: 2.5 for attribute x on node identified by XPath: /root/group "
       "doesn't contain a single int"},
      {"attribute of repeated node", attr<std::string>("/root/rep", "n"),
       "S:XPath Query: /root/rep does not identify a unique node"},
      {"attribute of no node", attr<std::string>("/root/none", "n"),
       "S:XPath Query: /root/none does not identify a unique node"},
      {"malformed attribute name", attr<std::string>("/root/group", "1x"),
       "S:Failed to find attribute: 1x on node selected by XPath Query: /root/group"},
      // Counts.
      {"count repeated", count("/root/rep"), "V:3"},
      {"count none", count("/root/none"), "V:0"},
      {"count relative on whole document", count("rep"), "V:0"},
      {"count malformed", count("/root/["), "S:XPath Query count(/root/[) Failed! " + nl},
  };
  // EXPECT_EQ does not stop the loop, so one wrong row still lets the later rows run and report.
  for (const QueryCase& c : cases) EXPECT_EQ(outcome([&] { return c.read(*reader); }), c.expected)
      << c.what;
}

// The target of a failed read keeps its old value, so callers may preset a default and still find
// it after the exception.
TEST(XPathReader, FailedConversionLeavesValue) {
  auto r = parse(kDoc);
  int v = 17;
  // The text 3x does begin with a valid 3. Finding 17 afterwards shows that the target is not
  // written before the check for leftover characters has passed.
  EXPECT_THROW(r->get("/root/trail", v), std::string);
  EXPECT_EQ(v, 17);
  // The element holds 1, which a numeric reading would turn into true; starting from false makes
  // such a reading visible.
  bool b = false;
  EXPECT_THROW(r->get("/root/one", b), std::string);
  EXPECT_FALSE(b);
}

TEST(XPathReader, ClosedAndFailedReaders) {
  // A default-constructed reader has no document. Queries and derivation on it throw, each with
  // its own message.
  BasicXPathReader closed;
  EXPECT_EQ(outcome([&] { return get<int>("/a")(closed); }),
            "S:Attempting to execute a query on an empty Reader");
  EXPECT_EQ(outcome([&] { return count("/a")(closed); }),
            "S:Attempting to execute a query on an empty Reader");
  BasicXPathReader derived_from_closed;
  EXPECT_EQ(outcome([&] {
              // The empty string only gives the lambda the return type outcome needs. If open did
              // not throw, the result would be "V:" and the comparison would fail.
              derived_from_closed.open(closed, "/a");
              return std::string();
            }),
            "S:Attempting to clone a closed Reader");
  // The general print calls on a closed reader write nothing and do not throw. printXPathNode has
  // to run a query first, so it throws like the other queries.
  std::ostringstream os;
  closed.print(os);
  closed.printChildren(os);
  closed.printRoot(os);
  closed.printDoc(os);
  closed.printQueryResult(os);
  EXPECT_EQ(os.str(), "");
  EXPECT_THROW(closed.printXPathNode(os, "/a"), std::string);
  // Closing twice and registering a namespace without a document must both pass without an
  // exception.
  closed.close();
  closed.registerNamespace("p", "urn:p");

  // A failed parse leaves the reader closed; a later open works.
  BasicXPathReader r;
  // The end tag of a arrives while b is still open, so the text is not well formed.
  std::istringstream bad("<a><b></a>");
  EXPECT_EQ(outcome([&] {
              r.open(bad);
              return std::string();
            }),
            "S:Could not parse document");
  EXPECT_FALSE(r.isOpen());
  EXPECT_EQ(outcome([&] { return get<int>("/a")(r); }),
            "S:Attempting to execute a query on an empty Reader");
  // The same object r is used again, which shows that the failed parse left nothing behind that
  // blocks a new open.
  std::istringstream good("<a>5</a>");
  r.open(good);
  EXPECT_EQ(outcome([&] { return get<int>("/a")(r); }), "V:5");

  // The explicit std::string selects the constructor that takes a file name. It throws on a path
  // that cannot be read, so no reader object comes into being.
  EXPECT_EQ(outcome([&] {
              BasicXPathReader f(std::string("/nonexistent/dir/file.xml"));
              return std::string();
            }),
            "S:Could not parse document");
}

TEST(XPathReader, DerivedReadersShareTheDocument) {
  auto parent = parse(kDoc);
  // The path given here sets the context node of the derived reader. Relative paths start at group
  // and "." is group itself, whereas an absolute path still starts at the top of the shared
  // document and finds all three rep elements.
  BasicXPathReader group(*parent, "/root/group");
  int sub = 0;
  group.get("sub", sub);
  EXPECT_EQ(sub, 5);
  int n = 0;
  group.getAttribute(".", "n", n);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(group.count("sub"), 1);
  EXPECT_EQ(group.count("/root/rep"), 3);

  // A reader derived on the root answers relative and absolute queries.
  BasicXPathReader root(*parent, "/root");
  int a = 0, b = 0;
  root.get("i", a);
  root.get("/root/i", b);
  EXPECT_EQ(a, 42);
  EXPECT_EQ(b, 42);

  // The derived reader outlives its parent; the grandchild outlives both.
  BasicXPathReader grand(group, "sub");
  // Closing and destroying the parent, then closing group, must not free the tree: grand and root
  // still point into it. The document has to live until the last reader using it lets go.
  parent->close();
  parent.reset();
  group.close();
  std::string s;
  grand.get(".", s);
  EXPECT_EQ(s, "5");
  // s still holds "5" from the read above, so this also shows that get replaces the old text and
  // does not append to it.
  root.get("d", s);
  EXPECT_EQ(s, "0.125");
}

TEST(XPathReader, DerivedOpenFailures) {
  auto parent = parse(kDoc);
  BasicXPathReader d;
  // Deriving needs exactly one node, and the error has the same wording as a get on a repeated
  // element. The reader d stays closed and is tried again below with a malformed path.
  EXPECT_EQ(outcome([&] {
              d.open(*parent, "/root/rep");
              return std::string();
            }),
            "S:XPath Query: /root/rep did not return unique node. nodes returned = 3\n");
  EXPECT_FALSE(d.isOpen());
  EXPECT_EQ(outcome([&] {
              d.open(*parent, "/root/[");
              return std::string();
            }),
            "S:XPath Query /root/[ Failed! \n");
  // The parent still answers; an attribute or a text node may be selected.
  EXPECT_EQ(outcome([&] { return get<int>("/root/neg")(*parent); }), "V:-7");
  // Selection by open is wider than by get: get refuses attribute and text nodes as non-element
  // nodes, yet a reader may be placed on them, and "." then counts as one node.
  BasicXPathReader at(*parent, "/root/group/@x");
  EXPECT_EQ(at.count("."), 1);
  BasicXPathReader tx(*parent, "/root/s/text()");
  EXPECT_EQ(tx.count("."), 1);
}

TEST(XPathReader, SetPrimitiveStringIsSeenBySharingReaders) {
  auto parent = parse(kDoc);
  // One reader is derived before the change and one after it. Both must see 0.5, since they look
  // at the same tree and hold no copy of their own.
  BasicXPathReader before(*parent, "/root");
  parent->setPrimitiveString("/root/d", "0.5");
  BasicXPathReader after(*parent, "/root");
  double x = 0, y = 0, z = 0;
  parent->get("/root/d", x);
  before.get("d", y);
  after.get("d", z);
  EXPECT_EQ(x, 0.5);
  EXPECT_EQ(y, 0.5);
  EXPECT_EQ(z, 0.5);

  // Markup characters and entity-like text come back as they were set.
  const std::string odd = " a<b & c>d &amp; \"q\" ";
  // Here the change goes the other way, from a derived reader with a relative path to the parent
  // with an absolute one. The five characters &amp; must come back as five characters and not be
  // decoded to a single &.
  before.setPrimitiveString("s", odd);
  std::string s;
  parent->get("/root/s", s);
  EXPECT_EQ(s, odd);

  // Replacing the text of group would concern its child element too, so it is refused with the
  // same error as reading it.
  EXPECT_EQ(outcome([&] {
              parent->setPrimitiveString("/root/group", "x");
              return std::string();
            }),
            "S:XPath Query: /root/group returned non-simple node\n");
}

TEST(XPathReader, NamespacesReachLaterDerivedReaders) {
  // The prefix is declared in the document, but XPath does not take prefixes from there; the
  // reader must be told of them through registerNamespace.
  auto r = parse(R"(<r xmlns:p="urn:p"><p:a>1</p:a><p:g><p:b>2</p:b></p:g></r>)");
  // early is derived before the registration and late after it. A derived reader starts with the
  // prefixes known to its source at that moment, so p:b resolves in late while p:a in early fails
  // as a query.
  BasicXPathReader early(*r, "/r");
  r->registerNamespace("p", "urn:p");
  int a = 0;
  r->get("/r/p:a", a);
  EXPECT_EQ(a, 1);
  BasicXPathReader late(*r, "/r/p:g");
  int b = 0;
  late.get("p:b", b);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(outcome([&] { return get<int>("p:a")(early); }), "S:XPath Query p:a Failed! \n");
}

// Text and attribute values written by the simple writer read back as the
// original text.
TEST(XPathReader, WrittenMarkupCharactersReadBack) {
  // The writer sends its output to whatever getOstream returns, so this override is enough to
  // collect the document in memory.
  struct StringWriter : XMLWriterAPI::XMLSimpleWriter {
    std::ostream& getOstream() override { return os; }
    std::ostringstream os;
  } w;
  // The sample holds both kinds of quote, outer blanks and a literal &amp;, whose ampersand has to
  // be escaped once more to survive the parse.
  const std::string text = " a<b && c>d \"q\" 'x' &amp; ";
  w.openTag("r", XMLWriterAPI::AttributeList{XMLWriterAPI::Attribute("k", text)});
  w.openTag("t");
  w.write(text);
  w.closeTag();
  w.closeTag();
  // Both tags must be closed before this point, or the text would not be well formed. The output
  // starts with a line break, which XML permits as long as no declaration follows it.
  auto r = parse(w.os.str());
  std::string t, k;
  r->get("/r/t", t);
  r->getAttribute("/r", "k", k);
  EXPECT_EQ(t, text);
  EXPECT_EQ(k, text);
}

TEST(XPathReader, Printing) {
  auto r = parse("<root><a>1</a><g n=\"3\"><sub>5</sub><t>x</t></g><only>text</only></root>");
  std::ostringstream whole;
  // A reader on the whole document has no context element, so print and printChildren write
  // nothing; printRoot and printDoc are the calls for that case.
  r->print(whole);
  r->printChildren(whole);
  EXPECT_EQ(whole.str(), "");

  std::ostringstream root;
  r->printRoot(root);
  EXPECT_EQ(root.str(),
            "<root>\n      <a>1</a>\n      <g n=\"3\">\n        <sub>5</sub>\n        <t>x</t>\n"
            "      </g>\n      <only>text</only>\n    </root>");

  // On a derived reader, printChildren writes each child element on a line of its own and leaves
  // out the enclosing tag. print writes the element with its attributes and ends with a line
  // break, which printRoot does not add.
  BasicXPathReader g(*r, "/root/g");
  std::ostringstream kids, self;
  g.printChildren(kids);
  g.print(self);
  EXPECT_EQ(kids.str(), "<sub>5</sub>\n<t>x</t>\n");
  EXPECT_EQ(self.str(), "<g n=\"3\">\n      <sub>5</sub>\n      <t>x</t>\n    </g>\n");

  // The only child here is a text node. printChildren passes over it and gives an empty result,
  // while print shows the text inside its element.
  BasicXPathReader only(*r, "/root/only");
  std::ostringstream none, elem;
  only.printChildren(none);
  only.print(elem);
  EXPECT_EQ(none.str(), "");
  EXPECT_EQ(elem.str(), "<only>text</only>\n");

  // printDoc indents by two blanks per level, unlike the deeper indent of printRoot, and ends with
  // an empty line.
  std::ostringstream doc;
  r->printDoc(doc);
  EXPECT_EQ(doc.str(),
            "<?xml version=\"1.0\"?>\n<root>\n  <a>1</a>\n  <g n=\"3\">\n    <sub>5</sub>\n"
            "    <t>x</t>\n  </g>\n  <only>text</only>\n</root>\n\n");

  std::ostringstream diag;
  // The result is kept in the reader, and printQueryResult shows that stored result, so the
  // evaluation has to come first. The root has the children a, g and only, hence 3.
  r->evaluateXPath("count(/root/*)");
  r->printQueryResult(diag);
  EXPECT_EQ(diag.str(), "======== QUERY RESULT IS A NUMBER =========\n===== Value is: 3\n");
}

}  // namespace
