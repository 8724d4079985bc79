// Arrays of numbers (one element of blank-separated values) and arrays of
// records (one "elem" child per entry) in XML: round trips, error texts,
// and agreement of every node.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "same_bits.h"
#include "xml_test_util.h"
#include "zam_layout.h"
#include "zam_xmlio.h"

using namespace ZAM;
using xml_test::outcome;
using veltra_test::sameOnEveryNode;

namespace {

// A reader on `<A>body</A>`, parsed on the primary node.
std::unique_ptr<XMLReader> readerOn(const std::string& body) {
  // The document text exists on the primary node only; the others parse an empty stream. Values
  // and error texts seen there must therefore come from the primary node, which is what the
  // agreement checks rely on.
  std::istringstream s(Layout::primaryNode() ? "<A>" + body + "</A>" : "");
  return std::make_unique<XMLReader>(s);
}

// Seventeen digits are enough to tell any two different doubles apart, so comparing the strings
// compares the values. Bools print as 1 and 0, and an empty array gives "{}".
template <typename T>
std::string show(const multi1d<T>& a) {
  std::ostringstream os;
  os.precision(17);
  os << "{";
  for (int i = 0; i < a.size(); ++i) os << (i ? "," : "") << a[i];
  os << "}";
  return os.str();
}

// Reads the array <v> of `text` as T; the value or the failure's text.
template <typename T>
std::string readArray(const std::string& text) {
  auto r = readerOn("<v>" + text + "</v>");
  // The target starts as two sevens, a value and size that no table row produces, so a read that
  // fails halfway can be told from one that left the array alone.
  multi1d<T> a(2);
  a[0] = T(7);
  a[1] = T(7);
  // outcome() marks its result: "V:" stands before a returned value and "S:" before the text of a
  // failure, as the expected strings in the table show.
  std::string got = outcome([&] {
    read(*r, "/A/v", a);
    return show(a);
  });
  // The mark is added to failures only, when the size is still 2 and the first entry still
  // compares equal to T(7). For bool, T(7) is true.
  if (got[0] == 'S' && a.size() == 2 && a[0] == T(7)) got += " kept";
  return got;
}

// Every readArray call runs while the table is being initialised, in the order of its rows, so all
// nodes go through the same reads in the same sequence before anything is compared. An empty or
// blank text is a valid array of size 0, not an error.
TEST(PrimitiveArrays, ReadTable) {
  const std::string err = "S:Error in reading array /A/v\n";
  struct Case {
    const char* what;
    std::string got;
    std::string expected;
  } const cases[] = {
      {"empty", readArray<int>(""), "V:{}"},
      {"blank only", readArray<int>(" \t\n "), "V:{}"},
      {"mixed white space", readArray<int>(" 1\t2\n 3 "), "V:{1,2,3}"},
      {"negative", readArray<long>("-5 6"), "V:{-5,6}"},
      {"letter in the middle", readArray<int>("1 2 x"), err + " kept"},
      {"letter after digits", readArray<int>("1 2 3x"), err + " kept"},
      {"fraction for int", readArray<int>("1.5"), err + " kept"},
      {"lone minus at the end", readArray<int>("1 2 -"), err + " kept"},
      {"last int overflows", readArray<int>("1 2 99999999999"), err + " kept"},
      {"last short overflows", readArray<short>("1 40000"), err + " kept"},
      {"bool digits", readArray<bool>("1 0 1"), "V:{1,0,1}"},
      {"bool words", readArray<bool>("true false"), err + " kept"},
      {"bool 2 first", readArray<bool>("2 1"), err + " kept"},
      {"bool 2 last", readArray<bool>("1 2"), err + " kept"},
      {"double exponent", readArray<double>("1e3 -2.5"), "V:{1000,-2.5}"},
      {"float", readArray<float>("0.5 4"), "V:{0.5,4}"},
      {"unsigned", readArray<unsigned int>("4 4 4 8"), "V:{4,4,4,8}"},
      {"unsigned short", readArray<unsigned short>("65535"), "V:{65535}"},
      {"unsigned long", readArray<unsigned long>("18446744073709551615"),
       "V:{18446744073709551615}"},
  };
  for (const auto& c : cases) {
    // A failed expectation does not leave the loop, so the remaining rows are still checked and
    // each failure carries its row's name.
    EXPECT_EQ(c.got, c.expected) << c.what;
    EXPECT_TRUE(sameOnEveryNode(c.got)) << c.what;
  }
  // A missing element fails in the string read with its own text.
  auto r = readerOn("");
  multi1d<int> a;
  EXPECT_EQ(outcome([&] {
              read(*r, "/A/none", a);
              return std::string();
            }),
            "S:XPath Query: /A/none did not return unique node. nodes returned = 0\n");
}

// The element text that write() produces for `a`.
template <typename T>
std::string written(const multi1d<T>& a) {
  // The element is written without an enclosing tag, so "v" is the root. The text still begins
  // with a line break, which the expected strings include.
  XMLBufferWriter b;
  write(b, "v", a);
  return b.printCurrentContext();
}

// Callers name T explicitly because it selects the overload of write() under test: {-1} would
// otherwise be deduced as int, and a list mixing 0.1 and 3 would not deduce at all.
template <typename T>
multi1d<T> arrayOf(std::initializer_list<T> v) {
  multi1d<T> a(static_cast<int>(v.size()));
  int i = 0;
  for (const T& x : v) a[i++] = x;
  return a;
}

TEST(PrimitiveArrays, WriteFormats) {
  // The writer's buffer holds text on the primary node only, so elsewhere an empty string is the
  // correct result and the format checks would fail.
  if (!Layout::primaryNode()) {
    EXPECT_EQ(written(arrayOf<int>({1, 2})), "");
    return;
  }
  // Doubles are written with 15 significant digits and floats with 7, without trailing zeros: 1.0
  // / 3 becomes 0.333333333333333 and 3 stays "3".
  EXPECT_EQ(written(arrayOf<double>({0.1, 1e-20, 3, 1.0 / 3})),
            "\n<v>0.1 1e-20 3 0.333333333333333</v>");
  EXPECT_EQ(written(arrayOf<float>({0.1f, 1.0f / 3})), "\n<v>0.1 0.3333333</v>");
  EXPECT_EQ(written(arrayOf<int>({4, 4, 4, 8})), "\n<v>4 4 4 8</v>");
  EXPECT_EQ(written(arrayOf<bool>({true, false})), "\n<v>1 0</v>");
  EXPECT_EQ(written(arrayOf<short>({-1})), "\n<v>-1</v>");
  EXPECT_EQ(written(arrayOf<unsigned long>({18446744073709551615UL})),
            "\n<v>18446744073709551615</v>");
  EXPECT_EQ(written(multi1d<double>()), "\n<v></v>");
}

// Writes `a` into a buffer, reads it back on every node.
template <typename T>
multi1d<T> roundTrip(const multi1d<T>& a) {
  // push and pop wrap the array in a root, which gives the path /R/v. The buffer has text on the
  // primary node only, yet every node returns the array it read.
  XMLBufferWriter b;
  push(b, "R");
  write(b, "v", a);
  pop(b);
  XMLReader r(b);
  multi1d<T> back;
  read(r, "/R/v", back);
  return back;
}

TEST(PrimitiveArrays, RoundTrips) {
  EXPECT_EQ(show(roundTrip(arrayOf<bool>({true, false, true}))), "{1,0,1}");
  // -9000000000 does not fit into 32 bits, so this row fails if the value passes through an int
  // anywhere on the way.
  EXPECT_EQ(show(roundTrip(arrayOf<long>({-9000000000L, 3}))), "{-9000000000,3}");
  EXPECT_EQ(show(roundTrip(multi1d<int>())), "{}");
  // 0.1 and 123456.789012345 have at most 15 significant digits and return exactly; 1.0 / 3 needs
  // more, so it returns as the nearest double to its 15-digit text.
  multi1d<double> d = roundTrip(arrayOf<double>({1.0 / 3, 0.1, 123456.789012345}));
  ASSERT_EQ(d.size(), 3);
  EXPECT_EQ(d[0], 0.333333333333333);  // 15 significant digits survive
  EXPECT_EQ(d[1], 0.1);
  EXPECT_EQ(d[2], 123456.789012345);
  multi1d<float> f = roundTrip(arrayOf<float>({1.0f / 3, 2.5f}));
  ASSERT_EQ(f.size(), 2);
  EXPECT_EQ(f[0], 0.3333333f);  // 7 significant digits, the rest is lost
  EXPECT_EQ(f[1], 2.5f);
}

// ---------------------------------------------------------------- records

struct Rec {
  // The defaults show which members a read never reached: an entry that still prints as (-1,unset)
  // was created but not filled.
  int a = -1;
  std::string b = "unset";
};

// Reading a multi1d<Rec> comes back to this overload for each entry, found through the namespace
// of Rec. The members are read relative to `top`, so their error texts name "a" and not the full
// path. A failure in a leaves b unread.
void read(XMLReader& xml, const std::string& path, Rec& r) {
  XMLReader top(xml, path);
  read(top, "a", r.a);
  read(top, "b", r.b);
}

void write(XMLWriter& xml, const std::string& name, const Rec& r) {
  push(xml, name);
  write(xml, "a", r.a);
  write(xml, "b", r.b);
  pop(xml);
}

// A record holding a list of its own.
struct Outer {
  std::string id;
  multi1d<Rec> recs;
};

void read(XMLReader& xml, const std::string& path, Outer& o) {
  XMLReader top(xml, path);
  read(top, "id", o.id);
  // This goes through the array read again, one level deeper, so a failure inside recs is wrapped
  // once for the inner list and once more for the outer one.
  read(top, "recs", o.recs);
}

void write(XMLWriter& xml, const std::string& name, const Outer& o) {
  push(xml, name);
  write(xml, "id", o.id);
  write(xml, "recs", o.recs);
  pop(xml);
}

// Being a non-template, this overload is preferred to the template above for lists of Rec, which
// have no stream output of their own. An empty list gives an empty string.
std::string show(const multi1d<Rec>& a) {
  std::ostringstream os;
  for (int i = 0; i < a.size(); ++i) os << "(" << a[i].a << "," << a[i].b << ")";
  return os.str();
}

TEST(RecordArrays, WriteAndReadBack) {
  multi1d<Outer> v(2);
  v[0].id = "first";
  v[0].recs.resize(2);
  v[0].recs[0].a = 1;
  // The ampersand must be escaped on writing and restored on reading, the empty b below must
  // return as an empty string, and v[1].recs is left empty to cover a list without entries.
  v[0].recs[0].b = "x & y";
  v[0].recs[1].a = 2;
  v[0].recs[1].b = "";
  v[1].id = "second";

  XMLBufferWriter b;
  push(b, "Top");
  write(b, "List", v);
  pop(b);
  if (Layout::primaryNode()) {
    // Each level indents by two blanks. An empty record list puts its closing tag on a line of its
    // own, unlike an empty number array, which stays on one line.
    EXPECT_EQ(b.printCurrentContext(),
              "\n<Top>\n  <List>\n    <elem>\n      <id>first</id>\n      <recs>\n"
              "        <elem>\n          <a>1</a>\n          <b>x &amp; y</b>\n        </elem>\n"
              "        <elem>\n          <a>2</a>\n          <b></b>\n        </elem>\n"
              "      </recs>\n    </elem>\n    <elem>\n      <id>second</id>\n"
              "      <recs>\n      </recs>\n    </elem>\n  </List>\n</Top>");
  }

  XMLReader r(b);
  // The array starts with the wrong size, so the read has to set it to 2.
  multi1d<Outer> back(5);
  read(r, "/Top/List", back);
  ASSERT_EQ(back.size(), 2);
  EXPECT_EQ(back[0].id, "first");
  EXPECT_EQ(show(back[0].recs), "(1,x & y)(2,)");
  EXPECT_EQ(back[1].id, "second");
  EXPECT_EQ(back[1].recs.size(), 0);
  EXPECT_TRUE(sameOnEveryNode(show(back[0].recs)));
}

TEST(RecordArrays, EntrySelection) {
  auto r = readerOn(
      "<L>text<other><a>9</a><b>no</b></other></L>"
      "<M><elem><a>1</a><b>p</b></elem><x/><elem><a>2</a><b>q</b><elem/></elem></M>");
  // One array serves both reads: it shrinks from 3 to 0 for L, then grows to 2 for M. Counting
  // descendants instead of children would find three elem in M.
  multi1d<Rec> a(3);
  read(*r, "/A/L", a);
  EXPECT_EQ(a.size(), 0);  // only text and another child: no entries
  read(*r, "/A/M", a);
  EXPECT_EQ(show(a), "(1,p)(2,q)");  // the other child and the nested elem ignored
}

TEST(RecordArrays, StringsAndIntegerArrays) {
  auto r = readerOn(
      "<ids><elem>a</elem><elem> b </elem></ids>"
      "<mask><elem>0 0 0</elem><elem>1 0 1</elem><elem/></mask>");
  multi1d<std::string> ids;
  read(*r, "/A/ids", ids);
  ASSERT_EQ(ids.size(), 2);
  EXPECT_EQ(ids[0], "a");
  // Strings keep their surrounding blanks, whereas blanks in a number array only separate values.
  EXPECT_EQ(ids[1], " b ");
  // The outer level uses elem children and each inner array the blank-separated form. An empty
  // <elem/> is therefore an inner array of size 0, and it is written back as <elem></elem>.
  multi1d<multi1d<int>> mask;
  read(*r, "/A/mask", mask);
  ASSERT_EQ(mask.size(), 3);
  EXPECT_EQ(show(mask[0]), "{0,0,0}");
  EXPECT_EQ(show(mask[1]), "{1,0,1}");
  EXPECT_EQ(show(mask[2]), "{}");

  XMLBufferWriter b;
  write(b, "mask", mask);
  if (Layout::primaryNode()) {
    EXPECT_EQ(b.printCurrentContext(),
              "\n<mask>\n  <elem>0 0 0</elem>\n  <elem>1 0 1</elem>\n  <elem></elem>\n</mask>");
  }
}

TEST(RecordArrays, ErrorTexts) {
  auto r = readerOn(
      "<R><elem><a>1</a><b>p</b></elem><elem><a>2</a><b>q</b></elem>"
      "<elem><a>x</a><b>r</b></elem></R>"
      "<N><elem><id>o</id><recs><elem><a>1</a><b>s</b></elem><elem><b>t</b></elem></recs>"
      "</elem></N>"
      "<I><elem>1 2</elem><elem>3 y</elem></I>"
      "<OK><elem><a>3</a><b>z</b></elem></OK>");

  // A failure in the third entry: entries before it read, the size new.
  multi1d<Rec> a(7);
  // The text counts array elements from 0 but XPath positions from 1, so the third entry is
  // "element 2" and "elem[3]".
  EXPECT_EQ(outcome([&] {
              read(*r, "/A/R", a);
              return std::string();
            }),
            "S:Failed to match element 2 of array with query elem[3]\n"
            "Query returned error: XPath Query: a: Error: Failed to convert query result "
            "string: x to int");
  ASSERT_EQ(a.size(), 3);
  EXPECT_EQ(show(a), "(1,p)(2,q)(-1,unset)");

  // Nested lists name every level, the innermost last.
  multi1d<Outer> n;
  // The outer entry 0 is elem[1]; in its recs the entry 1, elem[2], has no <a>, so the innermost
  // text reports 0 nodes.
  std::string nested = outcome([&] {
    read(*r, "/A/N", n);
    return std::string();
  });
  EXPECT_EQ(nested,
            "S:Failed to match element 0 of array with query elem[1]\n"
            "Query returned error: Failed to match element 1 of array with query elem[2]\n"
            "Query returned error: XPath Query: a did not return unique node. nodes returned "
            "= 0\n");
  EXPECT_TRUE(sameOnEveryNode(nested));

  multi1d<multi1d<int>> ia;
  EXPECT_EQ(outcome([&] {
              read(*r, "/A/I", ia);
              return std::string();
            }),
            "S:Failed to match element 1 of array with query elem[2]\n"
            "Query returned error: Error in reading array elem[2]\n");

  // A missing array element: the derived reader's failure, `a` untouched.
  multi1d<Rec> keep(1);
  keep[0].a = 5;
  EXPECT_EQ(outcome([&] {
              read(*r, "/A/none", keep);
              return std::string();
            }),
            "S:XPath Query: /A/none did not return unique node. nodes returned = 0\n");
  EXPECT_EQ(show(keep), "(5,unset)");

  // The nodes are still in step after all of that.
  multi1d<Rec> ok;
  read(*r, "/A/OK", ok);
  EXPECT_EQ(show(ok), "(3,z)");
}

}  // namespace
