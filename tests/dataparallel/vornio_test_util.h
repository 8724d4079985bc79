// Helpers of the lattice record file tests: fields whose every word is a
// known function of the global site rank (so file bytes and checksums are
// known without any layout), the expected data bytes and record checksum of
// a field in file order, and a raw reader of the LIME records of a file.
#ifndef VELTRA_TESTS_VORNIO_TEST_UTIL_H
#define VELTRA_TESTS_VORNIO_TEST_UTIL_H

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "lime.h"
#include "lrl.h"
#include "zam_crc32.h"
#include "zam_layout.h"
#include "zam_multi.h"
#include "zam_outer.h"
#include "zam_params.h"

namespace vornio_test {

using namespace ZAM;

inline int rankOf(const int* c) {
  const multi1d<int>& L = Layout::lattSize();
  return c[0] + L[0] * (c[1] + L[1] * (c[2] + L[2] * c[3]));
}

// Word k of the site of global rank r of a field with the given seed: a
// value that neither double nor float holds exactly.
inline double wordValue(int r, size_t k, double seed) {
  return (seed * 1.0e6 + r * 1000.0 + static_cast<double>(k)) / 3.0 + 0.1;
}

template <class T>
constexpr size_t wordsPerSite() {
  return sizeof(T) / sizeof(typename WordType<T>::Type_t);
}

// Fills a lattice field: word k of site r holds wordValue(r, k, seed).
template <class T>
void fill(OLattice<T>& f, double seed) {
  typedef typename WordType<T>::Type_t W;
  int c[Nd];
  for (int i = 0; i < Layout::sitesOnNode(); ++i) {
    Layout::siteCoordsOf(Layout::nodeNumber(), i, c);
    W* w = reinterpret_cast<W*>(&f.elem(i));
    for (size_t k = 0; k < wordsPerSite<T>(); ++k)
      w[k] = static_cast<W>(wordValue(rankOf(c), k, seed));
  }
}

template <class T>
void fill(multi1d<OLattice<T>>& a, double seed) {
  for (int e = 0; e < a.size(); ++e) fill(a[e], seed + e);
}

// One-value arrays: word k of element e is wordValue(e, k, seed).
template <class T>
void fill(multi1d<OScalar<T>>& a, double seed) {
  typedef typename WordType<T>::Type_t W;
  for (int e = 0; e < a.size(); ++e) {
    W* w = reinterpret_cast<W*>(&a[e].elem());
    for (size_t k = 0; k < wordsPerSite<T>(); ++k) w[k] = static_cast<W>(wordValue(e, k, seed));
  }
}

// True when every on-node word of a and b has the same bits.
template <class T>
bool sameBits(const OLattice<T>& a, const OLattice<T>& b) {
  return std::memcmp(a.getF(), b.getF(), sizeof(T) * Layout::sitesOnNode()) == 0;
}
template <class T>
bool sameBits(const multi1d<OLattice<T>>& a, const multi1d<OLattice<T>>& b) {
  if (a.size() != b.size()) return false;
  for (int e = 0; e < a.size(); ++e)
    if (!sameBits(a[e], b[e])) return false;
  return true;
}
template <class T>
bool sameBits(const multi1d<OScalar<T>>& a, const multi1d<OScalar<T>>& b) {
  if (a.size() != b.size()) return false;
  for (int e = 0; e < a.size(); ++e)
    if (std::memcmp(&a[e].elem(), &b[e].elem(), sizeof(T)) != 0) return false;
  return true;
}

// ---- File order ------------------------------------------------------------------------
template <class W>
void appendBigEndian(std::vector<unsigned char>& out, W w) {
  unsigned char b[sizeof(W)];
  std::memcpy(b, &w, sizeof(W));
  for (size_t i = 0; i < sizeof(W); ++i) out.push_back(b[sizeof(W) - 1 - i]);
}

// The file datum of rank r of `elements` fields filled with seeds seed,
// seed + 1, ...: element after element, every word big-endian.
template <class T>
std::vector<unsigned char> datumBytes(int r, double seed, int elements) {
  typedef typename WordType<T>::Type_t W;
  std::vector<unsigned char> out;
  for (int e = 0; e < elements; ++e)
    for (size_t k = 0; k < wordsPerSite<T>(); ++k)
      appendBigEndian(out, static_cast<W>(wordValue(r, k, seed + e)));
  return out;
}

inline uint32_t rotl(uint32_t v, unsigned k) { return k ? (v << k) | (v >> (32 - k)) : v; }

struct Checksum {
  uint32_t a = 0, b = 0;
};

// The record checksum and the single-file data bytes of such a field, from
// their definitions.
template <class T>
Checksum expectedChecksum(double seed, int elements, std::vector<unsigned char>* bytes = nullptr) {
  Checksum c;
  for (int r = 0; r < Layout::vol(); ++r) {
    std::vector<unsigned char> d = datumBytes<T>(r, seed, elements);
    const uint32_t crc = ZAMUtil::crc32(0, d.data(), d.size());
    c.a ^= rotl(crc, static_cast<unsigned>(r) % 29);
    c.b ^= rotl(crc, static_cast<unsigned>(r) % 31);
    if (bytes) bytes->insert(bytes->end(), d.begin(), d.end());
  }
  return c;
}

// ---- Raw records -------------------------------------------------------------------------
struct Rec {
  std::string type;
  int mb = 0, me = 0;
  std::vector<char> data;
  std::string text() const { return std::string(data.data(), strnlen(data.data(), data.size())); }
};

// Every LIME record of a file (this node reads it; empty when it cannot).
inline std::vector<Rec> records(const std::string& path) {
  std::vector<Rec> out;
  LRL_InFile* fr = LRL_open_read_file(path.c_str());
  if (fr == nullptr) return out;
  for (;;) {
    Rec r;
    uint64_t size = 0;
    const char* type = nullptr;
    int status = 0;
    LRL_InRecord* rec = LRL_open_read_record(fr, &size, &type, &status);
    if (rec == nullptr) break;
    r.type = type;
    r.mb = limeReaderMBFlag(fr->dr);
    r.me = limeReaderMEFlag(fr->dr);
    r.data.resize(size);
    if (size) LRL_read_bytes(rec, r.data.data(), size);
    LRL_close_read_record(rec);
    out.push_back(std::move(r));
  }
  LRL_close_read_file(fr);
  return out;
}

}  // namespace vornio_test

#endif
