// Text file streams: default formats of the writer, values read on the
// primary node reaching every node, and failed extractions.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "same_bits.h"
#include "xml_test_util.h"
#include "zam_internal.h"
#include "zam_layout.h"
#include "zam_test_util.h"
#include "zam_textio.h"

using namespace ZAM;

namespace {

using zam_test::makeFile;

// The file's text, read by the primary node and given to every node.
std::string fileText(const std::string& path) { return zam_test::fileBytes(path); }

// The cases all write to one file without separators, so a stray blank, or a format that one value
// leaves behind for the next, breaks the comparison with the joined texts.
TEST(TextWriter, WritesEveryValueInTheDefaultFormat) {
  xml_test::SharedTempDir dir;
  const std::string path = dir.file("out.txt");
  // The member put is a plain function pointer, so the lambdas in the table cannot capture
  // anything; text is exactly what that case adds to the file.
  struct Case {
    void (*put)(TextWriter&);
    const char* text;
  };
  // Floating-point values follow the stream default of six significant digits: 1234567.0 becomes
  // 1.23457e+06. Neighbouring values run together, so -7 followed by 4000000000 reads
  // -74000000000.
  const Case cases[] = {
      {[](TextWriter& w) { w << 0.1234567891; }, "0.123457"},
      {[](TextWriter& w) { w << 1e-7; }, "1e-07"},
      {[](TextWriter& w) { w << 1234567.0; }, "1.23457e+06"},
      {[](TextWriter& w) { w << 0.1f; }, "0.1"},
      {[](TextWriter& w) { w << true << false; }, "10"},
      {[](TextWriter& w) { w << 5 << 6; }, "56"},
      {[](TextWriter& w) { w << -7L << 4000000000UL; }, "-74000000000"},
      {[](TextWriter& w) { w << static_cast<short>(-3) << static_cast<unsigned short>(65535); },
       "-365535"},
      {[](TextWriter& w) { w << 3000000000u; }, "3000000000"},
      {[](TextWriter& w) { w.write('c'); }, "c"},
      {[](TextWriter& w) { w << std::string("str ") << "text\n"; }, "str text\n"},
      {[](TextWriter& w) { w.write(2.5); w.write(std::string("|")); }, "2.5|"},
  };
  std::string expected;
  {
    TextWriter w(path);
    EXPECT_TRUE(w.is_open());
    for (const Case& c : cases) {
      c.put(w);
      expected += c.text;
    }
    w.flush();
    // The state is asked for after the flush, so an error that appears only when buffered text is
    // handed on is included.
    EXPECT_FALSE(w.fail());
    w.close();
    EXPECT_FALSE(w.is_open());
  }
  // The comparison comes after the writer's scope has ended, when the file is closed and its text
  // complete.
  EXPECT_EQ(fileText(path), expected);
}

TEST(TextReader, EveryNodeGetsThePrimaryNodesValues) {
  xml_test::SharedTempDir dir;
  const std::string path = dir.file("in.txt");
  // 5000000000 needs all 8 bytes of a long: a narrower broadcast breaks it.
  makeFile(path, "42 5000000000\n -2.5e-3 x\tword1 word2 1 0 65535 4000000000 -7 3.25 9 ");
  // Blanks, a newline and a tab separate the values, and extraction skips them all alike, even
  // before the single character x.
  TextReader r(path);
  int i = 0;
  long l = 0;
  double d = 0;
  char c = 0;
  std::string w1, w2;
  // Both start as the opposite of what the file holds, so a variable that is never assigned fails
  // its check.
  bool t = false, f = true;
  unsigned short us = 0;
  unsigned long ul = 0;
  short sh = 0;
  float fl = 0;
  unsigned u = 0;
  r >> i >> l >> d >> c >> w1;
  // The read() calls are mixed with the operators on purpose: both forms must continue from the
  // same position in the file.
  r.read(w2);
  r >> t >> f >> us >> ul >> sh >> fl;
  r.read(u);
  EXPECT_FALSE(r.fail());
  EXPECT_EQ(i, 42);
  EXPECT_EQ(l, 5000000000L);
  EXPECT_EQ(d, -2.5e-3);
  EXPECT_EQ(c, 'x');
  EXPECT_EQ(w1, "word1");
  EXPECT_EQ(w2, "word2");
  EXPECT_TRUE(t);
  EXPECT_FALSE(f);
  EXPECT_EQ(us, 65535);
  EXPECT_EQ(ul, 4000000000UL);
  EXPECT_EQ(sh, -7);
  EXPECT_EQ(fl, 3.25f);
  EXPECT_EQ(u, 9u);
  // Nothing left: a failed read, seen on every node.
  std::string none = "old";
  // Only a blank is left after the 9. A plain std::istream would leave the string untouched here,
  // so the empty result on each node is a rule of the reader itself.
  r >> none;
  EXPECT_EQ(none, "");
  EXPECT_TRUE(r.fail());
}

TEST(TextReader, BoolFromWordTrueFailsOnEveryNode) {
  xml_test::SharedTempDir dir;
  const std::string path = dir.file("bool.txt");
  makeFile(path, "true");
  TextReader r;
  // A reader built without a path has no file until open() is called.
  EXPECT_FALSE(r.is_open());
  r.open(path);
  EXPECT_TRUE(r.is_open());
  bool b = true;
  r >> b;
  EXPECT_TRUE(r.fail());
  // Only agreement between the nodes is required after the failure; the value itself is left open.
  EXPECT_TRUE(veltra_test::sameOnEveryNode(b));
  r.close();
  EXPECT_FALSE(r.is_open());
}

}  // namespace
