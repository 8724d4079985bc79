// Small helpers of the record-layer tests: scratch files and raw bytes.
#ifndef VELTRA_TESTS_RECORDIO_UTIL_H
#define VELTRA_TESTS_RECORDIO_UTIL_H

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <string>
#include <vector>

namespace recordio_test {

using Bytes = std::vector<unsigned char>;

// A fresh scratch directory for this process, removed with its files when
// the process ends.
struct ScratchDir {
  std::string path;
  ScratchDir() {
    char tmpl[] = "/tmp/veltra-recordio-XXXXXX";
    char* d = mkdtemp(tmpl);
    path = d ? d : "";
  }
  ~ScratchDir() {
    if (path.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

inline const std::string& scratchDir() {
  static ScratchDir dir;
  return dir.path;
}

inline std::string scratchPath(const std::string& name) { return scratchDir() + "/" + name; }

inline Bytes readFile(const std::string& path) {
  Bytes b;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return b;
  int c;
  while ((c = std::fgetc(f)) != EOF) b.push_back(static_cast<unsigned char>(c));
  std::fclose(f);
  return b;
}

inline void writeFile(const std::string& path, const Bytes& b) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  // An empty vector may have no storage; fwrite must not see a null pointer.
  ASSERT_EQ(b.empty() ? 0 : std::fwrite(b.data(), 1, b.size(), f), b.size());
  ASSERT_EQ(std::fclose(f), 0);
}

// A LIME header built byte by byte, independent of the writer.
inline Bytes rawHeader(uint8_t flags, uint64_t length, const std::string& type,
                       uint32_t magic = 0x456789ABU, uint16_t version = 1) {
  Bytes h(144, 0);
  for (int i = 0; i < 4; ++i) h[i] = static_cast<unsigned char>(magic >> (24 - 8 * i));
  h[4] = static_cast<unsigned char>(version >> 8);
  h[5] = static_cast<unsigned char>(version);
  h[6] = flags;
  for (int i = 0; i < 8; ++i) h[8 + i] = static_cast<unsigned char>(length >> (56 - 8 * i));
  for (size_t i = 0; i < type.size() && i < 128; ++i) h[16 + i] = static_cast<unsigned char>(type[i]);
  return h;
}

// Deterministic data bytes for a record of n bytes with a seed.
inline Bytes pattern(size_t n, unsigned seed) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<unsigned char>((i * 131 + seed * 17 + 7) & 0xFF);
  return b;
}

}  // namespace recordio_test

#endif
