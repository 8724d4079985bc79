// Binary file streams: the stored form of every value type byte for byte,
// the running CRC-32, read-back on every node, line reads and the word
// transfer core with both host byte orders.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "same_bits.h"
#include "xml_test_util.h"
#include "zam_binaryio.h"
#include "zam_binaryio_words.h"
#include "zam_byteorder.h"
#include "zam_crc32.h"
#include "zam_internal.h"
#include "zam_layout.h"
#include "zam_test_util.h"

using namespace ZAM;
using Bytes = std::vector<uint8_t>;
using veltra_test::sameBits;

namespace {

using zam_test::makeFile;

// The file's bytes on every node.
Bytes fileBytes(const std::string& path) { return zam_test::fileBytes<Bytes>(path); }

// Computes the CRC in one call from zero over the complete bytes, as a reference for the checksum
// the streams build up piece by piece.
uint32_t crcOf(const Bytes& b) {
  return ZAMUtil::crc32(0, reinterpret_cast<const unsigned char*>(b.data()), b.size());
}
uint32_t crcOf(const std::string& s) { return ZAMUtil::crc32(0, s.data(), s.size()); }

// One value: how it is written, the bytes it must become, and the check
// that reading it back gives it again.
struct Encoding {
  // The label shown when this entry fails.
  const char* what;
  // Writes the value. The table mixes the stream operator, the member function and the free
  // function, so these spellings share one check.
  std::function<void(BinaryWriter&)> put;
  Bytes bytes;
  // Must consume exactly the bytes that put produced, since the next entry's value follows at once
  // in the same file.
  std::function<void(BinaryReader&)> check;
};

// The table's order is the file's order: the tests write and read the entries one after another in
// a single stream.
const std::vector<Encoding>& encodings() {
  // Numbers lie with the highest byte first, so the short -2 is FF FE. Text has no length in front
  // and ends in a line feed: "ab" is 61 62 0A.
  static const std::vector<Encoding> table = {
      {"bool true", [](BinaryWriter& w) { w << true; }, {0x01},
       [](BinaryReader& r) { bool v = false; r >> v; EXPECT_TRUE(v); }},
      {"bool false", [](BinaryWriter& w) { write(w, false); }, {0x00},
       [](BinaryReader& r) { bool v = true; read(r, v); EXPECT_FALSE(v); }},
      {"char", [](BinaryWriter& w) { w.write('x'); }, {0x78},
       [](BinaryReader& r) { char v = 0; r >> v; EXPECT_EQ(v, 'x'); }},
      {"short", [](BinaryWriter& w) { w << static_cast<short>(-2); }, {0xFF, 0xFE},
       [](BinaryReader& r) { short v = 0; r >> v; EXPECT_EQ(v, -2); }},
      {"unsigned short", [](BinaryWriter& w) { w << static_cast<unsigned short>(0xBEEF); },
       {0xBE, 0xEF},
       [](BinaryReader& r) { unsigned short v = 0; r >> v; EXPECT_EQ(v, 0xBEEF); }},
      {"int 1", [](BinaryWriter& w) { w << 1; }, {0x00, 0x00, 0x00, 0x01},
       [](BinaryReader& r) { int v = 0; r >> v; EXPECT_EQ(v, 1); }},
      {"int", [](BinaryWriter& w) { write(w, -305419897); }, {0xED, 0xCB, 0xA9, 0x87},
       [](BinaryReader& r) { int v = 0; r.read(v); EXPECT_EQ(v, -305419897); }},
      {"unsigned int", [](BinaryWriter& w) { w << 0xDEADBEEFu; }, {0xDE, 0xAD, 0xBE, 0xEF},
       [](BinaryReader& r) { unsigned v = 0; r >> v; EXPECT_EQ(v, 0xDEADBEEFu); }},
      // A long is 4 bytes on disk; negative values come back sign-extended.
      {"long", [](BinaryWriter& w) { w << -2L; }, {0xFF, 0xFF, 0xFF, 0xFE},
       [](BinaryReader& r) { long v = 0; r >> v; EXPECT_EQ(v, -2L); }},
      {"long max", [](BinaryWriter& w) { w << 2147483647L; }, {0x7F, 0xFF, 0xFF, 0xFF},
       [](BinaryReader& r) { long v = 0; r >> v; EXPECT_EQ(v, 2147483647L); }},
      {"unsigned long", [](BinaryWriter& w) { w << 4294967295UL; }, {0xFF, 0xFF, 0xFF, 0xFF},
       [](BinaryReader& r) { unsigned long v = 0; r >> v; EXPECT_EQ(v, 4294967295UL); }},
      {"float", [](BinaryWriter& w) { w << -1.5f; }, {0xBF, 0xC0, 0x00, 0x00},
       [](BinaryReader& r) { float v = 0; r >> v; EXPECT_TRUE(sameBits(v, -1.5f)); }},
      {"double 1", [](BinaryWriter& w) { w << 1.0; },
       {0x3F, 0xF0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
       [](BinaryReader& r) { double v = 0; r >> v; EXPECT_TRUE(sameBits(v, 1.0)); }},
      {"double", [](BinaryWriter& w) { write(w, 0.1); },
       {0x3F, 0xB9, 0x99, 0x99, 0x99, 0x99, 0x99, 0x9A},
       [](BinaryReader& r) { double v = 0; read(r, v); EXPECT_TRUE(sameBits(v, 0.1)); }},
      {"string", [](BinaryWriter& w) { w << std::string("ab"); }, {0x61, 0x62, 0x0A},
       [](BinaryReader& r) { std::string s; read(r, s, 100); EXPECT_EQ(s, "ab"); }},
      {"empty text", [](BinaryWriter& w) { w << ""; }, {0x0A},
       [](BinaryReader& r) { std::string s = "x"; r.read(s, 8); EXPECT_EQ(s, ""); }},
      {"text", [](BinaryWriter& w) { write(w, "q r"); }, {0x71, 0x20, 0x72, 0x0A},
       [](BinaryReader& r) { std::string s; r.read(s, 4); EXPECT_EQ(s, "q r"); }},
  };
  return table;
}

TEST(BinaryStreams, EveryTypeHasItsBigEndianFormByteForByte) {
  xml_test::SharedTempDir dir;
  const std::string path = dir.file("values.bin");
  Bytes expected;
  // Declared outside the block because it is compared after the writer is gone.
  uint32_t written = 0;
  {
    BinaryWriter w(path);
    // The running checksum starts from zero before anything is written.
    EXPECT_EQ(w.getChecksum(), 0u);
    for (const Encoding& e : encodings()) {
      e.put(w);
      expected.insert(expected.end(), e.bytes.begin(), e.bytes.end());
    }
    EXPECT_FALSE(w.fail());
    written = w.getChecksum();
    w.close();
  }
  // The same bytes on 1 and 4 processes: only the primary node writes.
  const Bytes got = fileBytes(path);
  // The loop below cuts pieces out of got by offset, so a wrong length must stop the test before
  // it runs past the end.
  ASSERT_EQ(got.size(), expected.size());
  size_t at = 0;
  for (const Encoding& e : encodings()) {
    // Comparing piece by piece lets a failure name the type that was stored wrongly.
    EXPECT_EQ(Bytes(got.begin() + at, got.begin() + at + e.bytes.size()), e.bytes) << e.what;
    at += e.bytes.size();
  }
  EXPECT_EQ(written, crcOf(expected));

  // Every node reads every value back, with the writer's checksum.
  BinaryReader r(path);
  EXPECT_TRUE(r.is_open());
  for (const Encoding& e : encodings()) {
    SCOPED_TRACE(e.what);
    e.check(r);
  }
  EXPECT_FALSE(r.fail());
  EXPECT_EQ(r.getChecksum(), written);
}

TEST(BinaryStreams, ArraysReachEveryNodeOrOnlyThePrimaryNode) {
  xml_test::SharedTempDir dir;
  const std::string path = dir.file("array.bin");
  std::vector<double> values(1000);
  for (size_t i = 0; i < values.size(); ++i) values[i] = std::sin(0.1 * i) * 1e5;
  // The stored words are reversed on a little-endian host; this copy shows that the reversal did
  // not happen in the caller's own array.
  const std::vector<double> before = values;
  {
    // This writer is never closed explicitly. Its scope ends before the file is read, so its
    // destruction has to leave the file complete.
    BinaryWriter w(path);
    w.writeArray(reinterpret_cast<const char*>(values.data()), sizeof(double), values.size());
    // The caller's array keeps its values.
    EXPECT_EQ(values, before);
  }
  const Bytes got = fileBytes(path);
  ASSERT_EQ(got.size(), 8 * values.size());
  uint64_t bits;
  // Copies the bit pattern out of the double, since reading it through an integer pointer would
  // break the aliasing rules.
  std::memcpy(&bits, &values[7], 8);
  // Element 7 starts at byte 56. For k = 0 the shift is 56 bits, which picks the highest byte; for
  // k = 7 it is 0, the lowest.
  for (int k = 0; k < 8; ++k) EXPECT_EQ(got[8 * 7 + k], (bits >> (56 - 8 * k)) & 0xFF);

  BinaryReader r(path);
  // The marker -1.0 shows which elements a read filled. Only the first 900 are requested, in
  // pieces of 500 and 400.
  std::vector<double> all(values.size(), -1.0);
  r.readArray(reinterpret_cast<char*>(all.data()), sizeof(double), 500);
  r.readArray(reinterpret_cast<char*>(all.data() + 500), sizeof(double), 400);
  std::vector<double> primary(100, -1.0);
  // Reads the remaining 100 elements. On nodes other than the primary one the buffer must keep its
  // marker values.
  r.readArrayPrimaryNode(reinterpret_cast<char*>(primary.data()), sizeof(double), 100);
  for (size_t i = 0; i < 900; ++i) ASSERT_TRUE(sameBits(all[i], values[i])) << i;
  for (size_t i = 0; i < 100; ++i)
    ASSERT_TRUE(sameBits(primary[i], Layout::primaryNode() ? values[900 + i] : -1.0)) << i;
  // The checksum must cover the whole file on every node, including the last 100 values that the
  // other nodes did not receive.
  EXPECT_EQ(r.getChecksum(), crcOf(got));
  EXPECT_FALSE(r.fail());
}

TEST(BinaryStreams, ByteOtherThanZeroOrOneReadsAsTrue) {
  xml_test::SharedTempDir dir;
  const std::string path = dir.file("bool.bin");
  // The length is given because the second byte is zero, which would end a plain C string after
  // one byte.
  makeFile(path, std::string("\x02\x00", 2));
  BinaryReader r(path);
  // Each variable starts as the opposite of what it should become, so a read that stores nothing
  // is noticed.
  bool a = false, b = true;
  r >> a >> b;
  EXPECT_TRUE(a);
  EXPECT_FALSE(b);
}

TEST(BinaryStreams, LineReads) {
  xml_test::SharedTempDir dir;
  const std::string path = dir.file("lines.txt");
  // Lines: 10 characters; "abcd" (exactly maxlen - 1 for maxlen 5); an
  // empty line; a last line without line end.
  makeFile(path, "0123456789\nabcd\n\nlast");
  struct Step {
    // Counts one place more than the characters kept: 11 admits a line of 10.
    size_t maxlen;
    const char* text;
    const char* covered;  // bytes the checksum must have taken
    // The stream's state after this read. A step that fails has to come last, since the reader is
    // used on without being reset.
    bool failAfter;
  };
  {
    // A line longer than maxlen - 1: cut, the checksum covers the part
    // kept and one line end, and the stream enters its fail state.
    BinaryReader r(path);
    std::string s;
    // With maxlen 5 only four characters are kept.
    r.read(s, 5);
    EXPECT_EQ(s, "0123");
    EXPECT_EQ(r.getChecksum(), crcOf(std::string("0123\n")));
    EXPECT_TRUE(r.fail());
  }
  const Step whole[] = {
      {11, "0123456789", "0123456789\n", false},
      {5, "abcd", "abcd\n", false},
      {5, "", "\n", false},
      {5, "last", "last\n", false},  // end of file alone is not a failure
      {5, "", "\n", true},           // nothing left: fail state
  };
  // A new reader starts again at the top of the file, as the one above ended in its fail state.
  BinaryReader r(path);
  // The checksum runs on over successive reads, so the expected text has to grow with them. It
  // takes one line end per read, even where the file has none after "last".
  std::string covered;
  for (const Step& st : whole) {
    SCOPED_TRACE(st.text);
    // Old content must be replaced even when the line is empty or the read fails.
    std::string s = "old";
    r.read(s, st.maxlen);
    covered += st.covered;
    EXPECT_EQ(s, st.text);
    EXPECT_EQ(r.getChecksum(), crcOf(covered));
    EXPECT_EQ(r.fail(), st.failAfter);
  }
}

TEST(BinaryStreams, ChecksumSurvivesCloseAndReopen) {
  xml_test::SharedTempDir dir;
  BinaryWriter w;
  EXPECT_FALSE(w.is_open());
  EXPECT_EQ(w.getChecksum(), 0u);
  w.open(dir.file("a.bin"));
  w << "ab";
  w.close();
  EXPECT_FALSE(w.is_open());
  // Reopening the same object on another file must not reset its checksum.
  w.open(dir.file("b.bin"));
  EXPECT_TRUE(w.is_open());
  w << "cd";
  w.flush();
  // Covers both files in the order written, though b.bin itself holds only its own line.
  EXPECT_EQ(w.getChecksum(), crcOf(std::string("ab\ncd\n")));
  w.close();
  EXPECT_EQ(fileBytes(dir.file("b.bin")), Bytes({'c', 'd', '\n'}));

  BinaryReader r;
  EXPECT_EQ(r.getChecksum(), 0u);
  std::string s;
  r.open(dir.file("a.bin"));
  r.read(s, 10);
  r.close();
  r.open(dir.file("b.bin"));
  r.read(s, 10);
  EXPECT_EQ(s, "cd");
  // The writer is closed by now; its checksum must still be readable.
  EXPECT_EQ(r.getChecksum(), w.getChecksum());
}

// ---- The word transfer core, both host byte orders -------------------------

TEST(BinaryWords, HostOrderDecidesWhetherWordsAreReversed) {
  const uint32_t words[2] = {0x01020304u, 0xA0B0C0D0u};
  struct Case {
    // Passed to the transfer functions as an argument, so both byte orders can be tried on one
    // machine.
    bool hostBigEndian;
    Bytes stored;  // what the stream must receive from the words in memory
  };
  // On this little-endian host the words lie in memory as 04 03 02 01 ...;
  // a big-endian host's memory already holds the file order and passes it.
  const Case cases[] = {
      {false, {0x01, 0x02, 0x03, 0x04, 0xA0, 0xB0, 0xC0, 0xD0}},
      {true, {0x04, 0x03, 0x02, 0x01, 0xD0, 0xC0, 0xB0, 0xA0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hostBigEndian);
    std::ostringstream os;
    uint32_t crc = 0;
    ASSERT_TRUE(BinaryWords::writeWords(os, reinterpret_cast<const char*>(words), 4, 2, crc,
                                        c.hostBigEndian));
    const std::string out = os.str();
    EXPECT_EQ(Bytes(out.begin(), out.end()), c.stored);
    // The checksum is taken over the bytes in the stream, not over the words as they lie in
    // memory.
    EXPECT_EQ(crc, crcOf(c.stored));
    EXPECT_EQ(words[0], 0x01020304u);

    std::istringstream is(out);
    uint32_t back[2] = {0, 0};
    uint32_t rcrc = 0;
    // The result counts bytes: two words of 4 make 8.
    EXPECT_EQ(BinaryWords::readWords(is, reinterpret_cast<char*>(back), 4, 2, rcrc,
                                     c.hostBigEndian),
              8u);
    EXPECT_EQ(back[0], words[0]);
    EXPECT_EQ(back[1], words[1]);
    EXPECT_EQ(rcrc, crc);
  }
  // The stored bytes in the table hold for a little-endian host only, and this states that
  // condition.
  EXPECT_FALSE(ZAMUtil::big_endian());
}

TEST(BinaryWords, LargeArraysGoOutInPiecesUnchanged) {
  // More than one scratch buffer, not a multiple of it.
  std::vector<double> v(20001);
  for (size_t i = 0; i < v.size(); ++i) v[i] = 1.0 / (i + 1);
  std::vector<unsigned char> expect(8 * v.size());
  // The expected bytes come from one conversion of the whole array, so a seam between pieces would
  // show as a difference.
  ZAMUtil::byte_swap_copy(expect.data(), v.data(), 8, v.size());
  std::ostringstream os;
  uint32_t crc = 0;
  ASSERT_TRUE(BinaryWords::writeWords(os, reinterpret_cast<const char*>(v.data()), 8, v.size(),
                                      crc, false));
  const std::string out = os.str();
  ASSERT_EQ(out.size(), expect.size());
  EXPECT_EQ(std::memcmp(out.data(), expect.data(), out.size()), 0);
  // Feeding the CRC piece by piece must give the same value as one pass over all 160008 bytes.
  EXPECT_EQ(crc, ZAMUtil::crc32(0, expect.data(), expect.size()));
}

TEST(BinaryWords, ShortReadConvertsOnlyWholeWordsRead) {
  // Six bytes: one whole word and half of a second. The length is explicit because the text begins
  // with zero bytes.
  std::istringstream is(std::string("\x00\x00\x00\x07\xAA\xBB", 6));
  uint32_t buf[2] = {0x11111111u, 0x22222222u};
  uint32_t crc = 0;
  EXPECT_EQ(BinaryWords::readWords(is, reinterpret_cast<char*>(buf), 4, 2, crc, false), 6u);
  EXPECT_EQ(buf[0], 7u);
  unsigned char tail[4];
  std::memcpy(tail, &buf[1], 4);
  // The incomplete word keeps its bytes in file order, AA then BB; reversing it would move them to
  // the other end.
  EXPECT_EQ(tail[0], 0xAA);
  EXPECT_EQ(tail[1], 0xBB);
  EXPECT_EQ(tail[2], 0x22);  // never read: untouched
  EXPECT_EQ(tail[3], 0x22);
  // The checksum includes the two bytes of the incomplete word.
  EXPECT_EQ(crc, crcOf(std::string("\x00\x00\x00\x07\xAA\xBB", 6)));
}

TEST(BinaryWords, FailedStreamIsReported) {
  std::ostringstream os;
  // The stream is already bad before the call, so the write cannot succeed and must return false.
  os.setstate(std::ios::badbit);
  uint32_t crc = 0;
  const int v = 5;
  EXPECT_FALSE(BinaryWords::writeWords(os, reinterpret_cast<const char*>(&v), 4, 1, crc, false));
}

}  // namespace
