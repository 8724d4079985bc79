// Data-parallel XML writers: layouts, primary-only text, array writers,
// file writers and the agreement of misuse failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "xml_test_util.h"
#include "zam_layout.h"
#include "zam_xmlio.h"

using namespace ZAM;

namespace {

// The text of a buffer as the primary node holds it; "" elsewhere.
std::string expectOnPrimary(const std::string& text) {
  // Other nodes must hold an empty buffer, so wrapping the expected text this way lets one
  // comparison run on every node.
  return Layout::primaryNode() ? text : std::string();
}

TEST(XMLBufferWriter, DocumentOnThePrimaryNodeOnly) {
  XMLBufferWriter b;
  push(b, "r");
  write(b, "a", 5);
  write(b, "t", true);
  // A char is written as its number, so 'A' gives 65; the 200 on the next line must not turn into
  // -56 where char is signed.
  write(b, "c", 'A');
  write(b, "h", static_cast<char>(200));
  write(b, "d", 0.1);
  // The float is written with its own precision, giving 0.1 rather than the longer digits of its
  // value as a double.
  write(b, "f", 0.1f);
  write(b, "s", "x<y");
  write(b, "u", 7UL);
  // Inserted text follows the last closed child directly, and the closing tag then stays on the
  // same line: </u>tail</r>.
  b << "tail";
  pop(b);
  const std::string body =
      "\n<r>\n  <a>5</a>\n  <t>true</t>\n  <c>65</c>\n  <h>200</h>\n  <d>0.1</d>\n"
      "  <f>0.1</f>\n  <s>x&lt;y</s>\n  <u>7</u>tail</r>";
  EXPECT_EQ(b.printCurrentContext(), expectOnPrimary(body));
  // Unlike printCurrentContext, str adds the XML declaration in front and a newline at the end.
  EXPECT_EQ(b.str(), expectOnPrimary("<?xml version=\"1.0\"?>\n\n" + body + "\n"));
}

TEST(XMLBufferWriter, SingleValueDocument) {
  XMLBufferWriter b;
  // With no tag open, a named value becomes the root element itself, so no push or pop is needed.
  write(b, "a", 1);
  EXPECT_EQ(b.str(), expectOnPrimary("<?xml version=\"1.0\"?>\n\n\n<a>1</a>\n"));
}

TEST(XMLBufferWriter, BufferInsertedUnderAName) {
  XMLBufferWriter inner;
  push(inner, "Param");
  write(inner, "x", 1);
  pop(inner);
  XMLBufferWriter outer;
  push(outer, "Top");
  // The inner text goes in without an XML declaration and keeps its own indentation, which is why
  // Param starts at column zero inside G. The unnamed insertion after it adds the same text with
  // no tag around it.
  write(outer, "G", inner);
  outer << inner;
  pop(outer);
  EXPECT_EQ(outer.printCurrentContext(),
            expectOnPrimary("\n<Top>\n  <G>\n<Param>\n  <x>1</x>\n</Param>\n\n  </G>"
                            "\n<Param>\n  <x>1</x>\n</Param>\n\n</Top>"));
}

TEST(XMLBufferWriter, MisuseRaisesTheSameTextOnEveryNode) {
  XMLBufferWriter b;
  push(b, "r");
  pop(b);
  // Taken once the root is closed, so the comparison at the end shows that none of the three
  // refused calls changed the text.
  const std::string before = b.printCurrentContext();
  EXPECT_EQ(xml_test::outcome([&] {
              write(b, "again", 1);
              return std::string();
            }),
            "S:Attempt to write second root tag -- this is not XML compliant: tagname = again\n");
  EXPECT_EQ(xml_test::outcome([&] {
              // With the root closed no tag is open, so bare text is refused with the message for
              // a root that was never opened.
              b << 3;
              return std::string();
            }),
            "S:Attempt to write before opening root tag\n");
  EXPECT_EQ(xml_test::outcome([&] {
              pop(b);
              return std::string();
            }),
            "S:Attempt to close non existent tag");
  EXPECT_EQ(b.printCurrentContext(), before);
}

// An array writer's text inside a buffer at depth 1.
template <typename F>
std::string arrayText(F&& body) {
  // An array writer local to body is destroyed when body returns, before top is popped, so
  // whatever its destructor closes still lands inside top.
  XMLBufferWriter b;
  push(b, "top");
  body(b);
  pop(b);
  return b.printCurrentContext();
}

TEST(XMLArrayWriter, EntriesAndNestedGroups) {
  std::string s = arrayText([](XMLWriter& b) {
    // The 2 is the number of entries the array must have, matched by the two passes of the loop.
    XMLArrayWriter arr(b, 2);
    // What a push means depends on the depth: the first names the array, one directly inside the
    // array opens an entry that is written as elem whatever name is given, and one inside an entry
    // opens an ordinary named group.
    push(arr, "List");
    for (int i = 0; i < 2; ++i) {
      push(arr, "ignored");
      write(arr, "v", i);
      push(arr, "sub");
      write(arr, "w", 10 + i);
      pop(arr);
      pop(arr);
    }
    pop(arr);
  });
  EXPECT_EQ(s, expectOnPrimary("\n<top>\n  <List>\n    <elem>\n      <v>0</v>\n      <sub>\n"
                               "        <w>10</w>\n      </sub>\n    </elem>\n    <elem>\n"
                               "      <v>1</v>\n      <sub>\n        <w>11</w>\n      </sub>\n"
                               "    </elem>\n  </List>\n</top>"));
}

TEST(XMLArrayWriter, UncheckedSizesAcceptAnyCount) {
  // Both 0 and -1 switch the entry count check off, so three entries are accepted.
  for (int size : {0, -1}) {
    std::string s = arrayText([size](XMLWriter& b) {
      XMLArrayWriter arr(b, size);
      push(arr, "A");
      for (int i = 0; i < 3; ++i) {
        // An entry can also be opened without a name; the tag is elem either way.
        push(arr);
        write(arr, "i", i);
        pop(arr);
      }
      pop(arr);
    });
    EXPECT_EQ(s, expectOnPrimary("\n<top>\n  <A>\n    <elem>\n      <i>0</i>\n    </elem>\n"
                                 "    <elem>\n      <i>1</i>\n    </elem>\n    <elem>\n"
                                 "      <i>2</i>\n    </elem>\n  </A>\n</top>"))
        << size;
  }
}

TEST(XMLArrayWriter, ArrayWithoutEntriesClosesCleanly) {
  const std::string expected = expectOnPrimary("\n<top>\n  <A>\n  </A>\n</top>");
  // Closed by the last pop.
  EXPECT_EQ(arrayText([](XMLWriter& b) {
              XMLArrayWriter arr(b, 0);
              push(arr, "A");
              pop(arr);
            }),
            expected);
  // Closed by the destructor.
  EXPECT_EQ(arrayText([](XMLWriter& b) {
              XMLArrayWriter arr(b);
              // The array is left open here, and the text must still equal that of the version
              // closed by hand.
              push(arr, "A");
            }),
            expected);
  // Destroyed between entries: the array is closed.
  EXPECT_EQ(arrayText([](XMLWriter& b) {
              XMLArrayWriter arr(b);
              push(arr, "A");
              push(arr);
              pop(arr);
            }),
            expectOnPrimary("\n<top>\n  <A>\n    <elem>\n    </elem>\n  </A>\n</top>"));
  // Never pushed: nothing written.
  EXPECT_EQ(arrayText([](XMLWriter& b) { XMLArrayWriter arr(b, 3); }),
            expectOnPrimary("\n<top>\n</top>"));
}

TEST(XMLArrayWriter, ExceptionPassesThroughAnOpenArray) {
  // Thrown with an entry and a group inside it open, and with too few
  // entries: the text reaches the catcher instead of a count check ending
  // the job.
  XMLBufferWriter b;
  push(b, "top");
  std::string caught;
  try {
    // Three entries are promised but one is begun, so a count check made while the exception
    // unwinds would find a mismatch.
    XMLArrayWriter arr(b, 3);
    push(arr, "A");
    push(arr);
    push(arr, "g");
    // Unwinding destroys arr with g, the entry and A all open, and its destructor has to let this
    // string through.
    throw std::string("thrown inside");
  } catch (const std::string& e) {
    caught = e;
  }
  EXPECT_EQ(caught, "thrown inside");
}

TEST(XMLArrayWriter, NamedValueIsNoEntryAndOneWriterWritesOneArray) {
  XMLBufferWriter b;
  push(b, "top");
  XMLArrayWriter arr(b, 1);
  push(arr, "A");
  push(arr);
  // If this value counted as an entry, the array would have two instead of the declared one.
  write(arr, "x", 1);
  pop(arr);
  pop(arr);
  EXPECT_EQ(xml_test::outcome([&] {
              // The finished array acts like a closed root: a second one on the same writer is
              // refused, and the final comparison shows that no trace of B reached the buffer.
              push(arr, "B");
              return std::string();
            }),
            "S:Attempt to write second root tag -- this is not XML compliant: tagname = B\n");
  pop(b);
  EXPECT_EQ(b.printCurrentContext(),
            expectOnPrimary("\n<top>\n  <A>\n    <elem>\n      <x>1</x>\n    </elem>\n  </A>\n"
                            "</top>"));
}

TEST(XMLFileWriter, OnlyThePrimaryNodeWritesAndTheFileReadsBack) {
  xml_test::SharedTempDir dir;
  ASSERT_FALSE(dir.path().empty());
  // Each node names a file of its own; only node 0's may appear.
  const std::string mine = dir.file("out_" + std::to_string(Layout::nodeNumber()) + ".xml");
  {
    XMLFileWriter f;
    // A default-constructed writer is closed until open is called; from then on is_open is true on
    // every node, although one node alone has a file.
    EXPECT_FALSE(f.is_open());
    f.open(mine);
    EXPECT_TRUE(f.is_open());
    push(f, "Doc");
    write(f, "n", 4);
    write(f, "s", " a&b ");
    pop(f);
    f.flush();
    EXPECT_FALSE(f.fail());
    f.close();
    EXPECT_FALSE(f.is_open());
  }
  // Each node checks its own name, so a file created by any node but the primary fails the test
  // there.
  EXPECT_EQ(std::filesystem::exists(mine), Layout::primaryNode());

  // All nodes name the same file here, which relies on the primary node being number 0.
  XMLReader r(dir.file("out_0.xml"));
  int n = 0;
  std::string s;
  read(r, "/Doc/n", n);
  read(r, "/Doc/s", s);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(s, " a&b ");
  if (Layout::primaryNode()) {
    // The raw text is compared on the primary node alone, since the other nodes' names have no
    // file behind them. It ends right after </Doc>, without the final newline that a buffer's str
    // adds.
    std::ifstream in(mine);
    std::stringstream all;
    all << in.rdbuf();
    EXPECT_EQ(all.str(),
              "<?xml version=\"1.0\"?>\n\n\n<Doc>\n  <n>4</n>\n  <s> a&amp;b </s>\n</Doc>");
  }
}

TEST(XMLFileWriter, DestructorClosesWithoutCommunication) {
  xml_test::SharedTempDir dir;
  const std::string name = dir.file("d.xml");
  {
    // The inner scope makes the destructor run before the reader below opens the same name.
    XMLFileWriter f(name, false);
    write(f, "v", 2.5);
    // Left open: the destructor closes it on the primary node alone.
  }
  XMLReader r(name);
  double v = 0;
  read(r, "/v", v);
  EXPECT_EQ(v, 2.5);
}

}  // namespace
