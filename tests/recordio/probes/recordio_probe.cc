// Drives the fatal paths of the record layer so that tests can check their
// messages and exit codes. Usage: recordio_probe <case> [scratch file].
//   read-past-end   reads a 40-byte record twice with a 100-byte request
//   write-fails     writes a large record to /dev/full
//   bad-version     reads a file whose header has version 2
//   bad-word-size   lime_byte_swap with word size 3
//   set-null, length-null, ptr-null, realloc-huge   VORN_String failures
//   empty-record    reads a zero-length record (succeeds, prints "read 0")
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "lime.h"
#include "lrl.h"
#include "vorn_util.h"

namespace {

void writeOne(const char* path, uint64_t size) {
  LRL_OutFile* fw = LRL_open_write_file(path, 1);
  std::vector<char> data(size, 'd');
  LRL_OutRecord* rec = LRL_open_write_record(fw, 1, 1, size, "probe");
  LRL_write_bytes(rec, data.data(), size);
  LRL_close_write_record(rec);
  LRL_close_write_file(fw);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string what = argv[1];
  const char* file = argc > 2 ? argv[2] : "recordio_probe.lime";
  if (what == "read-past-end" || what == "empty-record") {
    writeOne(file, what == "empty-record" ? 0 : 40);
    LRL_InFile* fr = LRL_open_read_file(file);
    uint64_t size;
    const char* type;
    int status;
    LRL_InRecord* rec = LRL_open_read_record(fr, &size, &type, &status);
    char buf[100];
    std::printf("read %llu\n", static_cast<unsigned long long>(LRL_read_bytes(rec, buf, 100)));
    std::fflush(stdout);
    std::printf("read %llu\n", static_cast<unsigned long long>(LRL_read_bytes(rec, buf, 100)));
    LRL_close_read_record(rec);
    LRL_close_read_file(fr);
    return 0;
  }
  if (what == "write-fails") {
    LRL_OutFile* fw = LRL_open_write_file("/dev/full", 1);
    if (fw == nullptr) return 3;
    std::vector<char> data(1 << 20, 'd');
    LRL_OutRecord* rec = LRL_open_write_record(fw, 1, 1, data.size(), "big");
    LRL_write_bytes(rec, data.data(), data.size());
    std::printf("write returned\n");
    return 0;
  }
  if (what == "bad-version") {
    unsigned char h[144] = {0x45, 0x67, 0x89, 0xAB, 0, 2, 0xC0, 0};
    FILE* f = std::fopen(file, "wb");
    std::fwrite(h, 1, sizeof h, f);
    std::fclose(f);
    LRL_InFile* fr = LRL_open_read_file(file);
    uint64_t size;
    const char* type;
    int status;
    LRL_open_read_record(fr, &size, &type, &status);
    std::printf("header accepted\n");
    return 0;
  }
  if (what == "bad-word-size") {
    char buf[8] = {};
    lime_byte_swap(buf, 3, 1);
    return 0;
  }
  if (what == "set-null") VORN_string_set(nullptr, "x");
  if (what == "length-null") VORN_string_length(nullptr);
  if (what == "ptr-null") VORN_string_ptr(nullptr);
  if (what == "realloc-huge") {
    VORN_String* s = VORN_string_create();
    VORN_string_realloc(s, SIZE_MAX / 2);
  }
  return 0;
}
