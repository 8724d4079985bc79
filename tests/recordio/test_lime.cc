// LIME container: header bytes, padding, message flags, reading and
// writing records, positioning, state copies and malformed files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "lime.h"
#include "recordio_test_util.h"

namespace {

using recordio_test::Bytes;
using recordio_test::pattern;
using recordio_test::rawHeader;
using recordio_test::readFile;
using recordio_test::scratchPath;
using recordio_test::writeFile;
using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStderr;
using testing::internal::GetCapturedStdout;

// Flushes first, so that text still held in the stdio buffer is part of what was captured.
std::string capturedOut() {
  std::fflush(stdout);
  return GetCapturedStdout();
}
std::string capturedErr() {
  std::fflush(stderr);
  return GetCapturedStderr();
}

// One record to be written. Its length is not stored separately but taken from the size of data.
struct Rec {
  int mb, me;
  std::string type;
  Bytes data;
};

// Writes the records with the container writer and returns the file bytes.
Bytes writeRecords(const std::string& path, const std::vector<Rec>& recs) {
  FILE* f = std::fopen(path.c_str(), "wb");
  EXPECT_NE(f, nullptr);
  LimeFileWriter* w = limeCreateWriter(f);
  for (const Rec& r : recs) {
    // The header object is needed only for the call that writes it, so it is destroyed before the
    // data follow.
    LimeHeader* h = limeCreateHeader(r.mb, r.me, r.type.c_str(), r.data.size());
    EXPECT_EQ(limeWriteRecordHeader(h, w), LIME_OK) << r.type;
    limeDestroyHeader(h);
    // The count goes both ways: the caller passes the bytes offered and gets back the bytes
    // written.
    uint64_t n = r.data.size();
    EXPECT_EQ(limeWriteRecordData(r.data.data(), &n, w), LIME_OK);
    EXPECT_EQ(n, r.data.size());
    EXPECT_EQ(limeWriterCloseRecord(w), LIME_OK);
  }
  limeDestroyWriter(w);
  // The file must be closed before it is read back, or bytes still in the stream's buffer would be
  // missing.
  EXPECT_EQ(std::fclose(f), 0);
  return readFile(path);
}

TEST(Lime, Padding) {
  // Padding fills up to the next multiple of 8, so 5 needs 3 and 8 needs none. The largest 64-bit
  // length leaves 7 on division by 8 and needs 1; rounding that length up first would overflow.
  const std::pair<uint64_t, int> cases[] = {{0, 0}, {1, 7}, {5, 3}, {7, 1}, {8, 0},
                                            {9, 7}, {16, 0}, {~0ULL, 1}};
  for (auto [n, pad] : cases) EXPECT_EQ(lime_padding(n), pad) << n;
}

TEST(Lime, HeaderBytesAndRecordSizes) {
  struct Case {
    uint64_t length;
    size_t stored;
  };
  // The stored size is 144 for the header plus the data plus the padding: 300 bytes become 304,
  // and 144 + 304 = 448.
  const Case cases[] = {{0, 144}, {1, 152}, {5, 152}, {8, 152}, {9, 160}, {300, 448}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    Bytes data = pattern(c.length, 3);
    Bytes file = writeRecords(scratchPath("hdr.lime"), {{1, 1, "abc", data}});
    ASSERT_EQ(file.size(), c.stored);
    Bytes want = rawHeader(0xC0, c.length, "abc");
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 144), want);
    EXPECT_EQ(Bytes(file.begin() + 144, file.begin() + 144 + c.length), data);
    // What follows the data is padding and must be zero; for lengths 0 and 8 there is none and the
    // loop does not run.
    for (size_t i = 144 + c.length; i < file.size(); ++i) EXPECT_EQ(file[i], 0) << i;
  }
  // Magic, version, flags and reserved byte spelt out once.
  Bytes file = writeRecords(scratchPath("hdr.lime"), {{1, 1, "x", {}}});
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 8), (Bytes{0x45, 0x67, 0x89, 0xAB, 0, 1, 0xC0, 0}));
}

// Message begin is bit 0x80 and message end bit 0x40 of byte 6, and they combine to 0xC0. Byte 7
// stays zero throughout.
TEST(Lime, FlagsByte) {
  const struct {
    int mb, me;
    unsigned char byte;
  } cases[] = {{1, 0, 0x80}, {0, 1, 0x40}, {0, 0, 0x00}, {1, 1, 0xC0}};
  for (const auto& c : cases) {
    // The first header of a writer is not compared with a predecessor.
    Bytes file = writeRecords(scratchPath("flags.lime"), {{c.mb, c.me, "t", {1, 2}}});
    EXPECT_EQ(file[6], c.byte);
    EXPECT_EQ(file[7], 0);
  }
}

TEST(Lime, TypeFieldLimits) {
  // The type field is 128 bytes wide, starting at byte 16 of the header. A type of exactly that
  // length fills it without a terminator, and a longer one is cut, so the final "st" must
  // disappear.
  const std::string t128(128, 'q');
  const std::string t130 = std::string(128, 'r') + "st";
  Bytes file = writeRecords(scratchPath("types.lime"), {{1, 0, t128, {9}}, {0, 1, t130, {}}});
  EXPECT_EQ(std::string(file.begin() + 16, file.begin() + 144), t128);
  // The second header begins at 152: 144 for the first header, one data byte and seven of padding.
  EXPECT_EQ(std::string(file.begin() + 152 + 16, file.begin() + 152 + 144), t130.substr(0, 128));

  FILE* f = std::fopen(scratchPath("types.lime").c_str(), "rb");
  LimeFileReader* r = limeCreateReader(f);
  ASSERT_EQ(limeReaderNextRecord(r), LIME_OK);
  // The reader must return a terminated string even though the field in the file has no room for a
  // zero byte.
  EXPECT_EQ(std::string(limeReaderType(r)), t128);
  ASSERT_EQ(limeReaderNextRecord(r), LIME_OK);
  EXPECT_EQ(std::string(limeReaderType(r)), t130.substr(0, 128));
  limeDestroyReader(r);
  std::fclose(f);
}

// Records of many sizes in two messages: types, lengths, flags, data and
// the boundaries reported by the reader all come back.
TEST(Lime, RoundTripOfRecordsOfManySizes) {
  const size_t sizes[] = {0, 1, 7, 8, 9, 100, 4099, 0, 16};
  std::vector<Rec> recs;
  for (size_t i = 0; i < std::size(sizes); ++i) {
    // Two messages: records 0 to 4 and records 5 to 8. Each beginning follows an end, as the
    // writer insists.
    int mb = (i == 0 || i == 5) ? 1 : 0;
    int me = (i == 4 || i == std::size(sizes) - 1) ? 1 : 0;
    recs.push_back({mb, me, "rec-" + std::to_string(i), pattern(sizes[i], unsigned(i))});
  }
  Bytes file = writeRecords(scratchPath("many.lime"), recs);

  FILE* f = std::fopen(scratchPath("many.lime").c_str(), "rb");
  LimeFileReader* r = limeCreateReader(f);
  EXPECT_EQ(limeGetReaderPointer(r), 0);
  // Before any header has been read there is no flag to report, and the answer is -1.
  EXPECT_EQ(limeReaderMBFlag(r), -1);
  // Offset of the current record's header, advanced by hand. The empty first record moves it to
  // 144, the one-byte record after it to 144 + 152 = 296.
  uint64_t expect_start = 0;
  for (const Rec& rec : recs) {
    SCOPED_TRACE(rec.type);
    ASSERT_EQ(limeReaderNextRecord(r), LIME_OK);
    EXPECT_EQ(std::string(limeReaderType(r)), rec.type);
    EXPECT_EQ(limeReaderBytes(r), rec.data.size());
    EXPECT_EQ(limeReaderPadBytes(r), lime_padding(rec.data.size()));
    EXPECT_EQ(limeReaderMBFlag(r), rec.mb);
    EXPECT_EQ(limeReaderMEFlag(r), rec.me);
    EXPECT_EQ(expect_start % 8, 0u);
    EXPECT_EQ(r->data_start, expect_start + 144);
    // The buffer is larger than the data, so a read that ran on into the padding or the next
    // header would show in the count.
    Bytes got(rec.data.size() + 5, 0xEE);
    uint64_t n = got.size();  // more than the record holds: cut to the rest
    // An empty record is at its end from the start, so asking for bytes reports the end; otherwise
    // a request that is too large is cut and succeeds.
    EXPECT_EQ(limeReaderReadData(got.data(), &n, r), rec.data.empty() ? LIME_END_OF_RECORD
                                                                      : LIME_OK);
    EXPECT_EQ(n, rec.data.size());
    EXPECT_EQ(Bytes(got.begin(), got.begin() + n), rec.data);
    expect_start += 144 + rec.data.size() + lime_padding(rec.data.size());
    // The reader pointer names the next header, with the padding counted in, although no call has
    // closed the record yet.
    EXPECT_EQ(static_cast<uint64_t>(limeGetReaderPointer(r)), expect_start);
  }
  // The last computed offset is the file's size, so nothing follows the final padding.
  EXPECT_EQ(expect_start, file.size());
  CaptureStdout();
  CaptureStderr();
  // Running out of records exactly at a boundary is the normal end and must print nothing.
  EXPECT_EQ(limeReaderNextRecord(r), LIME_END_OF_FILE);
  EXPECT_EQ(capturedOut(), "");
  EXPECT_EQ(capturedErr(), "");
  limeDestroyReader(r);
  std::fclose(f);
}

// Every header's MB must equal the previous header's ME.
TEST(Lime, MessageFlagsEnforcedOnWrite) {
  struct Step {
    int mb, me, status;
  };
  // A refused header does not become the predecessor. The third step is accepted because it is
  // compared with the first, whose end flag was 1, and not with the refused second.
  const Step steps[] = {
      {0, 1, LIME_OK},          // first header: no predecessor
      {0, 0, LIME_ERR_FLAGS},   // a message ended: the next must begin one
      {1, 0, LIME_OK},          // begins a message
      {1, 1, LIME_ERR_FLAGS},   // one is open: no new beginning
      {0, 0, LIME_OK},          // continues it
      {0, 1, LIME_OK},          // ends it
      {1, 1, LIME_OK},          // a message of one record
      {0, 1, LIME_ERR_FLAGS},   // nothing to continue
      {1, 1, LIME_OK},
  };
  FILE* f = std::fopen(scratchPath("flags-rule.lime").c_str(), "wb");
  LimeFileWriter* w = limeCreateWriter(f);
  int accepted = 0;
  for (const Step& s : steps) {
    LimeHeader* h = limeCreateHeader(s.mb, s.me, "m", 0);
    EXPECT_EQ(limeWriteRecordHeader(h, w), s.status) << s.mb << s.me;
    limeDestroyHeader(h);
    if (s.status == LIME_OK) {
      ++accepted;
      uint64_t n = 0;
      EXPECT_EQ(limeWriteRecordData(nullptr, &n, w), LIME_OK);  // finishes the empty record
    }
  }
  limeDestroyWriter(w);
  std::fclose(f);
  // Six of the nine steps are accepted, which makes 6 * 144 = 864 bytes; refused headers must
  // leave no trace in the file.
  EXPECT_EQ(readFile(scratchPath("flags-rule.lime")).size(), 144u * accepted);
}

TEST(Lime, WriterRefusals) {
  FILE* f = std::fopen(scratchPath("refuse.lime").c_str(), "wb");
  LimeFileWriter* w = limeCreateWriter(f);
  unsigned char buf[16] = {};
  uint64_t n = 4;
  EXPECT_EQ(limeWriteRecordData(buf, &n, w), LIME_ERR_PARAM);  // no record open
  // The count is set to zero on refusal, so a caller who looks at it alone still learns that
  // nothing was written.
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(limeWriteRecordHeader(nullptr, w), LIME_ERR_PARAM);
  LimeHeader* h = limeCreateHeader(1, 1, "t", 8);
  EXPECT_EQ(limeWriteRecordHeader(h, nullptr), LIME_ERR_PARAM);
  EXPECT_EQ(limeWriteRecordHeader(h, w), LIME_OK);
  // The record opened one line earlier still expects 8 bytes, so a second header is refused before
  // its flags could matter.
  EXPECT_EQ(limeWriteRecordHeader(h, w), LIME_ERR_RECORD_OPEN);
  // More than the record has left: only the rest, and the record closes.
  n = 10;
  EXPECT_EQ(limeWriteRecordData(buf, &n, w), LIME_OK);
  EXPECT_EQ(n, 8u);
  EXPECT_EQ(w->header_allowed, 1);
  CaptureStderr();
  // Origins 0 and 1 count from the start of the data and from the current position; any other code
  // is refused with a message. The status is the write error here, unlike the reader's seek.
  EXPECT_EQ(limeWriterSeek(w, 0, 2), LIME_ERR_WRITE_FAILED);
  EXPECT_EQ(capturedErr(), "limeWriterSeek code 2 not implemented yet\n");
  limeDestroyHeader(h);
  limeDestroyWriter(w);
  std::fclose(f);
  // 144 + 8 bytes: none of the refused calls has added anything.
  EXPECT_EQ(readFile(scratchPath("refuse.lime")).size(), 152u);
}

// Closing early skips the unwritten rest and still writes the padding, so
// the next header lands where the first header says.
TEST(Lime, EarlyCloseAndPositionedWrites) {
  const std::string path = scratchPath("seekw.lime");
  FILE* f = std::fopen(path.c_str(), "wb");
  LimeFileWriter* w = limeCreateWriter(f);
  // 13 bytes are announced but 5 written. Closing moves over the other 8 and adds 3 of padding, so
  // the next header starts at 144 + 16 = 160.
  LimeHeader* h = limeCreateHeader(1, 0, "early", 13);
  ASSERT_EQ(limeWriteRecordHeader(h, w), LIME_OK);
  limeDestroyHeader(h);
  uint64_t n = 5;
  ASSERT_EQ(limeWriteRecordData("hello", &n, w), LIME_OK);
  ASSERT_EQ(limeWriterCloseRecord(w), LIME_OK);

  h = limeCreateHeader(0, 1, "placed", 16);
  ASSERT_EQ(limeWriteRecordHeader(h, w), LIME_OK);
  limeDestroyHeader(h);
  // The second half is written first, so reaching the end of the data cannot count as having
  // written all of it.
  ASSERT_EQ(limeWriterSeek(w, 8, 0), LIME_OK);
  n = 8;
  ASSERT_EQ(limeWriteRecordData("BBBBBBBB", &n, w), LIME_OK);
  EXPECT_EQ(w->header_allowed, 0);  // eight bytes still unwritten
  // From position 16, sixteen bytes back is the start of the data. The eight bytes written there
  // complete the record, although the position then is only 8.
  ASSERT_EQ(limeWriterSeek(w, -16, 1), LIME_OK);
  n = 8;
  ASSERT_EQ(limeWriteRecordData("AAAAAAAA", &n, w), LIME_OK);
  EXPECT_EQ(w->header_allowed, 1);  // every byte written: closed
  // Before the first data byte is refused; beyond the end stops there.
  h = limeCreateHeader(1, 1, "z", 4);
  ASSERT_EQ(limeWriteRecordHeader(h, w), LIME_OK);
  limeDestroyHeader(h);
  CaptureStdout();
  CaptureStderr();
  EXPECT_EQ(limeWriterSeek(w, -1, 0), LIME_ERR_SEEK_FAILED);
  EXPECT_EQ(limeWriterSeek(w, 100, 0), LIME_OK);
  EXPECT_EQ(capturedOut(), "");
  EXPECT_EQ(capturedErr(),
            "skipWriterBytes: can't seek before the start of the data\nSeeking past end of data\n");
  // The seek to 100 returned LIME_OK and printed a message, but the position went no further than
  // the record's 4 bytes.
  EXPECT_EQ(w->position, 4u);
  EXPECT_EQ(limeWriterCloseRecord(w), LIME_OK);
  limeDestroyWriter(w);
  std::fclose(f);

  Bytes file = readFile(path);
  // The last record never received data, yet closing it still accounts for its 4 bytes and 4 of
  // padding: 472 bytes in total.
  ASSERT_EQ(file.size(), 144u + 16 + 144 + 16 + 144 + 8);
  EXPECT_EQ(std::string(file.begin() + 144, file.begin() + 149), "hello");
  EXPECT_EQ(Bytes(file.begin() + 160, file.begin() + 304), rawHeader(0x40, 16, "placed"));
  EXPECT_EQ(std::string(file.begin() + 304, file.begin() + 320), "AAAAAAAABBBBBBBB");
}

TEST(Lime, ReadingWithinARecord) {
  const std::string path = scratchPath("readin.lime");
  Bytes d40 = pattern(40, 1), d3 = pattern(3, 2);
  writeRecords(path, {{1, 0, "forty", d40}, {0, 1, "three", d3}});
  FILE* f = std::fopen(path.c_str(), "rb");
  LimeFileReader* r = limeCreateReader(f);
  ASSERT_EQ(limeReaderNextRecord(r), LIME_OK);
  Bytes buf(100);
  uint64_t n = 0;
  // A request for zero bytes succeeds and must not be mistaken for the end of the record.
  EXPECT_EQ(limeReaderReadData(buf.data(), &n, r), LIME_OK);  // nothing asked
  EXPECT_EQ(limeReaderSeek(r, 10, 0), LIME_OK);
  n = 4;
  EXPECT_EQ(limeReaderReadData(buf.data(), &n, r), LIME_OK);
  EXPECT_EQ(Bytes(buf.begin(), buf.begin() + 4), Bytes(d40.begin() + 10, d40.begin() + 14));
  // After the read the position is 14, so six back is 8. The request for 100 bytes then gets the
  // 40 - 8 = 32 that remain.
  EXPECT_EQ(limeReaderSeek(r, -6, 1), LIME_OK);
  n = 100;
  EXPECT_EQ(limeReaderReadData(buf.data(), &n, r), LIME_OK);
  EXPECT_EQ(n, 32u);
  EXPECT_EQ(Bytes(buf.begin(), buf.begin() + 32), Bytes(d40.begin() + 8, d40.end()));
  n = 1;
  EXPECT_EQ(limeReaderReadData(buf.data(), &n, r), LIME_END_OF_RECORD);
  CaptureStderr();
  EXPECT_EQ(limeReaderSeek(r, 0, 7), LIME_ERR_SEEK_FAILED);
  EXPECT_EQ(capturedErr(), "limeReaderSeek code 7 not implemented yet\n");
  CaptureStderr();
  EXPECT_EQ(limeReaderSeek(r, -1, 0), LIME_ERR_SEEK_FAILED);
  // The refused seek must leave the reader usable: going to the start still works.
  EXPECT_EQ(limeReaderSeek(r, 0, 0), LIME_OK);
  EXPECT_EQ(capturedErr(), "skipReaderBytes: can't seek before the start of the data\n");
  // Past the end stops at the end and leaves the stream at the next header.
  CaptureStdout();
  CaptureStderr();
  EXPECT_EQ(limeReaderSeek(r, 1000, 1), LIME_OK);
  EXPECT_EQ(capturedOut(), "");
  EXPECT_EQ(capturedErr(), "Seeking past end of data\n");
  // 144 + 40; forty is a multiple of 8, so no padding lies between the data and the next header.
  EXPECT_EQ(ftello(f), 184);
  ASSERT_EQ(limeReaderNextRecord(r), LIME_OK);
  EXPECT_EQ(std::string(limeReaderType(r)), "three");
  // Closing the record skips its padding.
  EXPECT_EQ(limeReaderCloseRecord(r), LIME_OK);
  // The second record takes 144 + 3 + 5 = 152 bytes, of which the last five are skipped by the
  // close.
  EXPECT_EQ(ftello(f), 184 + 152);
  limeDestroyReader(r);
  std::fclose(f);
}

TEST(Lime, ReaderPointerAndStateCopy) {
  const std::string path = scratchPath("pointer.lime");
  Bytes a = pattern(21, 5), b = pattern(64, 6);
  writeRecords(path, {{1, 0, "a", a}, {0, 1, "b", b}});
  FILE* f = std::fopen(path.c_str(), "rb");
  LimeFileReader* r = limeCreateReader(f);
  ASSERT_EQ(limeReaderNextRecord(r), LIME_OK);
  // The pointer already gives the next header, 21 data bytes and 3 of padding further on, while
  // none of the first record's data have been read.
  const off_t second = limeGetReaderPointer(r);
  EXPECT_EQ(second, 144 + 24);
  ASSERT_EQ(limeReaderNextRecord(r), LIME_OK);
  Bytes buf(64);
  uint64_t n = 10;
  ASSERT_EQ(limeReaderReadData(buf.data(), &n, r), LIME_OK);

  // A copy restored into another reader of the file continues there.
  LimeFileReader copy = *r;
  FILE* g = std::fopen(path.c_str(), "rb");
  LimeFileReader* r2 = limeCreateReader(g);
  // Taking the state also has to move the stream of g, which so far stands at the beginning of the
  // file.
  ASSERT_EQ(limeReaderSetState(r2, &copy), LIME_OK);
  EXPECT_EQ(limeReaderType(r2), nullptr);  // the header stays the reader's own
  // Asks for more than is left: 10 of the 64 bytes were consumed before the copy was made, so 54
  // remain.
  n = 64;
  ASSERT_EQ(limeReaderReadData(buf.data(), &n, r2), LIME_OK);
  EXPECT_EQ(n, 54u);
  EXPECT_EQ(Bytes(buf.begin(), buf.begin() + 54), Bytes(b.begin() + 10, b.end()));
  limeDestroyReader(r2);
  std::fclose(g);

  // Back to the second record's header: the reader starts afresh there.
  ASSERT_EQ(limeSetReaderPointer(r, second), LIME_OK);
  EXPECT_EQ(limeReaderType(r), nullptr);
  ASSERT_EQ(limeReaderNextRecord(r), LIME_OK);
  EXPECT_EQ(std::string(limeReaderType(r)), "b");
  // A negative offset is refused before the reader gives up its current record, as the next line
  // confirms.
  EXPECT_EQ(limeSetReaderPointer(r, -5), LIME_ERR_SEEK_FAILED);
  EXPECT_EQ(std::string(limeReaderType(r)), "b");  // unchanged
  limeDestroyReader(r);
  std::fclose(f);
}

TEST(Lime, WriterStateCopyRestartsRecord) {
  const std::string path = scratchPath("wstate.lime");
  FILE* f = std::fopen(path.c_str(), "wb");
  LimeFileWriter* w = limeCreateWriter(f);
  LimeHeader* h = limeCreateHeader(1, 1, "s", 16);
  ASSERT_EQ(limeWriteRecordHeader(h, w), LIME_OK);
  limeDestroyHeader(h);
  // The copy is made after the header and before any data, so it describes a record that is open
  // and empty.
  LimeFileWriter copy = *w;
  uint64_t n = 16;
  ASSERT_EQ(limeWriteRecordData("AAAAAAAAAAAAAAAA", &n, w), LIME_OK);
  // Without this the record would count as complete and take no more data. Restored, the writer
  // returns to the first data byte and the second write replaces the first.
  ASSERT_EQ(limeWriterSetState(w, &copy), LIME_OK);
  n = 16;
  ASSERT_EQ(limeWriteRecordData("BBBBBBBBBBBBBBBB", &n, w), LIME_OK);
  limeDestroyWriter(w);
  std::fclose(f);
  Bytes file = readFile(path);
  // 144 + 16 bytes: the data were overwritten in place, not appended.
  ASSERT_EQ(file.size(), 160u);
  EXPECT_EQ(std::string(file.begin() + 144, file.end()), "BBBBBBBBBBBBBBBB");
}

// A reader or writer made with its file's name names it in its messages,
// a failed seek of the stream included, and keeps its own name when it
// takes a state copied from another one.
TEST(Lime, NamedReaderAndWriterNameTheirFile) {
  // A pipe has no position, which gives a seek that is certain to fail without a damaged file.
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  FILE* in = fdopen(ends[0], "rb");
  ASSERT_NE(in, nullptr);
  LimeFileReader* r = limeCreateReader(in, "pipe-in");
  LimeFileReader r_copy = *r;
  // The copy differs in its name alone, so a message with this word would show that the state had
  // brought its name along.
  r_copy.name = "elsewhere";
  CaptureStderr();
  EXPECT_EQ(limeReaderSetState(r, &r_copy), LIME_ERR_SEEK_FAILED);  // a pipe cannot seek
  EXPECT_EQ(limeReaderSeek(r, 0, 7), LIME_ERR_SEEK_FAILED);
  EXPECT_EQ(capturedErr(),
            "fseek returned -1 (file pipe-in)\n"
            "limeReaderSeek code 7 not implemented yet (file pipe-in)\n");
  limeDestroyReader(r);
  std::fclose(in);
  // Closing the stream also closed the read end given to fdopen; the write end has no stream and
  // is closed by hand.
  close(ends[1]);

  const std::string path = scratchPath("named.lime");
  FILE* f = std::fopen(path.c_str(), "wb");
  LimeFileWriter* w = limeCreateWriter(f, path.c_str());
  LimeFileWriter w_copy = *w;
  w_copy.name = "elsewhere";
  // On a regular file the seek works and the state is taken. The message below must nevertheless
  // carry the writer's own path.
  ASSERT_EQ(limeWriterSetState(w, &w_copy), LIME_OK);
  CaptureStderr();
  EXPECT_EQ(limeWriterSeek(w, 0, 7), LIME_ERR_WRITE_FAILED);
  EXPECT_EQ(capturedErr(), "limeWriterSeek code 7 not implemented yet (file " + path + ")\n");
  limeDestroyWriter(w);
  std::fclose(f);
}

// Files the reader must refuse or end on, without trusting their contents.
TEST(Lime, MalformedFiles) {
  // name labels the trace, bytes is the whole file, and status and err are what the first
  // limeReaderNextRecord must return and print.
  struct Case {
    const char* name;
    Bytes bytes;
    int status;
    const char* err;
  };
  Bytes good = rawHeader(0xC0, 8, "ok");
  Bytes good_file = good;
  good_file.resize(152, 1);
  Bytes partial = good_file;
  partial.resize(152 + 10, 0x45);  // the file ends inside the next header
  Bytes bad_magic = rawHeader(0xC0, 0, "x", 0x12345678U);
  // The header promises 1000 bytes and 999 follow, the smallest shortfall that has to be noticed.
  Bytes too_long = rawHeader(0xC0, 1000, "x");
  too_long.resize(144 + 999);  // one byte short of what the header claims
  // With the largest 64-bit length, adding it to the position would wrap round and look small. The
  // length has to be compared with what is left, 200 - 144 = 56 bytes.
  Bytes huge = rawHeader(0xC0, ~0ULL, "x");
  huge.resize(200);
  // The cases fall in two groups: a file that stops before a full header is a silent end of file,
  // while a complete header with a wrong magic number or an impossible length is a read error with
  // two lines of explanation.
  const Case cases[] = {
      {"empty", {}, LIME_END_OF_FILE, ""},
      {"short header", Bytes(good.begin(), good.begin() + 100), LIME_END_OF_FILE, ""},
      // The reader's own line follows the reason, on the same stream.
      {"bad magic", bad_magic, LIME_ERR_READ_FAILED,
       "lime::readAndParseHeader: wrong magic number: read 12345678 but wanted 456789ab\n"
       "limeReaderNextRecord returning -8\n"},
      {"length beyond file", too_long, LIME_ERR_READ_FAILED,
       "lime::readAndParseHeader: data length 1000 exceeds the 999 bytes left in the file\n"
       "limeReaderNextRecord returning -8\n"},
      {"huge length", huge, LIME_ERR_READ_FAILED,
       "lime::readAndParseHeader: data length 18446744073709551615 exceeds the 56 bytes left "
       "in the file\nlimeReaderNextRecord returning -8\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = scratchPath("bad.lime");
    writeFile(path, c.bytes);
    FILE* f = std::fopen(path.c_str(), "rb");
    LimeFileReader* r = limeCreateReader(f);
    CaptureStdout();
    CaptureStderr();
    EXPECT_EQ(limeReaderNextRecord(r), c.status);
    EXPECT_EQ(capturedOut(), "");
    EXPECT_EQ(capturedErr(), c.err);
    // After any of these failures no header is held, so there is no type to return.
    EXPECT_EQ(limeReaderType(r), nullptr);
    limeDestroyReader(r);
    std::fclose(f);
  }
  // A file that ends inside the header after a good record: end of file.
  writeFile(scratchPath("bad.lime"), partial);
  FILE* f = std::fopen(scratchPath("bad.lime").c_str(), "rb");
  LimeFileReader* r = limeCreateReader(f);
  // The first record is sound and must be read normally. The next call passes over its 8 data
  // bytes and then finds 10 of the 144 header bytes, which counts as the end.
  ASSERT_EQ(limeReaderNextRecord(r), LIME_OK);
  CaptureStdout();
  CaptureStderr();
  EXPECT_EQ(limeReaderNextRecord(r), LIME_END_OF_FILE);
  EXPECT_EQ(capturedOut(), "");
  EXPECT_EQ(capturedErr(), "");
  limeDestroyReader(r);
  std::fclose(f);
}

TEST(Lime, ByteOrderHelpers) {
  EXPECT_EQ(lime_big_endian(), __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__);
  // Whatever the host, the converted value's bytes are the big-endian form.
  uint16_t s = big_endian_short(0x0102);
  uint32_t l = big_endian_long(0x01020304U);
  uint64_t ll = big_endian_long_long(0x0102030405060708ULL);
  unsigned char b[8];
  // Copying to bytes shows the order in memory, which is what would reach a file; comparing the
  // integers would depend on the host.
  std::memcpy(b, &s, 2);
  EXPECT_EQ(Bytes(b, b + 2), (Bytes{1, 2}));
  std::memcpy(b, &l, 4);
  EXPECT_EQ(Bytes(b, b + 4), (Bytes{1, 2, 3, 4}));
  std::memcpy(b, &ll, 8);
  EXPECT_EQ(Bytes(b, b + 8), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
  // Converting twice gives back the value on either kind of host, so the same function serves for
  // reading and writing.
  EXPECT_EQ(big_endian_long(big_endian_long(0xCAFEF00DU)), 0xCAFEF00DU);

  for (size_t size : {1u, 2u, 4u, 8u}) {
    Bytes buf = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    // The count is given in words, so 16 / size always covers the whole buffer. Size 1 must change
    // nothing.
    lime_byte_swap(buf.data(), size, 16 / size);
    // Byte i comes from the mirrored place in its own word. For size 4 and i = 5 the word holds 5
    // to 8, reversed 8, 7, 6, 5, and the formula gives 4 + 2 + 1 = 7.
    for (size_t i = 0; i < 16; ++i)
      EXPECT_EQ(buf[i], (i / size) * size + (size - 1 - i % size) + 1) << size << " " << i;
  }
}

}  // namespace
