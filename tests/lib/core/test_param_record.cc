// Declared parameter records: one declaration gives the reader and the
// writer, so what a record writes reads back to the same record, absent
// optional members take their defaults, versions gate members, checks
// accept what they should, entries read from other places or in one mode
// only, and guards see the failures they are declared to see. Run on 1
// and 4 processes: every node reads the same values. The refusals end the
// job; param_record_probe drives them.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

#include "core/param_record.h"
#include "same_bits.h"
#include "util/gauge/subset_sites.h"
#include "xml_test_util.h"
#include "zam_layout.h"
#include "zam_test_util.h"
#include "zam_xmlio.h"

using namespace Veltra;
using xml_test::openText;

namespace {

// Serves both as a single nested member of Outer and as the element type of its list. The declared
// default "none" differs from the empty string a new Inner holds, so a test can tell which of the
// two filled label.
struct Inner {
  int mu = 0;
  std::string label;
  // The layout is a function-local static: it is built on the first call, and later calls return
  // the same object. In the chain, a check belongs to the member declared just before it, so
  // direction() limits mu and not label.
  static const RecordLayout<Inner>& layout() {
    static const RecordLayout<Inner> l = RecordLayout<Inner>("Inner")
                                             .member("mu", &Inner::mu)
                                             .check(checks::direction())
                                             .optional("label", &Inner::label, "none");
    return l;
  }
};
// AfterVersion, Whole and the local Unique below do without this macro; they are only passed to
// readRecord. Inner is also written with write and nested in Outer.
VELTRA_RECORD_IO(Inner)

struct Outer {
  // The initialisers matter to the tests. An optional member declared without a default of its
  // own, such as iters, keeps the value set here when its element is absent. The -1 of extra
  // occurs in no input, so finding it afterwards shows that the element was not read.
  ZAM::Real width = ZAM::Real(0.0);
  int iters = 7;
  int extra = -1;  // read from version 2 on
  bool flag = false;
  ZAM::multi1d<int> site;
  Inner inner;
  ZAM::multi1d<Inner> list;
  GroupXML_t action;
  // Versions 1 and 2 are accepted, 2 is the one written, and a text without a version counts as 1.
  // The constant Kind is written but not needed for reading: the texts below leave it out and
  // still read. Calls such as since, check and writeIf qualify the member named just before them,
  // so moving a line in this chain changes which member it governs.
  static const RecordLayout<Outer>& layout() {
    static const RecordLayout<Outer> l =
        RecordLayout<Outer>("Outer")
            .version(Versions{{1, 2}, 2}.whenAbsent(1))
            .constant("Kind", std::string("OUTER"))
            .member("width", &Outer::width)
            .check(checks::finite<ZAM::Real>())
            .optional("iters", &Outer::iters)
            .check(checks::atLeast(1))
            .member("extra", &Outer::extra)
            .since(2)
            .optional("flag", &Outer::flag)
            .writeIf([](const Outer& o) { return o.flag; })
            .member("site", &Outer::site)
            .check(checks::size(4))
            .member("Inner", &Outer::inner)
            .member("list", &Outer::list)
            .group("Action", &Outer::action, "ActType");
    return l;
  }
};
VELTRA_RECORD_IO(Outer)

Outer readOuter(const std::string& text) {
  // The reader lives only for this call, and the record is returned by value. A std::string thrown
  // by the reader passes through to the test.
  ZAM::XMLReader xml;
  openText(xml, text);
  return readRecord<Outer>(xml, "/Outer");
}

// Leaves out Kind, iters and the label of the first list entry on purpose, so that one text covers
// both present and absent members. The label with &amp; checks that escapes are undone on reading
// and put back on writing.
const char* kVersion2 =
    "<Outer><version>2</version><width>0.25</width><extra>5</extra><flag>true</flag>"
    "<site>1 2 3 4</site><Inner><mu>3</mu><label>x &amp; y</label></Inner>"
    "<list><elem><mu>1</mu></elem><elem><mu>2</mu><label>b</label></elem></list>"
    "<Action><ActType>WILSON</ActType><Kappa>0.1</Kappa></Action></Outer>";

TEST(ParamRecord, ReadsEveryKindOfMember) {
  const Outer o = readOuter(kVersion2);
  EXPECT_EQ(toDouble(o.width), 0.25);
  EXPECT_EQ(o.iters, 7);  // absent: the constructor's value
  EXPECT_EQ(o.extra, 5);
  EXPECT_TRUE(o.flag);
  // ASSERT rather than EXPECT, because the next line indexes entry 3 and must not run on a shorter
  // array. The list below is guarded in the same way.
  ASSERT_EQ(o.site.size(), 4);
  EXPECT_EQ(o.site[3], 4);
  EXPECT_EQ(o.inner.mu, 3);
  EXPECT_EQ(o.inner.label, "x & y");
  ASSERT_EQ(o.list.size(), 2);
  EXPECT_EQ(o.list[0].label, "none");  // absent: the declared default
  EXPECT_EQ(o.list[1].label, "b");
  EXPECT_EQ(o.action.id, "WILSON");
  // Packs three members into one number, 5 * 100 + 2 * 10 + 3 = 523, so a single comparison across
  // the nodes covers all of them.
  EXPECT_TRUE(veltra_test::sameOnEveryNode(o.extra * 100 + o.list[1].mu * 10 + o.inner.mu));
}

TEST(ParamRecord, AnAbsentVersionMeansTheOldFormWithoutLaterMembers) {
  // The text does carry an extra of 5, which makes the test meaningful: with no version element it
  // counts as version 1, and since(2) then skips the member. The empty list element reads as an
  // array of size 0 and not as a failure.
  const Outer o = readOuter(
      "<Outer><width>1</width><extra>5</extra><site>0 0 0 0</site><Inner><mu>0</mu></Inner>"
      "<list></list><Action><ActType>A</ActType></Action></Outer>");
  EXPECT_EQ(o.extra, -1);  // version 1 has no extra: the element is not read
  EXPECT_EQ(o.list.size(), 0);
}

TEST(ParamRecord, WritesInDeclarationOrderAndReadsBackTheSame) {
  const Outer o = readOuter(kVersion2);
  ZAM::XMLBufferWriter out;
  write(out, "Outer", o);
  const std::string text = out.printCurrentContext();
  // Only the primary node compares the text. The expected prefix holds lines that kVersion2 never
  // had: the constant Kind, and iters with its value 7. It stops after Inner, which leaves the
  // layout of list and Action to the second write below.
  if (ZAM::Layout::primaryNode()) {
    const std::string expected =
        "\n<Outer>\n  <version>2</version>\n  <Kind>OUTER</Kind>\n  <width>0.25</width>\n"
        "  <iters>7</iters>\n  <extra>5</extra>\n  <flag>true</flag>\n  <site>1 2 3 4</site>\n"
        "  <Inner>\n    <mu>3</mu>\n    <label>x &amp; y</label>\n  </Inner>\n";
    EXPECT_EQ(text.substr(0, expected.size()), expected);
  }
  // Reading the writer's own output back closes the circle: a name or form that differed between
  // the two directions would fail here or change a value.
  ZAM::XMLReader back(out);
  const Outer again = readRecord<Outer>(back, "/Outer");
  EXPECT_EQ(again.extra, o.extra);
  EXPECT_EQ(again.inner.label, o.inner.label);
  EXPECT_EQ(again.list.size(), 2);
  EXPECT_EQ(again.list[1].label, "b");
  EXPECT_EQ(again.action.id, "WILSON");

  // A second write of what was read back gives the same text.
  ZAM::XMLBufferWriter out2;
  write(out2, "Outer", again);
  // The whole text is compared this time, so list and Action are covered as well.
  EXPECT_EQ(out2.printCurrentContext(), text);
}

// optionalUnique reads one element and takes none or several for absent.
TEST(ParamRecord, AnOptionalUniqueElementIsReadOnlyWhenAlone) {
  // The declared default 9 differs from the initialiser -1, so a result of 9 proves that the
  // default was assigned and the member not merely left alone.
  struct Unique {
    int n = -1;
    static const RecordLayout<Unique>& layout() {
      static const RecordLayout<Unique> l =
          RecordLayout<Unique>("Unique").optionalUnique("n", &Unique::n, 9);
      return l;
    }
  };
  struct Case {
    std::string text;
    int n;
  };
  // Two n elements give 9, neither the first value 4 nor the last value 5: a repeated element
  // counts as absent and is not an error.
  for (const Case& c : {Case{"<R><n>4</n></R>", 4}, Case{"<R/>", 9},
                        Case{"<R><n>4</n><n>5</n></R>", 9}}) {
    ZAM::XMLReader xml;
    openText(xml, c.text);
    EXPECT_EQ(readRecord<Unique>(xml, "/R").n, c.n) << c.text;
  }
}

TEST(ParamRecord, TheNameDotWritesTheEntriesIntoTheOpenGroup) {
  Inner in;
  in.mu = 2;
  in.label = "a";
  ZAM::XMLBufferWriter out;
  // With the name "." the record opens no element of its own, so the caller must have a group open
  // first and close it afterwards. Here mu and label become direct children of Host, which is why
  // the record reads back from /Host.
  ZAM::push(out, "Host");
  write(out, ".", in);
  ZAM::pop(out);
  ZAM::XMLReader back(out);
  const Inner again = readRecord<Inner>(back, "/Host");
  EXPECT_EQ(again.mu, 2);
  EXPECT_EQ(again.label, "a");
  EXPECT_EQ(back.count("/Host/Inner"), 0);
}

TEST(ParamRecord, WriteIfLeavesAMemberOut) {
  Outer o = readOuter(kVersion2);
  // The text was read with flag true. Changing only this member lets the writeIf predicate alone
  // decide that the element is left out.
  o.flag = false;
  ZAM::XMLBufferWriter out;
  write(out, "Outer", o);
  const std::string text = out.printCurrentContext();
  if (ZAM::Layout::primaryNode()) {
    EXPECT_EQ(text.find("<flag>"), std::string::npos);
  }
}

TEST(ParamRecord, AMissingRequiredMemberIsTheReadersText) {
  // Starts empty, so if nothing is thrown the search below finds no "extra" and the test fails.
  std::string text;
  try {
    // Members are read in declaration order. Width is present and iters is optional, so extra is
    // the first required element missing, and the text names it rather than site. With version 1
    // extra would have been skipped.
    readOuter("<Outer><version>2</version><width>1</width></Outer>");
  } catch (const std::string& e) {
    text = e;
  }
  EXPECT_NE(text.find("extra"), std::string::npos) << text;
}

// The entries a header keeps in other places: a copy inside one of its
// groups, a member read only in one mode, a text written in another form,
// a refusal that is the reader's own text.
std::string upper(const std::string& s) {
  std::string u = s;
  // toupper is defined only for values of unsigned char and EOF, so a char that may be negative is
  // converted first.
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

// The order of the members matters: the readIf of depth looks at h.on, so on has to be declared,
// and therefore read, before it.
struct Header {
  bool on = false;
  int depth = -1;
  std::string label;
  int count = 1;
  // Here inside("Group") says where depth is looked up when reading, while writing puts it at the
  // record's own level. Likewise writtenAs changes only the written text of label. Count uses
  // textCheck, whose refusal is thrown to the caller as a std::string.
  static const RecordLayout<Header>& layout() {
    static const RecordLayout<Header> l =
        RecordLayout<Header>("Header")
            .member("on", &Header::on)
            .member("depth", &Header::depth)
            .inside("Group")
            .readIf([](const Header& h) { return h.on; })
            .member("label", &Header::label)
            .writtenAs<std::string>(upper)
            .member("count", &Header::count)
            .textCheck(checks::atLeast(1));
    return l;
  }
};
VELTRA_RECORD_IO(Header)

Header readHeader(const std::string& text) {
  ZAM::XMLReader xml;
  openText(xml, text);
  return readRecord<Header>(xml, "/Header");
}

TEST(ParamRecordPlaces, ReadInsideAGroupOnlyWhenAskedAndWrittenInItsOwnForm) {
  // There is neither a Group nor a depth in this text, so the read succeeds only because on is
  // false and the lookup is skipped.
  const Header off = readHeader("<Header><on>false</on><label>a</label><count>2</count></Header>");
  EXPECT_EQ(off.depth, -1);  // not read: no Group is needed
  // Two depths with different values show which one is taken: the 4 inside Group, not the 9 beside
  // it.
  const Header on = readHeader(
      "<Header><on>true</on><Group><depth>4</depth></Group><depth>9</depth><label>ab</label>"
      "<count>2</count></Header>");
  EXPECT_EQ(on.depth, 4);
  EXPECT_EQ(on.label, "ab");

  // The record still holds "ab" as it was read; upper is applied on the way out, so the text says
  // AB.
  ZAM::XMLBufferWriter out;
  write(out, "Header", on);
  if (ZAM::Layout::primaryNode()) {
    // depth at the record's own level, the label in its written form.
    EXPECT_EQ(out.printCurrentContext(),
              "\n<Header>\n  <on>true</on>\n  <depth>4</depth>\n  <label>AB</label>\n"
              "  <count>2</count>\n</Header>");
  }
}

TEST(ParamRecordPlaces, ATextCheckThrowsTheRefusalToTheCaller) {
  std::string text;
  try {
    // A count of 0 reads without trouble as an integer and fails only the limit of atLeast(1).
    readHeader("<Header><on>false</on><label>a</label><count>0</count></Header>");
  } catch (const std::string& e) {
    text = e;
  }
  EXPECT_EQ(text, "Header: Invalid value for count. Should be at least 1  but is 0");
}

TEST(ParamRecordPlaces, TheNameDotWritesIntoTheOpenGroup) {
  const Header h = readHeader("<Header><on>false</on><label>a</label><count>3</count></Header>");
  ZAM::XMLBufferWriter out;
  ZAM::push(out, "Outer");
  write(out, ".", h);
  ZAM::pop(out);
  ZAM::XMLReader back(out);
  // The four children are on, depth, label and count. Depth was not read, but it has no writeIf,
  // so it is written with its initial -1.
  EXPECT_EQ(back.count("/Outer/*"), 4);
  // Reading from /Outer works without a Group because on was written as false.
  EXPECT_EQ(readRecord<Header>(back, "/Outer").count, 3);
}

// Guards: what reaches each. The guard here notes the text instead of
// ending the job (endOnText, which ends it, runs in param_record_probe).
std::string noted;
// The guard is handed the read as a callable and must run it itself. It catches a std::string,
// stores it in noted and returns normally, so the caller of readRecord sees no failure. An
// exception of another type would pass through.
ReadGuard noting() {
  return [](const std::function<void()>& read) {
    try {
      read();
    } catch (const std::string& e) {
      noted = e;
    }
  };
}

// The guard is declared after the version and before the member, so it covers the read of a.
// Finding the record's path and reading its version happen outside it.
struct AfterVersion {
  int a = 0;
  static const RecordLayout<AfterVersion>& layout() {
    static const RecordLayout<AfterVersion> l = RecordLayout<AfterVersion>("AfterVersion")
                                                    .version(Versions{{1}, 1})
                                                    .guard(noting())
                                                    .member("a", &AfterVersion::a);
    return l;
  }
};

// With guardWhole the lookup of the path is covered as well, so a missing record ends up in noted
// instead of reaching the caller.
struct Whole {
  int a = 0;
  static const RecordLayout<Whole>& layout() {
    static const RecordLayout<Whole> l =
        RecordLayout<Whole>("Whole").guardWhole(noting()).member("a", &Whole::a);
    return l;
  }
};

TEST(ParamRecordGuards, AGuardSeesWhatIsReadAfterItAndGuardWholeTheLookupToo) {
  struct Case {
    std::function<void(ZAM::XMLReader&)> read;
    bool passes;       // the text reaches the caller
    const char* what;  // part of the text
  };
  // The text opened below has a version but no a. Reading /R therefore fails at the member, and
  // reading /R/Missing fails earlier, at the lookup. Only AfterVersion on the missing path lets
  // the text reach the caller.
  const Case cases[] = {
      {[](ZAM::XMLReader& x) { readRecord<AfterVersion>(x, "/R"); }, false, "a"},
      {[](ZAM::XMLReader& x) { readRecord<AfterVersion>(x, "/R/Missing"); }, true, "Missing"},
      {[](ZAM::XMLReader& x) { readRecord<Whole>(x, "/R"); }, false, "a"},
      {[](ZAM::XMLReader& x) { readRecord<Whole>(x, "/R/Missing"); }, false, "Missing"},
  };
  for (const Case& c : cases) {
    ZAM::XMLReader xml;
    openText(xml, "<R><version>1</version></R>");
    // noted is shared by all the cases and keeps the last text, so it is cleared before each read.
    noted.clear();
    std::string passed;
    try {
      c.read(xml);
    } catch (const std::string& e) {
      passed = e;
    }
    const std::string& text = c.passes ? passed : noted;
    EXPECT_NE(text.find(c.what), std::string::npos) << text;
    // The text must take exactly one of the two routes, so the other string has to stay empty.
    EXPECT_EQ((c.passes ? noted : passed), "");
  }
  // The version is read before the guard: its failure passes.
  ZAM::XMLReader xml;
  // Here a is present and the version is missing. AfterVersion sets no whenAbsent, so the version
  // is the only thing that can fail.
  openText(xml, "<R><a>1</a></R>");
  noted.clear();
  EXPECT_THROW(readRecord<AfterVersion>(xml, "/R"), std::string);
  EXPECT_EQ(noted, "");
}

// An entry two records share, made by one function: the element "label"
// from version 2 on, the old element "name" before; written as "label".
template <class R>
RecordStep<R> labelEntry(std::string R::*m) {
  // The member pointer is captured by value because the lambdas are kept in a static layout and
  // outlive this call. The step takes the version when reading but not when writing: the writer
  // puts out "label" whatever form was read.
  return RecordStep<R>{[m](ZAM::XMLReader& xml, R& r, int version) {
                         ZAM::read(xml, version >= 2 ? "label" : "name", r.*m);
                       },
                       [m](ZAM::XMLWriter& xml, const R& r) { ZAM::write(xml, "label", r.*m); }};
}

// The layout accepts versions 1 and 2 and writes 2, which agrees with the shared step writing the
// new element name. The version comes first in the chain, since the step chooses its element by
// it.
struct Labelled {
  std::string text;
  int n = 0;
  static const RecordLayout<Labelled>& layout() {
    static const RecordLayout<Labelled> l = RecordLayout<Labelled>("Labelled")
                                                .version(Versions{{1, 2}, 2})
                                                .step(labelEntry(&Labelled::text))
                                                .member("n", &Labelled::n);
    return l;
  }
};
VELTRA_RECORD_IO(Labelled)

struct AlsoLabelled {
  // The member is called tag, but its element is still "label": the name comes from the shared
  // step and not from the record.
  std::string tag;
  static const RecordLayout<AlsoLabelled>& layout() {
    static const RecordLayout<AlsoLabelled> l = RecordLayout<AlsoLabelled>("AlsoLabelled")
                                                    .version(Versions{{1, 2}, 2})
                                                    .step(labelEntry(&AlsoLabelled::tag));
    return l;
  }
};
VELTRA_RECORD_IO(AlsoLabelled)

TEST(ParamRecord, ASharedStepServesSeveralRecords) {
  ZAM::XMLReader old_form, new_form;
  // One text per form: version 1 must be read through "name" and version 2 through "label". Since
  // the two records share labelEntry, each branch is exercised by a different one.
  openText(old_form, "<L><version>1</version><name>a</name><n>3</n></L>");
  openText(new_form, "<L><version>2</version><label>b</label></L>");
  const Labelled a = readRecord<Labelled>(old_form, "/L");
  const AlsoLabelled b = readRecord<AlsoLabelled>(new_form, "/L");
  EXPECT_EQ(a.text, "a");
  EXPECT_EQ(a.n, 3);
  EXPECT_EQ(b.tag, "b");
  ZAM::XMLBufferWriter out;
  write(out, "L", a);
  if (ZAM::Layout::primaryNode()) {
    // Read as version 1, written as version 2: the old element name comes back as "label", so
    // writing a record also brings its form up to date.
    EXPECT_EQ(out.printCurrentContext(),
              "\n<L>\n  <version>2</version>\n  <label>a</label>\n  <n>3</n>\n</L>");
  }
}

// Builds a two-entry array in one expression, so that it can stand inside the table of cases.
ZAM::multi1d<int> pairOf(int a, int b) {
  ZAM::multi1d<int> v(2);
  v[0] = a;
  v[1] = b;
  return v;
}

TEST(ParamRecordChecks, AcceptAndRefuseWithTheOneMessageForm) {
  struct Case {
    std::string refusal;
    std::string expected;
  };
  // A check is called with the record name, the member name and the value, and returns an empty
  // string to accept or the full message to refuse. Limits are inclusive: inRange(2, 5) takes 5,
  // atMost(24) takes 24, and -8.0 has magnitude 8. The limit of magnitudeAtMost is a callable, and
  // each() adds the index of the refused entry, as in v[1]. The product 1e300 * 1e300 overflows to
  // infinity.
  const Case cases[] = {
      {checks::direction()("R", "mu", 3), ""},
      {checks::direction()("R", "mu", 4), "R: Invalid value for mu. Should be between 0 and 3  but is 4"},
      {checks::direction()("R", "mu", -1), "R: Invalid value for mu. Should be between 0 and 3  but is -1"},
      {checks::atLeast(1)("R", "n", 0), "R: Invalid value for n. Should be at least 1  but is 0"},
      {checks::inRange(2, 5)("R", "n", 5), ""},
      {checks::atMost(24)("R", "m", 24), ""},
      {checks::atMost(24)("R", "m", 25), "R: Invalid value for m. Should be at most 24  but is 25"},
      {checks::magnitudeAtMost<double>([] { return 8.0; })("R", "w", -8.0), ""},
      {checks::magnitudeAtMost<double>([] { return 8.0; })("R", "w", 1e300), "R: Invalid value for w. Should be a finite number of magnitude at most 8  but is 1e+300"},
      {checks::each(checks::atMost(2))("R", "v", pairOf(1, 2)), ""},
      {checks::each(checks::atMost(2))("R", "v", pairOf(1, 3)), "R: Invalid value for v[1]. Should be at most 2  but is 3"},
      {checks::size(4)("R", "b", ZAM::multi1d<int>(3)), "R: Invalid size for b. Should be 4  but is 3"},
      {checks::size<ZAM::Real>(3)("R", "theta", ZAM::multi1d<ZAM::Real>(3)), ""},
      {checks::size<ZAM::Real>(3)("R", "theta", ZAM::multi1d<ZAM::Real>(2)), "R: Invalid size for theta. Should be 3  but is 2"},
      {checks::sizeAtLeast<ZAM::Real>(3)("R", "theta", ZAM::multi1d<ZAM::Real>(5)), ""},
      {checks::sizeAtLeast(3)("R", "b", ZAM::multi1d<int>(2)), "R: Invalid size for b. Should be at least 3  but is 2"},
      {checks::finite<double>()("R", "w", 1e300), ""},
      {checks::finite<double>()("R", "w", 1e300 * 1e300), "R: Invalid value for w. Should be a finite number  but is inf"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.refusal, c.expected);
  // 0.0 / 0.0 is NaN and stays NaN when multiplied. Only a non-empty refusal is asked for, because
  // the printed form of a NaN, including its sign, depends on the platform.
  EXPECT_NE(checks::finite<double>()("R", "w", 0.0 / 0.0 * 0.0), "");
  EXPECT_NE(checks::magnitudeAtMost<double>([] { return 8.0; })("R", "w", 0.0 / 0.0 * 0.0), "");
  // A value that passes: require returns (its refusals end the job; see the probe).
  checks::require(checks::direction(), "R", "mu", 3);
}

// The innermost reading context names what is read, before the line end
// of a text; leaving a scope gives the outer one back, and outside every
// scope a text is as it was.
TEST(ParamRecordContext, TheInnermostScopeNamesWhatIsRead) {
  EXPECT_EQ(withReadingContext("Input version 6 unsupported."), "Input version 6 unsupported.");
  {
    // The contexts act by scope, so the braces are part of the test: the inner name applies until
    // its block ends, and the outer one is then in force again.
    const ReadingContext outer("measurement HADRON_SPECTRUM");
    {
      const ReadingContext inner("measurement WILSLP");
      // The name goes in front of the final newline, so the text still ends its line.
      EXPECT_EQ(withReadingContext("Caught: no node\n"), "Caught: no node (measurement WILSLP)\n");
    }
    EXPECT_EQ(withReadingContext("Input version 6 unsupported."),
              "Input version 6 unsupported. (measurement HADRON_SPECTRUM)");
  }
  EXPECT_EQ(withReadingContext("x\n"), "x\n");
}

TEST(ParamRecordChecks, ASiteLiesInsideTheLattice) {
  // The layout has to exist before its extents are read. The expected texts are built from L and
  // not from the numbers asked for here.
  zam_test::ensureLayout({4, 4, 6, 8});
  const ZAM::multi1d<int>& L = ZAM::Layout::lattSize();
  ZAM::multi1d<int> inside(4), outside(4);
  for (int mu = 0; mu < 4; ++mu) {
    // The last site in each direction, extent - 1, is the largest coordinate accepted.
    inside[mu] = L[mu] - 1;
    outside[mu] = 0;
  }
  // One past the end in direction 2 only, the others being 0, so the message must name entry [2].
  // With an extent of 6 it would read "between 0 and 5  but is 6".
  outside[2] = L[2];
  EXPECT_EQ(checks::site()("R", "t_srce", inside), "");
  EXPECT_EQ(checks::site()("R", "t_srce", outside),
            "R: Invalid value for t_srce[2]. Should be between 0 and " + std::to_string(L[2] - 1) +
                "  but is " + std::to_string(L[2]));
}

// The checks of stopping tests and of ids: a tolerance is a finite number
// at least 0 (NaN, both infinities and negative values refused), a minimum
// count at most the maximum the record gives beside it (named in the
// message), an object id not empty.
TEST(ParamRecordChecks, TolerancesBoundsAndIds) {
  struct Case {
    std::string refusal;
    std::string expected;
  };
  const double inf = 1e300 * 1e300;
  // Zero is a valid tolerance, while even -1e-12 is refused. notAbove sets no lower limit, so -5
  // passes, and objectId looks only for emptiness, so a single blank passes.
  const Case cases[] = {
      {checks::tolerance<double>()("R", "RsdA", 0.0), ""},
      {checks::tolerance<double>()("R", "RsdA", 1e-300), ""},
      {checks::tolerance<ZAM::Real>()("R", "RsdR", ZAM::Real(1e-8)), ""},
      {checks::tolerance<double>()("R", "RsdA", -1.0), "R: Invalid value for RsdA. Should be a finite number at least 0  but is -1"},
      {checks::tolerance<ZAM::Real>()("R", "GammaFactor", ZAM::Real(-1e-12)), "R: Invalid value for GammaFactor. Should be a finite number at least 0  but is -1e-12"},
      {checks::tolerance<double>()("R", "RsdA", inf), "R: Invalid value for RsdA. Should be a finite number at least 0  but is inf"},
      {checks::tolerance<double>()("R", "RsdA", -inf), "R: Invalid value for RsdA. Should be a finite number at least 0  but is -inf"},
      {checks::notAbove("MaxCG", 100)("R", "Nmin", 100), ""},
      {checks::notAbove("MaxCG", 100)("R", "Nmin", -5), ""},
      {checks::notAbove("MaxCG", 100)("R", "Nmin", 101), "R: Invalid value for Nmin. Should be at most MaxCG = 100  but is 101"},
      {checks::objectId()("R", "prop_id", "p"), ""},
      {checks::objectId()("R", "prop_id", " "), ""},
      {checks::objectId()("R", "prop_id", ""), "R: Invalid value for prop_id. Should be a non-empty object id  but is \"\""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.refusal, c.expected);
  // Infinity times zero is NaN, which a plain "less than 0" test would let through, since
  // comparisons with NaN are false.
  const double nan = inf * 0.0;
  EXPECT_NE(checks::tolerance<double>()("R", "RsdA", nan), "");
  EXPECT_NE(checks::tolerance<ZAM::Real>()("R", "RsdA", ZAM::Real(nan)), "");
}

// An nrow beside the run's lattice must be its extents in order: another
// count of entries is a size refusal, other extents (a permutation, zeros)
// a value refusal naming both.
TEST(ParamRecordChecks, AnNrowIsTheLatticeExtents) {
  zam_test::ensureLayout({4, 4, 6, 8});
  const ZAM::multi1d<int>& L = ZAM::Layout::lattSize();
  // Joins the entries with single blanks, the form the refusal message uses, so the expected texts
  // follow whatever lattice is in use.
  const auto text = [](const ZAM::multi1d<int>& a) {
    std::string t;
    for (int mu = 0; mu < a.size(); ++mu) t += (mu ? " " : "") + std::to_string(a[mu]);
    return t;
  };
  ZAM::multi1d<int> same(4), swapped(4), zeros(4), longer(5);
  for (int mu = 0; mu < 4; ++mu) {
    same[mu] = swapped[mu] = longer[mu] = L[mu];
    zeros[mu] = 0;
  }
  // The first four entries are the right extents, so only the count of five can cause the refusal.
  longer[4] = 1;
  // Exchanges the last two extents, for example 4 4 6 8 into 4 4 8 6: the same set of numbers and
  // the same volume, but the wrong order.
  swapped[2] = L[3];
  swapped[3] = L[2];
  EXPECT_EQ(checks::lattice()("R", "nrow", same), "");
  EXPECT_EQ(checks::lattice()("R", "nrow", ZAM::multi1d<int>(0)),
            "R: Invalid size for nrow. Should be 4  but is 0");
  EXPECT_EQ(checks::lattice()("R", "nrow", ZAM::multi1d<int>(3)),
            "R: Invalid size for nrow. Should be 4  but is 3");
  EXPECT_EQ(checks::lattice()("R", "nrow", longer),
            "R: Invalid size for nrow. Should be 4  but is 5");
  EXPECT_EQ(checks::lattice()("R", "nrow", zeros),
            "R: Invalid value for nrow. Should be the lattice extents " + text(L) + "  but is 0 0 0 0");
  // If the two extents are equal, the exchange changes nothing and there is no refusal to expect.
  if (L[2] != L[3]) {
    EXPECT_EQ(checks::lattice()("R", "nrow", swapped),
              "R: Invalid value for nrow. Should be the lattice extents " + text(L) + "  but is " +
                  text(swapped));
  }
}

}  // namespace
