// Sharing one record between nodes: node 0 finds a record and sends its
// reader state (as bytes) or the record boundary to the others, which then
// read the same record through readers of their own.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kiv.h"
#include "lrl.h"
#include "recordio_test_util.h"

namespace {

using recordio_test::Bytes;
using recordio_test::pattern;

// Node 0 writes the file; every node gets its path.
std::string sharedFile() {
  std::vector<char> path(256, '\0');
  if (KIV_get_node_number() == 0) {
    std::string p = recordio_test::scratchPath("shared.lime");
    LRL_OutFile* fw = LRL_open_write_file(p.c_str(), 0);
    LRL_OutRecord* rec = LRL_open_write_record(fw, 1, 0, 11, "head");
    LRL_write_bytes(rec, "hello world", 11);
    LRL_close_write_record(rec);
    Bytes d = pattern(64 * 16, 3);
    rec = LRL_open_write_record(fw, 0, 1, d.size(), "sites");
    LRL_write_bytes(rec, reinterpret_cast<const char*>(d.data()), d.size());
    LRL_close_write_record(rec);
    EXPECT_EQ(LRL_close_write_file(fw), 0);
    p.copy(path.data(), path.size() - 1);
  }
  EXPECT_EQ(KIV_broadcast(path.data(), static_cast<int>(path.size())), 0);
  return std::string(path.data());
}

TEST(LrlShared, ReaderStateCopyPositionsEveryNode) {
  const std::string path = sharedFile();
  const int me = KIV_get_node_number(), nodes = KIV_get_number_of_nodes();
  LRL_InFile* fr = LRL_open_read_file(path.c_str());
  ASSERT_NE(fr, nullptr);
  LRL_InRecord own{fr};
  LRL_InRecord* rec = &own;
  LRL_InRecord* opened = nullptr;
  std::vector<char> state(sizeof(LimeFileReader), 0);
  if (me == 0) {
    const char* wanted[] = {"sites"};
    int status = 0;
    opened = LRL_open_read_target_record(fr, wanted, 1, nullptr, nullptr, &status);
    ASSERT_NE(opened, nullptr);
    rec = opened;
    char skip[5];
    LRL_read_bytes(rec, skip, 5);  // the copy is restored at the first data byte anyway
    void* copy;
    size_t size;
    LRL_get_reader_state(rec, &copy, &size);
    ASSERT_EQ(size, state.size());
    std::memcpy(state.data(), copy, size);
    LRL_destroy_reader_state_copy(copy);
  }
  ASSERT_EQ(KIV_broadcast(state.data(), static_cast<int>(state.size())), 0);
  ASSERT_EQ(LRL_set_reader_state(rec, state.data()), 0);

  // Each node reads the sites of its own share, at their places.
  const Bytes d = pattern(64 * 16, 3);
  for (int s = me; s < 64; s += nodes) {
    char buf[16];
    ASSERT_EQ(LRL_seek_read_record(rec, s * 16), 0);
    ASSERT_EQ(LRL_read_bytes(rec, buf, 16), 16u);
    EXPECT_EQ(Bytes(buf, buf + 16), Bytes(d.begin() + 16 * s, d.begin() + 16 * s + 16)) << s;
  }
  if (opened) LRL_close_read_record(opened);
  LRL_close_read_file(fr);
  int ok = HasFailure() ? 1 : 0;
  KIV_sum_int(&ok);
  EXPECT_EQ(ok, 0);
}

TEST(LrlShared, RecordBoundaryMovesOtherReaders) {
  const std::string path = sharedFile();
  LRL_InFile* fr = LRL_open_read_file(path.c_str());
  ASSERT_NE(fr, nullptr);
  long long where = 0;
  if (KIV_get_node_number() == 0) {
    uint64_t size;
    const char* type;
    int status;
    LRL_InRecord* rec = LRL_open_read_record(fr, &size, &type, &status);
    ASSERT_NE(rec, nullptr);
    where = LRL_get_reader_pointer(fr);
    LRL_close_read_record(rec);
  }
  ASSERT_EQ(KIV_broadcast(&where, sizeof where), 0);
  EXPECT_EQ(where, 144 + 16);
  ASSERT_EQ(LRL_set_reader_pointer(fr, static_cast<off_t>(where)), 0);
  uint64_t size = 0;
  const char* type = nullptr;
  int status = 0;
  LRL_InRecord* rec = LRL_open_read_record(fr, &size, &type, &status);
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(std::string(type), "sites");
  EXPECT_EQ(size, 64u * 16);
  LRL_close_read_record(rec);
  LRL_close_read_file(fr);
}

}  // namespace
