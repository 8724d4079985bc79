// Reading building-block files back, independently of the writer: the
// big-endian words, the path blocks, the 104-byte footer, and a CRC-32 of
// their own (a table made here from the reflected polynomial 0xEDB88320).
//   crc32Of(bytes, n)   the standard CRC-32 of n bytes.
//   readBBFile(name, nt, nmom)  the file parsed with nt record positions and
//       nmom momentum records per gamma; throws a std::string when the
//       bytes do not fit that layout.
//   BBFile: paths (codes), records[path][gamma][mom] (momentum and the
//       (re, im) pairs), the footer fields, the bytes before the CRC and
//       the CRC stored.
#ifndef VELTRA_TESTS_BUILDING_BLOCKS_TEST_UTIL_H
#define VELTRA_TESTS_BUILDING_BLOCKS_TEST_UTIL_H

#include <array>
#include <complex>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace bbtest {

inline uint32_t crc32Of(const unsigned char* p, size_t n) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

struct MomRecord {
  int mom[3];
  std::vector<std::complex<float>> values;
};

struct BBFile {
  std::vector<std::vector<int>> paths;
  std::vector<std::vector<std::vector<MomRecord>>> records;  // [path][gamma][mom]
  int flavor, zero0, gamma, extents[4], decay_dir, t1, t2, links, npaths, nmom, sink_mom[3];
  std::string name;  // the 64 bytes as stored
  uint32_t crc_stored, crc_computed;
  int zero1, three;
  size_t size;
};

class BigEndian {
 public:
  explicit BigEndian(const std::vector<unsigned char>& b) : b_(b) {}
  uint32_t u(int n) {
    if (pos_ + n > b_.size()) throw std::string("building-block file too short");
    uint32_t v = 0;
    for (int k = 0; k < n; ++k) v = (v << 8) | b_[pos_++];
    return v;
  }
  int u16() { return static_cast<int>(u(2)); }
  int s16() { return static_cast<int16_t>(u(2)); }
  float f32() {
    const uint32_t w = u(4);
    float f;
    std::memcpy(&f, &w, 4);
    return f;
  }
  size_t pos() const { return pos_; }

 private:
  const std::vector<unsigned char>& b_;
  size_t pos_ = 0;
};

inline std::vector<unsigned char> bytesOf(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::string("cannot open ") + file;
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>());
}

inline BBFile readBBFile(const std::string& file, int nt, int nmom) {
  const std::vector<unsigned char> b = bytesOf(file);
  if (b.size() < 104) throw std::string("building-block file shorter than its footer");
  BBFile r;
  r.size = b.size();
  BigEndian in(b);
  const size_t body = b.size() - 104;
  while (in.pos() < body) {
    std::vector<int> path(in.u16());
    for (int& c : path) c = in.u16();
    r.paths.push_back(path);
    r.records.emplace_back(16);
    for (int g = 0; g < 16; ++g)
      for (int k = 0; k < nmom; ++k) {
        MomRecord m;
        for (int& c : m.mom) c = in.s16();
        for (int t = 0; t < nt; ++t) {
          const float re = in.f32();
          m.values.emplace_back(re, in.f32());
        }
        r.records.back()[g].push_back(m);
      }
  }
  if (in.pos() != body) throw std::string("path blocks run into the footer");
  r.flavor = in.s16();
  r.zero0 = in.u16();
  r.name.assign(reinterpret_cast<const char*>(&b[in.pos()]), 64);
  for (int k = 0; k < 64; ++k) in.u(1);
  r.gamma = in.s16();
  for (int& e : r.extents) e = in.u16();
  r.decay_dir = in.s16();
  r.t1 = in.s16();
  r.t2 = in.s16();
  r.links = in.u16();
  r.npaths = in.u16();
  r.nmom = in.u16();
  for (int& c : r.sink_mom) c = in.s16();
  r.crc_computed = crc32Of(b.data(), in.pos());
  r.crc_stored = in.u(4);
  r.zero1 = in.u16();
  r.three = in.u16();
  return r;
}

}  // namespace bbtest

#endif
