// Record info XML: the exact texts written for file, record, checksum and
// ILDG format infos, decoding them back (also with white space between
// elements), the lines printed for missing, repeated or over-long fields,
// and the comparisons a reader applies.
#include <gtest/gtest.h>

#include <string>

#include "vorn_info.h"
#include "vorn_util.h"

namespace {

// The encoded texts compared below start with this declaration, and most hand-written inputs carry
// it too. Decoding also works without it, as the file info test with white space shows.
const std::string kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Owns one VORN_String from construction to destruction. Use it in place or by reference: a copy
// would hold the same pointer and destroy it a second time.
struct Text {
  VORN_String* s = VORN_string_create();
  explicit Text(const std::string& t = "") {
    // An empty argument leaves the string exactly as VORN_string_create made it. The encode tests
    // start from that state, and so does the decode of an empty text.
    if (!t.empty()) VORN_string_set(s, t.c_str());
  }
  ~Text() { VORN_string_destroy(s); }
  // Reads up to the first NUL, so whatever lies behind the text in a longer buffer stays out of
  // the comparisons. A null buffer reads as an empty string.
  std::string str() const { return s->string ? std::string(s->string) : std::string(); }
};

// Runs f and returns what it printed: the layer's lines go to the error
// stream, none to stdout.
template <typename F>
std::string printed(F f) {
  // gtest allows one capture per stream at a time, so calls of printed must not be nested. Since
  // the return value is the text, callers get the result of the tested call through a variable
  // captured by reference.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  f();
  // Fetching the text also ends the stdout capture, so this line is needed even where nothing is
  // expected there.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  return testing::internal::GetCapturedStderr();
}

// The last extent differs from the others so that a shifted or reversed order shows up. A call
// with 3 dimensions uses only the first three.
const int kDims[4] = {4, 4, 4, 8};

TEST(VornFileInfo, TextAndDecodeBack) {
  VORN_FileInfo* info = VORN_create_file_info(4, kDims, 0);
  ASSERT_NE(info, nullptr);
  Text t;
  VORN_encode_file_info(t.s, info);
  // The length after encoding is that of the whole buffer, not of the much shorter XML text. That
  // is why the text is compared through str(), which stops at the NUL.
  EXPECT_EQ(VORN_string_length(t.s), 1024u);
  // A blank follows each dimension, the last one included, so the closing tag comes after "8 ".
  // Removing that blank would change the bytes written to files.
  EXPECT_EQ(t.str(), kDecl +
                         "<trelvoFile><version>1.1</version><spacetime>4</spacetime>"
                         "<dims>4 4 4 8 </dims><volfmt>0</volfmt></trelvoFile>");
  VORN_FileInfo back;
  // Nothing blanks the struct before this call, so the decoder has to set up each field it later
  // reads or counts.
  EXPECT_EQ(VORN_decode_file_info(&back, t.s), 0);
  EXPECT_STREQ(VORN_get_file_version(&back), "1.1");
  EXPECT_EQ(VORN_get_spacetime(&back), 4);
  EXPECT_EQ(back.dims.n, 4);
  EXPECT_EQ(std::vector<int>(VORN_get_dims(&back), VORN_get_dims(&back) + 4),
            std::vector<int>(kDims, kDims + 4));
  EXPECT_EQ(VORN_get_volfmt(&back), 0);
  EXPECT_EQ(VORN_compare_file_info(&back, info, "test", 0), 0);
  VORN_destroy_file_info(info);
}

TEST(VornFileInfo, DecodeCountsMissingAndBadFields) {
  // result is the number of failed checks, not of printed lines. With nine dims the whole list is
  // dropped, which prints three lines but counts 2: the dims tag is missing, and no dimensions are
  // left to match spacetime 4. In the two multifile cases the absent volfmt still counts as 1, but
  // its value is derived: multifile 1 gives volfmt 0 and multifile 8 gives volfmt 1.
  struct Case {
    const char* body;
    int result;
    int volfmt;
    const char* lines;
  } cases[] = {
      {"<trelvoFile><version>1.1</version><spacetime>4</spacetime><dims>4 4 4 8 </dims>"
       "</trelvoFile>",
       1, 0, "VORN_check_int_occur: error volfmt tag count 0\n"},
      {"<trelvoFile><version>1.0</version><spacetime>4</spacetime><dims>4 4 4 8</dims>"
       "<multifile>1</multifile></trelvoFile>",
       1, 0, "VORN_check_int_occur: error volfmt tag count 0\n"},
      {"<trelvoFile><version>1.0</version><spacetime>4</spacetime><dims>4 4 4 8</dims>"
       "<multifile>8</multifile></trelvoFile>",
       1, 1, "VORN_check_int_occur: error volfmt tag count 0\n"},
      {"<trelvoFile><version>1.1</version><spacetime>4</spacetime><dims>4 4 4 8 1 1 1 1 1</dims>"
       "<volfmt>2</volfmt></trelvoFile>",
       2, 2,
       "VORN_decode_as_intlist: exceeded internal array dimensions 8\n"
       "VORN_check_intarray_occur: error dims tag count 0\n"
       "VORN_decode_file_info: mismatch in spacetime dimensions\n"},
      {"<trelvoFile><version>1.1</version><version>1.1</version><spacetime>3</spacetime>"
       "<dims>4 4 4 8</dims><volfmt>1</volfmt></trelvoFile>",
       2, 1,
       "VORN_check_string_occur: error version tag count 2\n"
       "VORN_decode_file_info: mismatch in spacetime dimensions\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    Text t(kDecl + c.body);
    VORN_FileInfo info;
    int result = 0;
    // The whole output is compared, so the order of the messages matters as well as their wording.
    EXPECT_EQ(printed([&] { result = VORN_decode_file_info(&info, t.s); }), c.lines);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(VORN_get_volfmt(&info), c.volfmt);
  }
}

// A wrong outer element is a different kind of failure from a bad field: the result is an error
// code instead of a count, and no field inside is reported. An empty text ends the same way.
TEST(VornFileInfo, OuterElementOfAnotherNameIsBadXml) {
  Text t(kDecl + "<trelvoRecord><version>1.1</version></trelvoRecord>");
  VORN_FileInfo info;
  int result = 0;
  EXPECT_EQ(printed([&] { result = VORN_decode_file_info(&info, t.s); }),
            "VORN_check_string_occur: error trelvoFile tag count 0\n");
  EXPECT_EQ(result, VORN_ERR_BAD_XML);
  Text empty;
  EXPECT_EQ(printed([&] { result = VORN_decode_file_info(&info, empty.s); }),
            "VORN_check_string_occur: error trelvoFile tag count 0\n");
  EXPECT_EQ(result, VORN_ERR_BAD_XML);
}

// Blanks, tabs and line ends, CR LF included, may stand between elements and at either end of a
// value. The version must come back as "1.1" without its surrounding blanks.
TEST(VornFileInfo, WhiteSpaceBetweenElementsAndAroundValues) {
  Text t(kDecl +
         "\n<trelvoFile>\n  <version> 1.1 </version>\n  <spacetime>\t4</spacetime>\n"
         "  <dims>4 4 4 8 \n</dims>\r\n  <volfmt>1</volfmt>\n</trelvoFile>\n");
  VORN_FileInfo info;
  EXPECT_EQ(VORN_decode_file_info(&info, t.s), 0);
  EXPECT_STREQ(VORN_get_file_version(&info), "1.1");
  EXPECT_EQ(info.dims.n, 4);
  EXPECT_EQ(VORN_get_dims(&info)[3], 8);
  EXPECT_EQ(VORN_get_volfmt(&info), 1);
  // Without a declaration the outer element is read from the start.
  Text bare(
      "<trelvoFile><version>1.1</version><spacetime>1</spacetime><dims>6</dims>"
      "<volfmt>0</volfmt><unknown>x</unknown></trelvoFile>");
  // The struct still holds the four dimensions of the previous text, and the decode replaces them.
  // The unknown element is passed over without raising the result.
  EXPECT_EQ(VORN_decode_file_info(&info, bare.s), 0);
  EXPECT_EQ(VORN_get_dims(&info)[0], 6);
}

TEST(VornFileInfo, CompareReportsShapeAndAcceptsAnyFoundVolumeFormat) {
  const int other[4] = {4, 4, 4, 16};
  VORN_FileInfo* expected = VORN_create_file_info(4, kDims, 0);
  VORN_FileInfo* bigger = VORN_create_file_info(4, other, 0);
  VORN_FileInfo* partfile = VORN_create_file_info(4, kDims, 2);
  VORN_FileInfo* three = VORN_create_file_info(3, kDims, 0);
  int result = 0;
  // The found info comes first and the expected one second; swapping them would swap the numbers
  // in the message. The last two arguments form the prefix, here "VORN_check" and 3 giving
  // "VORN_check(3)".
  EXPECT_EQ(
      printed([&] { result = VORN_compare_file_info(bigger, expected, "VORN_check", 3); }),
      "VORN_check(3): lattice dimensions do not match\nExpected  4 4 4 8\nFound    4 4 4 16\n");
  EXPECT_EQ(result, VORN_ERR_FILE_INFO);
  // The number of dimensions is compared before the extents, and the first mismatch ends the
  // comparison, so just one line appears.
  EXPECT_EQ(printed([&] { result = VORN_compare_file_info(three, expected, "VORN_check", 0); }),
            "VORN_check(0):Spacetime dimension mismatch expected 4 found 3 \n");
  EXPECT_EQ(result, VORN_ERR_FILE_INFO);
  // Volume format 2 against an expected 0 still compares equal, so a reader may open a file in a
  // format other than the one it named.
  EXPECT_EQ(VORN_compare_file_info(partfile, expected, "VORN_check", 0), 0);
  VORN_FileInfo none;
  VORN_blank_file_info(&none);
  // A matching spacetime takes the comparison past its first check, so that the missing dimensions
  // are what gets reported.
  none.spacetime = expected->spacetime;
  EXPECT_EQ(printed([&] { result = VORN_compare_file_info(&none, expected, "X", 1); }),
            "X(1):Dimensions missing\n");
  EXPECT_EQ(result, VORN_ERR_FILE_INFO);
  for (VORN_FileInfo* i : {expected, bigger, partfile, three}) VORN_destroy_file_info(i);
}

TEST(VornFileInfo, InsertionChecks) {
  VORN_FileInfo info;
  VORN_blank_file_info(&info);
  const int nine[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
  int result = 0;
  // The count is checked before anything is stored: after the refusal neither spacetime nor dims
  // is defined. A count of 0 and a null array are refused too.
  EXPECT_EQ(printed([&] { result = VORN_insert_spacetime_dims(&info, 9, nine); }),
            "VORN_insert_spacetime_dims: spacetime 9 exceeds max 8\n");
  EXPECT_EQ(result, VORN_ERR_BAD_ARG);
  EXPECT_EQ(VORN_defined_spacetime(&info), 0);
  EXPECT_EQ(VORN_defined_dims(&info), 0);
  EXPECT_EQ(VORN_insert_spacetime_dims(&info, 0, nine), VORN_ERR_BAD_ARG);
  EXPECT_EQ(VORN_insert_spacetime_dims(&info, 2, nullptr), VORN_ERR_BAD_ARG);
  EXPECT_EQ(printed([&] { result = VORN_insert_volfmt(&info, 3); }),
            "VORN_insert_volfmt: Bad volfmt parameter 3\n");
  EXPECT_EQ(result, VORN_ERR_BAD_ARG);
  EXPECT_EQ(VORN_defined_volfmt(&info), 0);
  EXPECT_EQ(VORN_insert_file_version(&info, nullptr), VORN_ERR_BAD_ARG);
  // Unlike the refused values above, an over-long version is cut and kept: the call returns an
  // error, yet 511 of the 600 characters are stored.
  EXPECT_EQ(VORN_insert_file_version(&info, std::string(600, 'v').c_str()), VORN_ERR_MEMORY);
  EXPECT_EQ(std::string(VORN_get_file_version(&info)).size(), 511u);
}

TEST(VornRecordInfo, DateOfACreationTime) {
  char date[64];
  VORN_date_string(1796432523, date, sizeof date);  // 2026-12-05 01:02:03 UTC
  EXPECT_STREQ(date, "Sat Dec  5 01:02:03 2026\n");
  VORN_RecordInfo info;
  VORN_blank_record_info(&info);
  EXPECT_EQ(VORN_insert_record_date(&info, date), 0);
  // The insert replaces the trailing newline with " UTC", so the 24 characters of the date become
  // 28.
  EXPECT_STREQ(VORN_get_record_date(&info), "Sat Dec  5 01:02:03 2026 UTC");
  // An over-long date is cut so that the suffix still fits: 508 characters plus "UTC" make 511.
  // The blank before the suffix is lost in this case.
  EXPECT_EQ(VORN_insert_record_date(&info, (std::string(600, 'd') + "\n").c_str()),
            VORN_ERR_MEMORY);
  EXPECT_EQ(std::string(VORN_get_record_date(&info)), std::string(508, 'd') + "UTC");
  // A record info made now carries today's date in the same form.
  VORN_RecordInfo* now = VORN_create_record_info(0, "Lattice", "D", 3, 4, 2304, 1);
  std::string d = VORN_get_record_date(now);
  // The current time can't be compared exactly, so only the form is checked: 24 characters of date
  // and 4 of suffix.
  EXPECT_EQ(d.size(), 28u);
  EXPECT_EQ(d.substr(24), " UTC");
  VORN_destroy_record_info(now);
}

TEST(VornRecordInfo, TextAndDecodeBack) {
  VORN_RecordInfo* info = VORN_create_record_info(0, "Lattice", "D", 3, 4, 2304, 1);
  ASSERT_NE(info, nullptr);
  char date[64];
  VORN_date_string(1796432523, date, sizeof date);
  // Replaces the creation time set by VORN_create_record_info; otherwise the expected text would
  // differ from run to run.
  VORN_insert_record_date(info, date);
  Text t;
  VORN_encode_record_info(t.s, info);
  EXPECT_EQ(t.str(), kDecl +
                         "<trelvoRecord><version>1.0</version>"
                         "<date>Sat Dec  5 01:02:03 2026 UTC</date><globaldata>0</globaldata>"
                         "<datatype>Lattice</datatype><precision>D</precision><colors>3</colors>"
                         "<spins>4</spins><typesize>2304</typesize><datacount>1</datacount>"
                         "</trelvoRecord>");
  VORN_RecordInfo back;
  EXPECT_EQ(VORN_decode_record_info(&back, t.s), 0);
  EXPECT_EQ(VORN_compare_record_info(&back, info), 0);
  EXPECT_STREQ(VORN_get_record_date(&back), "Sat Dec  5 01:02:03 2026 UTC");
  EXPECT_EQ(VORN_get_typesize(&back), 2304);
  EXPECT_EQ(VORN_defined_colors(&back), 1);
  VORN_destroy_record_info(info);

  // Fields of value 0 that are optional are left out.
  VORN_RecordInfo* scalar = VORN_create_record_info(1, "Scalar", "D", 0, 0, 8, 5);
  EXPECT_EQ(VORN_defined_colors(scalar), 0);
  // t still holds the first record's text, which has a colors element. The encoder has to replace
  // that text, not append to it, for the search below to find nothing.
  VORN_encode_record_info(t.s, scalar);
  EXPECT_EQ(t.str().find("<colors>"), std::string::npos);
  // The searched piece runs from precision straight to typesize, which proves that spins is left
  // out as well as colors.
  EXPECT_NE(t.str().find("<globaldata>1</globaldata><datatype>Scalar</datatype>"
                         "<precision>D</precision><typesize>8</typesize><datacount>5</datacount>"),
            std::string::npos);
  VORN_destroy_record_info(scalar);
}

TEST(VornRecordInfo, MissingGlobaldataDefaultsToFieldData) {
  Text t(kDecl +
         "<trelvoRecord><version>1.0</version><datatype>Lattice</datatype>"
         "<precision>F</precision><typesize>96</typesize><datacount>1</datacount>"
         "</trelvoRecord>");
  VORN_RecordInfo info;
  // Starts at a value other than 0 so that the expected 0 can only come from the decoder.
  int result = -1;
  EXPECT_EQ(printed([&] { result = VORN_decode_record_info(&info, t.s); }),
            "VORN_decode_record_info: Using default value for missing tag\n");
  // A missing globaldata is reported but not counted as an error. The field gets 0 and is marked
  // as defined, so later comparisons treat it like one that was read. The absent date, colors and
  // spins are not even reported.
  EXPECT_EQ(result, 0);
  EXPECT_EQ(VORN_get_globaldata(&info), 0);
  EXPECT_EQ(VORN_defined_globaldata(&info), 1);

  // With globaldata alone present, each of the five required fields prints one line and adds 1 to
  // the result.
  Text bad(kDecl + "<trelvoRecord><globaldata>0</globaldata></trelvoRecord>");
  EXPECT_EQ(printed([&] { result = VORN_decode_record_info(&info, bad.s); }),
            "VORN_check_string_occur: error version tag count 0\n"
            "VORN_check_string_occur: error datatype tag count 0\n"
            "VORN_check_string_occur: error precision tag count 0\n"
            "VORN_check_int_occur: error typesize tag count 0\n"
            "VORN_check_int_occur: error datacount tag count 0\n");
  EXPECT_EQ(result, 5);
}

TEST(VornRecordInfo, CompareNamesTheFirstDifference) {
  VORN_RecordInfo* found = VORN_create_record_info(0, "Lattice", "D", 3, 4, 192, 1);
  VORN_RecordInfo* other = VORN_create_record_info(0, "Scalar", "F", 3, 4, 192, 1);
  VORN_RecordInfo* loose = VORN_create_record_info(0, "Lattice", "D", 0, 0, 192, 1);
  int result = 0;
  // Datatype and precision both differ here, but only the datatype is reported. Each step below
  // repairs the field just named so that the comparison reaches the next one: datatype, precision,
  // then globaldata.
  EXPECT_EQ(printed([&] { result = VORN_compare_record_info(found, other); }),
            "VORN_compare_record_info:Datatype mismatch expected Scalar found Lattice \n");
  EXPECT_EQ(result, VORN_ERR_RECORD_INFO);
  VORN_set_datatype(other, "Lattice");
  EXPECT_EQ(printed([&] { result = VORN_compare_record_info(found, other); }),
            "VORN_compare_record_info:Precision mismatch expected F found D \n");
  VORN_set_precision(other, "D");
  VORN_set_globaldata(other, 1);
  EXPECT_EQ(printed([&] { result = VORN_compare_record_info(found, other); }),
            "VORN_compare_record_info:Globaldata flag mismatch expected 1 found 0 \n");
  // Fields the expected info does not hold are not compared.
  EXPECT_EQ(VORN_compare_record_info(found, loose), 0);
  // Changing spins on the found side has no effect, because the expected side decides which fields
  // are compared and loose holds no spins.
  VORN_set_spins(found, 0);
  EXPECT_EQ(VORN_compare_record_info(found, loose), 0);
  for (VORN_RecordInfo* i : {found, other, loose}) VORN_destroy_record_info(i);
}

TEST(VornChecksumInfo, AZeroWordIsAWord) {
  // Checksum words differ from colors and spins in that 0 is a real value: it counts as defined,
  // is written as "0" and is decoded again. Words are written in hex without prefix or leading
  // zeros, so 0x1a2b becomes "1a2b".
  VORN_ChecksumInfo* zero = VORN_create_checksum_info(0, 0x1a2b);
  EXPECT_EQ(VORN_defined_suma(zero), 1);
  EXPECT_EQ(VORN_defined_sumb(zero), 1);
  Text t;
  VORN_encode_checksum_info(t.s, zero);
  EXPECT_EQ(t.str(), kDecl +
                         "<trelvoChecksum><version>1.0</version><suma>0</suma><sumb>1a2b</sumb>"
                         "</trelvoChecksum>");
  VORN_ChecksumInfo back;
  EXPECT_EQ(VORN_decode_checksum_info(&back, t.s), 0);
  EXPECT_EQ(VORN_get_suma(&back), 0u);
  EXPECT_EQ(VORN_get_sumb(&back), 0x1a2bu);
  EXPECT_EQ(VORN_compare_checksum_info(zero, &back, "VORN_compare_checksum", 0), 0);
  VORN_destroy_checksum_info(zero);
}

TEST(VornChecksumInfo, MismatchAndMissingWords) {
  VORN_ChecksumInfo* found = VORN_create_checksum_info(0xdeadbeef, 0x12);
  VORN_ChecksumInfo* stored = VORN_create_checksum_info(0xdeadbeef, 0x13);
  int result = 0;
  // Only the second word differs, 12 against 13, and that is enough to fail. The message prints
  // both words of each side, found first.
  EXPECT_EQ(printed([&] { result = VORN_compare_checksum_info(found, stored, "C", 2); }),
            "C(2): Checksum mismatch.  Found deadbeef 12.  Expected deadbeef 13\n");
  EXPECT_EQ(result, VORN_ERR_CHECKSUM);
  VORN_ChecksumInfo blank;
  VORN_blank_checksum_info(&blank);
  // A blank info gives an error code of its own, so a caller can tell an absent checksum from a
  // wrong one.
  EXPECT_EQ(printed([&] { result = VORN_compare_checksum_info(&blank, stored, "C", 2); }),
            "C(2): checksum info missing\n");
  EXPECT_EQ(result, VORN_ERR_CHECKSUM_MISSING);
  // A word that is no hex number is not counted.
  Text t(kDecl +
         "<trelvoChecksum><version>1.0</version><suma>zz</suma><sumb>ff</sumb>"
         "</trelvoChecksum>");
  // "zz" leaves suma at count 0, which makes the one error; "ff" is accepted for sumb.
  EXPECT_EQ(printed([&] { result = VORN_decode_checksum_info(&blank, t.s); }),
            "VORN_check_hex32_occur: error suma tag count 0\n");
  EXPECT_EQ(result, 1);
  VORN_destroy_checksum_info(found);
  VORN_destroy_checksum_info(stored);
}

TEST(VornIldgFormatInfo, TextWithNamespacesAndDecodeOfAnotherWriter) {
  // The four dimensions map to lx, ly, lz and lt in that order, so only lt is 8 here.
  VORN_ILDGFormatInfo* info = VORN_create_ildg_format_info(64, kDims);
  Text t;
  VORN_encode_ILDG_format_info(t.s, info);
  EXPECT_EQ(t.str(), kDecl +
                         "<ildgFormat xmlns=\"http://www.lqcd.org/ildg\" "
                         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                         "xsi:schemaLocation=\"http://www.lqcd.org/ildg/filefmt.xsd\">"
                         "<version>1.0</version><field>su3gauge</field><precision>64</precision>"
                         "<lx>4</lx><ly>4</ly><lz>4</lz><lt>8</lt></ildgFormat>");
  VORN_ILDGFormatInfo back;
  EXPECT_EQ(VORN_decode_ILDG_format_info(&back, t.s), 0);
  EXPECT_STREQ(VORN_get_ildgformat_field(&back), "su3gauge");
  EXPECT_EQ(VORN_get_ildgformat_precision(&back), 64);
  EXPECT_EQ(VORN_get_ildgformat_lt(&back), 8);
  // This text has fewer attributes on the outer element, and the decoder accepts it just the same.
  // The extents 2, 4, 6 and 8 are all different, so mixed-up fields would be noticed, which the 4
  // 4 4 8 lattice can't show.
  Text other(kDecl +
             "<ildgFormat xmlns=\"http://www.lqcd.org/ildg\"><version>1.0</version>"
             "<field>su3gauge</field><precision>32</precision><lx>2</lx><ly>4</ly>"
             "<lz>6</lz><lt>8</lt></ildgFormat>");
  EXPECT_EQ(VORN_decode_ILDG_format_info(&back, other.s), 0);
  EXPECT_EQ(VORN_get_ildgformat_precision(&back), 32);
  EXPECT_EQ(VORN_get_ildgformat_lx(&back), 2);
  EXPECT_EQ(VORN_get_ildgformat_lz(&back), 6);
  VORN_destroy_ildg_format_info(info);
}

TEST(VornScanner, TagsValuesAndTheirLimits) {
  char tag[VORN_MAXTAG], value[VORN_MAXVALUESTRING];
  const char* left = nullptr;
  const char* text = "x < outer a=\"1\">";
  // The tag comes back without the blank before it and without its attributes. left points at the
  // opening bracket, two characters into the text, and the return value points just behind the
  // closing one, which is the end here.
  const char* after = VORN_next_tag(text, tag, &left);
  EXPECT_STREQ(tag, "outer");
  EXPECT_EQ(left, text + 2);
  EXPECT_EQ(*after, '\0');

  const std::string longname(70, 't');
  // The tag is cut to 63 characters plus the NUL. left now points into a temporary string that is
  // gone after this statement, so it must not be read until it is set again.
  std::string out = printed([&] { VORN_next_tag(("<" + longname + ">").c_str(), tag, &left); });
  EXPECT_EQ(out, "VORN_next_tag: tag too long - truncated\n");
  EXPECT_EQ(std::string(tag), longname.substr(0, 63));

  const char* nested = "<a> <b>1</b><c/> \n</a><d>2</d>";
  // White space is trimmed at both ends of the value while nested elements are kept as text, ready
  // to be scanned in turn. The returned pointer stands behind the end tag, so repeated calls walk
  // from one sibling to the next.
  after = VORN_get_tag_value(nested, tag, value);
  EXPECT_STREQ(tag, "a");
  EXPECT_STREQ(value, "<b>1</b><c/>");
  EXPECT_STREQ(after, "<d>2</d>");

  const std::string big = "<v>" + std::string(600, 'x') + "</v>";
  out = printed([&] { VORN_get_tag_value(big.c_str(), tag, value); });
  // This message ends without a newline, unlike the one for a long tag. Of the 600 characters 511
  // are kept.
  EXPECT_EQ(out, "VORN_get_tag_value: string truncated");
  EXPECT_EQ(std::string(value).size(), 511u);

  // An element without end tag runs to the end of the text.
  VORN_get_tag_value("<v>open", tag, value);
  EXPECT_STREQ(value, "open");
}

TEST(VornEncoder, BudgetAndOverflow) {
  char buf[32] = "";
  // The budget is the number of characters that may still be written, and each call lowers it. It
  // is smaller than the buffer, so the budget alone sets the limit: "abc" takes 3 of 5, then only
  // "de" of "defg" fits.
  int budget = 5;
  char* end = VORN_strncat(buf, "abc", &budget);
  EXPECT_EQ(budget, 2);
  // Appending continues at the pointer returned by the previous call, which stands on the
  // terminating NUL.
  end = VORN_strncat(end, "defg", &budget);
  EXPECT_STREQ(buf, "abcde");
  EXPECT_EQ(budget, 0);
  EXPECT_EQ(end, buf + 5);

  VORN_RecordInfo* info =
      VORN_create_record_info(0, std::string(500, 'T').c_str(), "D", 3, 4, 8, 1);
  Text t;
  // Six lines are expected, one per element from the datatype on: datatype and precision as
  // strings, then colors, spins, typesize and datacount as integers.
  std::string out = printed([&] { VORN_encode_record_info(t.s, info); });
  // The datatype exhausts the budget; every later element finds none left.
  EXPECT_EQ(out,
            "VORN_encode_as_string: Buffer overflow\nVORN_encode_as_string: Buffer overflow\n"
            "VORN_encode_as_int: Buffer overflow\nVORN_encode_as_int: Buffer overflow\n"
            "VORN_encode_as_int: Buffer overflow\nVORN_encode_as_int: Buffer overflow\n");
  // The value was cut and its element left open; nothing came after it.
  EXPECT_EQ(t.str().find("<precision>"), std::string::npos);
  VORN_destroy_record_info(info);
}

}  // namespace
