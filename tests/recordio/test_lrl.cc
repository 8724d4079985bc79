// LIME record layer: files, records read and written through handles,
// typed search, positioning, appending, state copies and failed writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lrl.h"
#include "recordio_test_util.h"

namespace {

using recordio_test::Bytes;
using recordio_test::pattern;
using recordio_test::readFile;
using recordio_test::scratchPath;
using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStderr;
using testing::internal::GetCapturedStdout;

// The layer's messages go to the error stream; nothing reaches stdout.
void capture() {
  // A capture has to be ended by reported() before the next one starts, since googletest allows
  // one capturer per stream at a time.
  CaptureStdout();
  CaptureStderr();
}
std::string reported() {
  std::fflush(stdout);
  std::fflush(stderr);
  // Fetching the text of a stream also ends its capture, so stdout is fetched even though it has
  // to be empty. A test that calls reported() therefore checks for stray output as well.
  EXPECT_EQ(GetCapturedStdout(), "");
  return GetCapturedStderr();
}

// One record to write: message begin and message end flags, type and data. There is no size field
// because writeAll declares data.size() in the header.
struct Rec {
  int mb, me;
  const char* type;
  Bytes data;
};

// Writes the records in the given order, each declared at the exact length of its data and closed
// before the next is opened. A failed ASSERT returns from this helper alone, so the calling test
// goes on.
void writeAll(const std::string& path, int mode, const std::vector<Rec>& recs) {
  LRL_OutFile* fw = LRL_open_write_file(path.c_str(), mode);
  ASSERT_NE(fw, nullptr);
  for (const Rec& r : recs) {
    LRL_OutRecord* rec = LRL_open_write_record(fw, r.mb, r.me, r.data.size(), r.type);
    ASSERT_NE(rec, nullptr) << r.type;
    EXPECT_EQ(LRL_write_bytes(rec, reinterpret_cast<const char*>(r.data.data()), r.data.size()),
              r.data.size());
    EXPECT_EQ(LRL_close_write_record(rec), 0);
  }
  EXPECT_EQ(LRL_close_write_file(fw), 0);
}

// Reads every record of a file as (type, data).
std::vector<std::pair<std::string, Bytes>> readAll(const std::string& path) {
  std::vector<std::pair<std::string, Bytes>> out;
  LRL_InFile* fr = LRL_open_read_file(path.c_str());
  EXPECT_NE(fr, nullptr);
  // Fatal googletest assertions need a void function, so a failed open is recorded by EXPECT_NE
  // and then left by hand with an empty list.
  if (fr == nullptr) return out;
  for (;;) {
    uint64_t size = 1234;
    const char* type = nullptr;
    // Starts at a value the checks below do not expect, so a call that leaves status untouched
    // shows up.
    int status = 99;
    LRL_InRecord* rec = LRL_open_read_record(fr, &size, &type, &status);
    // A null record ends the loop whatever the cause, so a damaged file cannot keep it running;
    // the status check tells a true end from an error.
    if (rec == nullptr) {
      EXPECT_EQ(status, LRL_END_OF_FILE);
      break;
    }
    EXPECT_EQ(status, LRL_OK);
    Bytes data(size);
    EXPECT_EQ(LRL_read_bytes(rec, reinterpret_cast<char*>(data.data()), size), size);
    out.emplace_back(type, data);
    EXPECT_EQ(LRL_close_read_record(rec), 0);
  }
  EXPECT_EQ(LRL_close_read_file(fr), 0);
  return out;
}

TEST(Lrl, WriteThenReadRecordsIncludingEmptyOnes) {
  const std::string path = scratchPath("lrl-rt.lime");
  // The lengths cover the padding to 8 bytes: 13 needs 3 bytes, 0 needs none, 262147 needs 5 and 8
  // needs none. The flags make two messages, the first of three records and the second of one
  // record with both flags set.
  std::vector<Rec> recs = {{1, 0, "first", pattern(13, 1)},
                           {0, 0, "empty", {}},
                           {0, 1, "big", pattern(262144 + 3, 2)},
                           {1, 1, "alone", pattern(8, 3)}};
  writeAll(path, 0, recs);
  auto back = readAll(path);
  ASSERT_EQ(back.size(), recs.size());
  for (size_t i = 0; i < recs.size(); ++i) {
    EXPECT_EQ(back[i].first, recs[i].type);
    EXPECT_EQ(back[i].second, recs[i].data);
  }
  // A zero-length record is read (0 bytes) whatever is asked, not fatal.
  LRL_InFile* fr = LRL_open_read_file(path.c_str());
  const char* wanted[] = {"empty"};
  uint64_t size = 99;
  int status = 99;
  // The search passes over "first" and stops at "empty". The type is not wanted here, so null is
  // passed for it.
  LRL_InRecord* rec = LRL_open_read_target_record(fr, wanted, 1, &size, nullptr, &status);
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(size, 0u);
  char buf[16];
  EXPECT_EQ(LRL_read_bytes(rec, buf, 16), 0u);
  EXPECT_EQ(LRL_read_bytes(rec, buf, 0), 0u);
  EXPECT_EQ(LRL_close_read_record(rec), 0);
  LRL_close_read_file(fr);
}

TEST(Lrl, ShortReadsAndWritesAtRecordEnds) {
  const std::string path = scratchPath("lrl-ends.lime");
  LRL_OutFile* fw = LRL_open_write_file(path.c_str(), 1);
  // The header fixes the length at 8 before any data come, so of the ten characters offered
  // "01234567" is taken, and the return value tells the caller so.
  LRL_OutRecord* rec = LRL_open_write_record(fw, 1, 0, 8, "eight");
  EXPECT_EQ(LRL_write_bytes(rec, "0123456789", 10), 8u);  // finishes the record
  EXPECT_EQ(LRL_close_write_record(rec), 0);
  rec = LRL_open_write_record(fw, 0, 1, 40, "forty");
  Bytes d40 = pattern(40, 9);
  EXPECT_EQ(LRL_write_bytes(rec, reinterpret_cast<const char*>(d40.data()), 40), 40u);
  EXPECT_EQ(LRL_close_write_record(rec), 0);
  EXPECT_EQ(LRL_close_write_file(fw), 0);

  LRL_InFile* fr = LRL_open_read_file(path.c_str());
  const char* wanted[] = {"forty"};
  int status = 0;
  LRL_InRecord* in = LRL_open_read_target_record(fr, wanted, 1, nullptr, nullptr, &status);
  ASSERT_NE(in, nullptr);
  Bytes buf(100);
  EXPECT_EQ(LRL_read_bytes(in, reinterpret_cast<char*>(buf.data()), 100), 40u);
  EXPECT_EQ(Bytes(buf.begin(), buf.begin() + 40), d40);
  // The offset counts from the first data byte of the record, not from the current position, which
  // is 40 by now. From 30 there are 40 - 30 = 10 bytes left, so a request for 100 returns 10.
  EXPECT_EQ(LRL_seek_read_record(in, 30), 0);
  EXPECT_EQ(LRL_read_bytes(in, reinterpret_cast<char*>(buf.data()), 100), 10u);
  EXPECT_EQ(Bytes(buf.begin(), buf.begin() + 10), Bytes(d40.begin() + 30, d40.end()));
  capture();
  // The return value is this layer's own error, while the message carries the status -9 and the
  // file name. The refused seek leaves the record open, and it is closed normally below.
  EXPECT_EQ(LRL_seek_read_record(in, -3), LRL_ERR_SEEK);
  EXPECT_NE(reported().find("LRL_seek_read_record: some error has occurred. status is: -9 (file " +
                            path + ")\n"),
            std::string::npos);
  EXPECT_EQ(LRL_close_read_record(in), 0);
  LRL_close_read_file(fr);
  // Null handles move nothing and return a count of 0, so a caller has to compare the count with
  // what it asked for.
  EXPECT_EQ(LRL_read_bytes(nullptr, nullptr, 5), 0u);
  EXPECT_EQ(LRL_write_bytes(nullptr, "x", 1), 0u);
}

TEST(Lrl, TargetRecordSearch) {
  const std::string path = scratchPath("lrl-target.lime");
  writeAll(path, 1,
           {{1, 0, "alpha", {1}}, {0, 0, "beta", {2, 2}}, {0, 0, "gamma", {3}},
            {0, 1, "beta", {4}}});
  LRL_InFile* fr = LRL_open_read_file(path.c_str());
  // The order of this list does not matter; the order in the file does. "beta" comes first in the
  // file and is found although "gamma" is listed before it.
  const char* wanted[] = {"gamma", "beta"};
  uint64_t size = 0;
  const char* type = nullptr;
  int status = 0;
  LRL_InRecord* rec = LRL_open_read_target_record(fr, wanted, 2, &size, &type, &status);
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(std::string(type), "beta");
  // Size 2 shows that this is the first "beta"; the later one holds a single byte.
  EXPECT_EQ(size, 2u);
  EXPECT_EQ(LRL_close_read_record(rec), 0);
  rec = LRL_open_read_target_record(fr, nullptr, 0, &size, &type, &status);  // any type
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(std::string(type), "gamma");
  EXPECT_EQ(LRL_close_read_record(rec), 0);
  // "alpha" is in the file but lies behind the reader. The search goes forward from the current
  // place, passes the last "beta" and meets the end, which is a status and not an error message.
  const char* absent[] = {"delta", "alpha"};
  status = 0;
  capture();
  EXPECT_EQ(LRL_open_read_target_record(fr, absent, 2, &size, &type, &status), nullptr);
  EXPECT_EQ(status, LRL_END_OF_FILE);
  EXPECT_EQ(reported(), "");
  // The end again: still the end, still silent.
  status = 0;
  capture();
  EXPECT_EQ(LRL_open_read_record(fr, &size, &type, &status), nullptr);
  EXPECT_EQ(status, LRL_END_OF_FILE);
  EXPECT_EQ(reported(), "");
  LRL_close_read_file(fr);
}

TEST(Lrl, ReaderPointerAndMessages) {
  const std::string path = scratchPath("lrl-msg.lime");
  // Two messages, of two and three records. With one data byte a record takes 144 bytes of header,
  // 1 of data and 7 of padding, 152 in all.
  writeAll(path, 0,
           {{1, 0, "m1a", {1}}, {0, 1, "m1b", {2}}, {1, 0, "m2a", {3}}, {0, 0, "m2b", {4}},
            {0, 1, "m2c", {5}}});
  LRL_InFile* fr = LRL_open_read_file(path.c_str());
  EXPECT_EQ(LRL_get_reader_pointer(fr), 0);
  capture();
  // Records are skipped up to and including the one whose message end flag is set, with one line
  // of output for each of the two skipped.
  EXPECT_EQ(LRL_next_message(fr), 0);
  EXPECT_EQ(reported(),
            "LRL_next_message skipping msg_end 0 status 0\n"
            "LRL_next_message skipping msg_end 1 status 0\n");
  const off_t second = LRL_get_reader_pointer(fr);
  // The reader now stands at the header of "m2a", after two records of 152 bytes, that is at 304.
  EXPECT_EQ(second, 2 * 152);
  capture();
  EXPECT_EQ(LRL_next_message(fr), 0);
  // The call before passed the second message, so no message is left. The captured text also holds
  // the lines on skipped records, hence the search for one line in it.
  EXPECT_EQ(LRL_next_message(fr), LRL_ERR_NEXT);
  std::string out = reported();
  EXPECT_NE(out.find("LRL_next_message: LIME error -7 (file " + path + ")\n"), std::string::npos);

  // A saved record boundary can be returned to even after the reader has run into the end of the
  // file.
  EXPECT_EQ(LRL_set_reader_pointer(fr, second), 0);
  uint64_t size;
  const char* type;
  int status;
  LRL_InRecord* rec = LRL_open_read_record(fr, &size, &type, &status);
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(std::string(type), "m2a");
  EXPECT_EQ(LRL_next_record(rec), 0);
  // LRL_next_record moves the LIME reader beneath the open handle. The strings handed out by the
  // open call are not refreshed, so the new type is asked of fr->dr.
  EXPECT_EQ(std::string(limeReaderType(fr->dr)), "m2b");
  EXPECT_EQ(LRL_close_read_record(rec), 0);
  EXPECT_EQ(LRL_set_reader_pointer(fr, -1), LRL_ERR_SEEK);
  EXPECT_EQ(LRL_next_record(nullptr), LRL_ERR_NEXT);
  EXPECT_EQ(LRL_next_message(nullptr), LRL_ERR_NEXT);
  LRL_close_read_file(fr);
}

// Mode 2 keeps the file and adds records after it, also when a record is
// closed before its data are complete; other modes start afresh.
TEST(Lrl, AppendAndTruncate) {
  const std::string path = scratchPath("lrl-append.lime");
  // A file left by an earlier run would be appended to, and the record counts below would be
  // wrong.
  std::remove(path.c_str());
  writeAll(path, 2, {{1, 1, "one", pattern(5, 1)}});  // creates the file
  LRL_OutFile* fw = LRL_open_write_file(path.c_str(), 2);
  ASSERT_NE(fw, nullptr);
  // 16 bytes are declared and 3 written. Closing must still leave the record at its full length,
  // or the header of "three" would not stand where a reader looks for it. The 13 bytes not written
  // are left unchecked.
  LRL_OutRecord* rec = LRL_open_write_record(fw, 1, 0, 16, "partial");
  EXPECT_EQ(LRL_write_bytes(rec, "abc", 3), 3u);
  EXPECT_EQ(LRL_close_write_record(rec), 0);
  rec = LRL_open_write_record(fw, 0, 1, 4, "three");
  EXPECT_EQ(LRL_write_bytes(rec, "wxyz", 4), 4u);
  EXPECT_EQ(LRL_close_write_record(rec), 0);
  EXPECT_EQ(LRL_close_write_file(fw), 0);
  auto back = readAll(path);
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[0].first, "one");
  EXPECT_EQ(back[0].second, pattern(5, 1));
  EXPECT_EQ(back[1].first, "partial");
  EXPECT_EQ(std::string(back[1].second.begin(), back[1].second.begin() + 3), "abc");
  EXPECT_EQ(back[2].first, "three");
  EXPECT_EQ(std::string(back[2].second.begin(), back[2].second.end()), "wxyz");
  // Data lengths 5, 16 and 4 are padded to 8, 16 and 8, each after a 144-byte header.
  EXPECT_EQ(readFile(path).size(), 152u + 160u + 152u);

  writeAll(path, 1, {{1, 1, "fresh", {7}}});
  back = readAll(path);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].first, "fresh");
}

TEST(Lrl, OpenFailuresAndRefusedHeaders) {
  EXPECT_EQ(LRL_open_read_file(scratchPath("no-such-file").c_str()), nullptr);
  const std::string bad = scratchPath("no-such-dir/x.lime");
  capture();
  EXPECT_EQ(LRL_open_write_file(bad.c_str(), 1), nullptr);
  EXPECT_EQ(reported(), "LRL_open_write_file: failed to open " + bad + " for writing\n");

  const std::string refuse = scratchPath("lrl-refuse.lime");
  LRL_OutFile* fw = LRL_open_write_file(refuse.c_str(), 0);
  // With both flags set this record is a complete message, so the next one has to begin a new
  // message.
  LRL_OutRecord* rec = LRL_open_write_record(fw, 1, 1, 0, "ok");
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(LRL_close_write_record(rec), 0);
  capture();
  // A record without the begin flag cannot follow a finished message. The header is refused with
  // status -10, and null is returned instead of a record.
  EXPECT_EQ(LRL_open_write_record(fw, 0, 1, 0, "continues-nothing"), nullptr);
  EXPECT_EQ(reported(),
            "LRL_write_record_header: fatal error. LIME status is: -10 (file " + refuse + ")\n");
  capture();
  EXPECT_EQ(LRL_seek_write_record(nullptr, 0), LRL_ERR_SEEK);
  EXPECT_EQ(reported(), "LRL_seek_write_record: null record writer\n");
  // Closing a null record writer is an error, whereas closing a null file, as below, counts as
  // done and returns 0.
  EXPECT_EQ(LRL_close_write_record(nullptr), LRL_ERR_CLOSE);
  EXPECT_EQ(LRL_open_write_record(nullptr, 1, 1, 0, "x"), nullptr);
  EXPECT_EQ(LRL_close_write_file(fw), 0);
  EXPECT_EQ(LRL_close_write_file(nullptr), 0);
  EXPECT_EQ(LRL_close_read_file(nullptr), 0);
}

TEST(Lrl, PositionedWritesAndWriterState) {
  const std::string path = scratchPath("lrl-wstate.lime");
  LRL_OutFile* fw = LRL_open_write_file(path.c_str(), 0);
  LRL_OutRecord* rec = LRL_open_write_record(fw, 1, 1, 12, "sites");
  void* copy = nullptr;
  size_t csize = 0;
  // The copy is taken before any data are written, so it marks the first data byte. It belongs to
  // the caller until LRL_destroy_writer_state_copy frees it.
  LRL_get_writer_state(rec, &copy, &csize);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(csize, sizeof(LimeFileWriter));
  // The last 4 of the 12 bytes are written first. Going back afterwards must not disturb them.
  EXPECT_EQ(LRL_seek_write_record(rec, 8), 0);
  EXPECT_EQ(LRL_write_bytes(rec, "CCCC", 4), 4u);
  EXPECT_EQ(LRL_set_writer_state(rec, copy), 0);  // back to the first data byte
  EXPECT_EQ(LRL_write_bytes(rec, "AAAA", 4), 4u);
  EXPECT_EQ(LRL_write_bytes(rec, "BBBB", 4), 4u);
  EXPECT_EQ(LRL_close_write_record(rec), 0);
  LRL_destroy_writer_state_copy(copy);
  EXPECT_EQ(LRL_close_write_file(fw), 0);
  Bytes file = readFile(path);
  // 12 data bytes are padded to 16. The writer stands at byte 8 when the record is closed, so
  // closing has to keep "CCCC" and put the padding behind it.
  ASSERT_EQ(file.size(), 144u + 16);
  EXPECT_EQ(std::string(file.begin() + 144, file.begin() + 156), "AAAABBBBCCCC");
  for (size_t i = 156; i < file.size(); ++i) EXPECT_EQ(file[i], 0);
}

TEST(Lrl, ReaderStateMovesAnotherReaderToTheRecord) {
  const std::string path = scratchPath("lrl-rstate.lime");
  Bytes d = pattern(50, 4);
  writeAll(path, 0, {{1, 0, "skip", pattern(9, 1)}, {0, 1, "data", d}});
  LRL_InFile* a = LRL_open_read_file(path.c_str());
  LRL_InFile* b = LRL_open_read_file(path.c_str());
  const char* wanted[] = {"data"};
  int status;
  LRL_InRecord* ra = LRL_open_read_target_record(a, wanted, 1, nullptr, nullptr, &status);
  ASSERT_NE(ra, nullptr);
  char buf[64];
  // Moves the first reader to byte 20 before its state is copied. The other reader still gets all
  // 50 bytes below, so this offset is not restored.
  EXPECT_EQ(LRL_read_bytes(ra, buf, 20), 20u);
  void* copy;
  size_t csize;
  LRL_get_reader_state(ra, &copy, &csize);
  ASSERT_EQ(csize, sizeof(LimeFileReader));
  // Restoring puts the other reader at the first data byte of the record.
  LRL_InRecord rb{b};
  // rb is a plain handle around the open file b, not one returned by an open call, so it is not
  // passed to LRL_close_read_record.
  EXPECT_EQ(LRL_set_reader_state(&rb, copy), 0);
  EXPECT_EQ(LRL_read_bytes(&rb, buf, 64), 50u);
  EXPECT_EQ(Bytes(buf, buf + 50), d);
  EXPECT_EQ(LRL_set_reader_state(&rb, nullptr), LRL_ERR_STATE);
  LRL_destroy_reader_state_copy(copy);
  EXPECT_EQ(LRL_close_read_record(ra), 0);
  LRL_close_read_file(a);
  LRL_close_read_file(b);
}

// Buffered data that cannot reach the disk make the close fail.
TEST(Lrl, CloseOfUnwritableFileFails) {
  // On Linux /dev/full can be opened, but writes to it fail for lack of space.
  FILE* probe = std::fopen("/dev/full", "wb");
  if (probe == nullptr) GTEST_SKIP() << "/dev/full not available";
  std::fclose(probe);
  LRL_OutFile* fw = LRL_open_write_file("/dev/full", 1);
  ASSERT_NE(fw, nullptr);
  LRL_OutRecord* rec = LRL_open_write_record(fw, 1, 1, 4, "small");
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(LRL_write_bytes(rec, "abcd", 4), 4u);  // buffered, not yet on disk
  capture();
  LRL_close_write_record(rec);  // may or may not flush, depending on the library
  // The write above reported success, so the result of closing the file is where a caller learns
  // that data were lost.
  EXPECT_EQ(LRL_close_write_file(fw), LRL_ERR_CLOSE);
  std::string out = reported();
  EXPECT_NE(out.find("LRL_close_write_file: error writing or closing the file (file /dev/full)\n"),
            std::string::npos)
      << out;
}

}  // namespace
