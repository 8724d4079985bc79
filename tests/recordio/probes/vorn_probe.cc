// Drives lattice record files through runs whose exit code and output the
// tests check. Usage: vorn_probe <case> [path] [-kiv-geom e0 e1 ...]
//   flip <path> s|m       writes a field (single file or multifile), flips one
//                         data byte (in the last node's volume file for m),
//                         reads it back; a failed read ends the job (status
//                         1), as the data-parallel reader does
//   write-full            writes a small file to /dev/full
//   grid-roundtrip <path> writes and reads single and multifile sets on a
//                         machine with a grid geometry (routes hop by hop)
//   write-single <path>   writes a single file to be read by another run
//   read-single <path>    reads it back and checks every site
// Each success prints one line ending in "ok" on node 0.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kiv.h"
#include "lrl.h"
#include "vorn.h"
#include "vorn_layout_test_util.h"

namespace {

using namespace vorn_test;

[[noreturn]] void fail(const char* what, int status) {
  std::printf("%s failed with status %d\n", what, status);
  std::fflush(stdout);
  KIV_abort(1);
}

void writeField(const char* path, int volfmt, Field& f, const char* precision) {
  VORN_Layout layout = vornLayout();
  VORN_String* xml = VORN_string_create();
  VORN_Writer* w = VORN_open_write(xml, path, volfmt, &layout, nullptr);
  if (w == nullptr) fail("VORN_open_write", -1);
  VORN_RecordInfo* info = VORN_create_record_info(VORN_FIELD, "Lattice", precision, 3, 4,
                                                  static_cast<int>(f.datum()), 1);
  int st = VORN_write(w, info, xml, fieldGet, f.datum(), f.word, &f);
  if (st != 0) fail("VORN_write", st);
  VORN_destroy_record_info(info);
  VORN_close_write(w);
  VORN_string_destroy(xml);
  KIV_barrier();
}

// Reads one field record into a cleared copy of f; true when it equals f.
bool readField(const char* path, const Field& f) {
  VORN_Layout layout = vornLayout();
  VORN_Reader* r = VORN_open_read(nullptr, path, &layout, nullptr);
  if (r == nullptr) fail("VORN_open_read", -1);
  int st = VORN_read_record_info(r, nullptr, nullptr);
  if (st != 0) fail("VORN_read_record_info", st);
  Field back = f;
  back.clear();
  st = VORN_read_record_data(r, fieldPut, f.datum(), f.word, &back);
  if (st != 0) fail("VORN_read_record_data", st);
  DML_Checksum want = expectedChecksum(f);
  bool same = back.data == f.data && VORN_get_reader_last_checksuma(r) == want.suma &&
              VORN_get_reader_last_checksumb(r) == want.sumb;
  VORN_close_read(r);
  int bad = same ? 0 : 1;
  KIV_sum_int(&bad);
  return bad == 0;
}

// Flips one byte of the first binary data record of a file.
void flipDataByte(const std::string& file) {
  LRL_InFile* fr = LRL_open_read_file(file.c_str());
  if (fr == nullptr) fail("open for flipping", -1);
  uint64_t offset = 0;
  for (;;) {
    const char* type = nullptr;
    uint64_t size = 0;
    int status = 0;
    LRL_InRecord* rec = LRL_open_read_record(fr, &size, &type, &status);
    if (rec == nullptr) fail("finding the data record", status);
    bool data = std::strcmp(type, "trelvo-binary-data") == 0;
    if (data) offset = fr->dr->data_start + size / 2;
    LRL_close_read_record(rec);
    if (data) break;
  }
  LRL_close_read_file(fr);
  FILE* fp = std::fopen(file.c_str(), "r+b");
  std::fseek(fp, static_cast<long>(offset), SEEK_SET);
  int c = std::fgetc(fp);
  std::fseek(fp, static_cast<long>(offset), SEEK_SET);
  std::fputc(c ^ 0x10, fp);
  std::fclose(fp);
}

int run(const std::vector<std::string>& args) {
  const std::string what = args.size() > 0 ? args[0] : "";
  const std::string path = args.size() > 1 ? args[1] : "";
  const bool master = KIV_get_node_number() == 0;
  if (what == "flip") {
    const bool multi = args.size() > 2 && args[2] == "m";
    setLattice({4, 4, 4, 8});
    Field f = testField(8, 12, 1);
    writeField(path.c_str(), multi ? VORN_MULTIFILE : VORN_SINGLEFILE, f, "D");
    const int last = KIV_get_number_of_nodes() - 1;
    if (KIV_get_node_number() == (multi ? last : 0)) {
      char name[512];
      if (multi)
        std::snprintf(name, sizeof name, "%s.vol%04d", path.c_str(), last);
      else
        std::snprintf(name, sizeof name, "%s", path.c_str());
      flipDataByte(name);
    }
    KIV_barrier();
    readField(path.c_str(), f);
    if (master) std::printf("read ok\n");
    return 0;
  }
  if (what == "write-full") {
    setLattice({2, 2, 2, 2});
    Field f = testField(8, 1, 0);
    writeField("/dev/full", VORN_SINGLEFILE, f, "D");
    if (master) std::printf("closed ok\n");
    return 0;
  }
  if (what == "grid-roundtrip") {
    if (KIV_get_msg_passing_type() != 1) fail("grid-roundtrip without -kiv-geom", -1);
    int st = KIV_declare_logical_topology(KIV_get_allocated_dimensions(),
                                          KIV_get_allocated_number_of_dimensions());
    if (st != 0) fail("KIV_declare_logical_topology", st);
    setLattice({4, 4, 4, 8});
    bool ok = true;
    for (int volfmt : {VORN_SINGLEFILE, VORN_MULTIFILE}) {
      Field f = testField(8, 20, volfmt);
      std::string p = path + std::to_string(volfmt);
      writeField(p.c_str(), volfmt, f, "D");
      ok = readField(p.c_str(), f) && ok;
    }
    if (!ok) fail("grid-roundtrip", 1);
    if (master) std::printf("grid roundtrip ok\n");
    return 0;
  }
  if (what == "write-single" || what == "read-single") {
    setLattice({4, 4, 4, 8});
    Field d = testField(8, 18, 2);
    if (what == "write-single") {
      writeField(path.c_str(), VORN_SINGLEFILE, d, "D");
      if (master) std::printf("write ok\n");
      return 0;
    }
    if (!readField(path.c_str(), d)) fail("read-single", 1);
    if (master) std::printf("read ok\n");
    return 0;
  }
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int provided = 0;
  if (KIV_init_msg_passing(&argc, &argv, 0, &provided) != 0) return 1;
  std::vector<std::string> args(argv + 1, argv + argc);
  int rc = run(args);
  std::fflush(stdout);
  KIV_finalize_msg_passing();
  return rc;
}
