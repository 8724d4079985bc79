// Layout, number formats, escaping and misuse of the simple XML writer.
#include <gtest/gtest.h>

#include <sstream>

#include "xml_simplewriter.h"

using XMLWriterAPI::Attribute;
using XMLWriterAPI::AttributeList;

namespace {

// Collects the output in memory so that tests can compare it byte for byte. The stream is also
// reachable through getOstream, which the tests use to inspect its precision and flags.
class StringWriter : public XMLWriterAPI::XMLSimpleWriter {
 public:
  std::ostream& getOstream() override { return os; }
  std::string str() const { return os.str(); }
  std::ostringstream os;
};

TEST(SimpleWriter, WorkedExampleByteForByte) {
  StringWriter w;
  // The prologue is a separate call and must come before the first tag. An opening tag begins with
  // its own line break, so two of the three breaks before the root come from the prologue.
  w.writePrologue(w.getOstream());
  w.openTag("root");
  w.openTag("a");
  w.write(3);
  w.closeTag();
  w.emptyTag("b", AttributeList{Attribute("n", 2)});
  w.openTag("c");
  w.openTag("d");
  w.write(0.1);
  w.closeTag();
  w.closeTag();
  w.closeTag();
  EXPECT_EQ(w.str(),
            "<?xml version=\"1.0\"?>\n\n\n<root>\n  <a>3</a>\n  <b  n=\"2\"/>\n  <c>\n"
            "    <d>0.1</d>\n  </c>\n</root>");
}

// Each value written alone into <v>; the text between the tags.
template <typename T>
std::string valueText(const T& v) {
  // Strips the fixed frame around a value. For "\n<v>3</v>" the size is 9; taking off 4 characters
  // in front and 4 behind leaves the single character 3. The two checks make sure the frame is
  // really there before it is cut away.
  StringWriter w;
  w.openTag("v");
  w.write(v);
  w.closeTag();
  std::string s = w.str();
  const std::string open = "\n<v>";
  EXPECT_EQ(s.compare(0, open.size(), open), 0) << s;
  EXPECT_EQ(s.substr(s.size() - 4), "</v>") << s;
  return s.substr(open.size(), s.size() - open.size() - 4);
}

TEST(SimpleWriter, ValueFormats) {
  // Doubles are written with 15 significant digits and floats with 7, so 0.1f gives 0.1 and not
  // its longer binary expansion.
  EXPECT_EQ(valueText(1.0 / 3), "0.333333333333333");
  EXPECT_EQ(valueText(1.0), "1");
  EXPECT_EQ(valueText(100000.0), "100000");
  EXPECT_EQ(valueText(1e20), "1e+20");
  // The general format changes to an exponent once the decimal exponent reaches the precision:
  // 1e15 has exponent 15 and changes, while 123456789012345 has exponent 14 and stays plain. At
  // the small end it changes below 1e-4.
  EXPECT_EQ(valueText(1e15), "1e+15");
  EXPECT_EQ(valueText(123456789012345.0), "123456789012345");
  EXPECT_EQ(valueText(0.0001), "0.0001");
  EXPECT_EQ(valueText(0.00001), "1e-05");
  EXPECT_EQ(valueText(0.1f), "0.1");
  EXPECT_EQ(valueText(1.0f / 3), "0.3333333");
  EXPECT_EQ(valueText(true), "true");
  EXPECT_EQ(valueText(false), "false");
  EXPECT_EQ(valueText(-42), "-42");
  EXPECT_EQ(valueText(4294967295u), "4294967295");
  EXPECT_EQ(valueText(static_cast<short>(-3)), "-3");
  EXPECT_EQ(valueText(static_cast<unsigned short>(65535)), "65535");
  EXPECT_EQ(valueText(-9000000000L), "-9000000000");
  EXPECT_EQ(valueText(18446744073709551615UL), "18446744073709551615");
  EXPECT_EQ(valueText(std::string("  a b ")), "  a b ");
  EXPECT_EQ(valueText("lit"), "lit");
}

TEST(SimpleWriter, PrecisionRestoredAndBoolalphaKept) {
  StringWriter w;
  w.openTag("v");
  w.write(1.0 / 3);
  // 6 is the default precision of a stream. Finding it right after a double was written shows that
  // the 15 digits hold for that one value only, whereas boolalpha stays set.
  EXPECT_EQ(w.getOstream().precision(), 6);
  w.write(true);
  w.closeTag();
  EXPECT_TRUE(w.getOstream().flags() & std::ios_base::boolalpha);
}

TEST(SimpleWriter, AttributeFormats) {
  EXPECT_EQ(Attribute("x", 2.5).getValue(), "2.5");
  // Attribute values use the default 6 digits for double and float alike, fewer than the element
  // text gets for the same number.
  EXPECT_EQ(Attribute("x", 1.0 / 3).getValue(), "0.333333");
  EXPECT_EQ(Attribute("x", 1.0f / 3).getValue(), "0.333333");
  EXPECT_EQ(Attribute("x", true).getValue(), "true");
  EXPECT_EQ(Attribute("x", -7L).getValue(), "-7");
  EXPECT_EQ(Attribute("x", static_cast<unsigned short>(9)).getValue(), "9");
  EXPECT_EQ(Attribute("x", "text").getValue(), "text");
  // A prefix is joined to the name with a colon, and an empty prefix leaves no colon behind.
  EXPECT_EQ(Attribute("p", "x", "text").getName(), "p:x");
  EXPECT_EQ(Attribute("", "x", 3).getName(), "x");
  EXPECT_EQ(Attribute("p", "x", 3).getValue(), "3");
  // An attribute counts as empty if either its name or its value is empty.
  EXPECT_TRUE(Attribute("x", "").isEmpty());
  EXPECT_TRUE(Attribute("", std::string("v")).isEmpty());
  EXPECT_TRUE(Attribute().isEmpty());
}

TEST(SimpleWriter, EmptyAttributesAreSkipped) {
  StringWriter w;
  // Both attributes of r are empty, so the tag comes out as a bare <r> with no stray blanks. In e
  // the skipped z leaves no gap between k and m.
  w.openTag("r", AttributeList{Attribute("a", ""), Attribute("", std::string("v"))});
  w.emptyTag("e", AttributeList{Attribute("k", "v"), Attribute("z", ""), Attribute("m", 1)});
  w.closeTag();
  EXPECT_EQ(w.str(), "\n<r>\n  <e  k=\"v\"  m=\"1\"/>\n</r>");
}

TEST(SimpleWriter, PlacementOfValuesAndClosingTags) {
  StringWriter w;
  w.openTag("r");
  w.openTag("a");
  w.write(12);
  // Two values in a row are joined without a separator, giving 1234.
  w.write(34);
  w.closeTag();
  w.openTag("m");
  // A closing tag stays on the line of a value written just before it. After a child element, or
  // directly after its own opening tag, it goes on a new line, as </m> and </n> do here.
  w.write("t");
  w.openTag("n");
  w.closeTag();
  w.closeTag();
  w.emptyTag("e");
  w.closeTag();
  EXPECT_EQ(w.str(), "\n<r>\n  <a>1234</a>\n  <m>t\n    <n>\n    </n>\n  </m>\n  <e/>\n</r>");
}

TEST(SimpleWriter, PrefixedNames) {
  StringWriter w;
  w.openTag("p", "r");
  w.openTag("q", "a", AttributeList{Attribute("q", "k", 1)});
  w.write(1);
  w.closeTag();
  w.emptyTag("q", "e", AttributeList());
  w.closeTag();
  EXPECT_EQ(w.str(), "\n<p:r>\n  <q:a  q:k=\"1\">1</q:a>\n  <q:e/>\n</p:r>");
  try {
    // The root is already closed, so a further tag is refused. The message names the tag without
    // its prefix: again, not p:again.
    w.openTag("p", "again");
    FAIL();
  } catch (const std::string& e) {
    EXPECT_EQ(e, "Attempt to write second root tag -- this is not XML compliant: tagname = again\n");
  }
}

TEST(SimpleWriter, EscapesTextAndAttributesButNotInsertedXML) {
  StringWriter w;
  // Attribute text also has its double quotes escaped, because they would end the value; element
  // text keeps them. Single quotes stay as they are in the attribute.
  w.openTag("r", AttributeList{Attribute("a", "x\"<&>'y")});
  w.write("a<b & c>d \"q\"");
  // writeXML inserts its argument unchanged, so the caller answers for its being well formed. The
  // closing tag then goes on a new line, as after a child element.
  w.writeXML("<raw>&amp;</raw>");
  w.closeTag();
  EXPECT_EQ(w.str(),
            "\n<r  a=\"x&quot;&lt;&amp;&gt;'y\">a&lt;b &amp; c&gt;d \"q\"<raw>&amp;</raw>\n</r>");
}

TEST(SimpleWriter, MisuseIsRefusedWithoutOutput) {
  // The lambdas capture nothing, so they convert to plain function pointers and take the writer as
  // their argument.
  struct Case {
    const char* what;
    void (*call)(StringWriter&);
    const char* message;
  };
  const Case cases[] = {
      {"value before root", [](StringWriter& w) { w.write(1); },
       "Attempt to write before opening root tag\n"},
      {"close before root", [](StringWriter& w) { w.closeTag(); },
       "Attempt to close non existent tag"},
  };
  for (const Case& c : cases) {
    // Each case needs a writer that has not opened a root, hence a new one per round.
    StringWriter fresh;
    try {
      c.call(fresh);
      ADD_FAILURE() << c.what;
    } catch (const std::string& e) {
      EXPECT_EQ(e, c.message) << c.what;
    }
    // The check for misuse has to come before the first character is written, so a refused call
    // leaves no partial tag.
    EXPECT_EQ(fresh.str(), "") << c.what;
  }

  // Finished document: every further tag, value and close is refused.
  StringWriter w;
  w.openTag("r");
  w.closeTag();
  const std::string done = w.str();
  const Case after[] = {
      {"second root", [](StringWriter& x) { x.openTag("s"); },
       "Attempt to write second root tag -- this is not XML compliant: tagname = s\n"},
      {"second empty root", [](StringWriter& x) { x.emptyTag("s"); },
       "Attempt to write second root tag -- this is not XML compliant: tagname = s\n"},
      {"value after root", [](StringWriter& x) { x.write(std::string("v")); },
       "Attempt to write before opening root tag\n"},
      {"close after root", [](StringWriter& x) { x.closeTag(); },
       "Attempt to close non existent tag"},
  };
  // The same finished writer serves all cases, so a refused call must not reopen the document for
  // the next one.
  for (const Case& c : after) {
    try {
      c.call(w);
      ADD_FAILURE() << c.what;
    } catch (const std::string& e) {
      EXPECT_EQ(e, c.message) << c.what;
    }
    EXPECT_EQ(w.str(), done) << c.what;
  }
  // Raw XML is still accepted after the root is closed, which allows a trailing comment, and a
  // line break is added after it.
  w.writeXML("<!-- tail -->");
  EXPECT_EQ(w.str(), done + "<!-- tail -->\n");
}

TEST(SimpleWriter, EmptyFirstTagFinishesDocument) {
  StringWriter w;
  // As the first tag, an empty tag is the whole root element, so the document is finished without
  // any closeTag.
  w.emptyTag("only");
  EXPECT_THROW(w.openTag("more"), std::string);
  EXPECT_EQ(w.str(), "\n<only/>");
}

}  // namespace
