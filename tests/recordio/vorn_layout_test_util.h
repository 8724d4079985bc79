// A small lattice layout for the record-layer tests, independent of the
// data-parallel layer: the lattice is cut into equal blocks over a grid of
// nodes (dimensions halved in turn, direction 0 first), and each node
// numbers its sites with the last direction running fastest, so that the
// on-node order differs from the file order. Also a test field whose
// values come from the global site coordinates, so that its file bytes and
// checksum are known without any layout, and scratch paths shared by all
// ranks.
#ifndef VELTRA_TESTS_VORN_LAYOUT_TEST_UTIL_H
#define VELTRA_TESTS_VORN_LAYOUT_TEST_UTIL_H

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "kiv.h"
#include "vorn.h"
#include "zam_crc32.h"

namespace vorn_test {

struct Grid {
  int latdim = 0;
  int latsize[8] = {0};
  int grid[8] = {0};  // nodes per direction
  int sub[8] = {0};   // sites per node per direction
  int nodes = 1;
  int me = 0;
  size_t volume = 0;
  size_t sites_on_node = 0;
};

inline Grid& grid() {
  static Grid g;
  return g;
}

// Lays out extents over this job's nodes; false when the node count does
// not divide the lattice by halving.
inline bool setLattice(std::vector<int> extents) {
  Grid& g = grid();
  g = Grid();
  g.latdim = static_cast<int>(extents.size());
  g.nodes = KIV_get_number_of_nodes();
  g.me = KIV_get_node_number();
  g.volume = 1;
  for (int d = 0; d < g.latdim; ++d) {
    g.latsize[d] = extents[d];
    g.sub[d] = extents[d];
    g.grid[d] = 1;
    g.volume *= static_cast<size_t>(extents[d]);
  }
  int left = g.nodes, d = 0, idle = 0;
  while (left > 1) {
    if (left % 2 != 0 || idle > g.latdim) return false;
    if (g.sub[d] % 2 == 0) {
      g.sub[d] /= 2;
      g.grid[d] *= 2;
      left /= 2;
      idle = 0;
    } else {
      ++idle;
    }
    d = (d + 1) % g.latdim;
  }
  g.sites_on_node = g.volume / static_cast<size_t>(g.nodes);
  return true;
}

inline int nodeNumber(const int c[]) {
  const Grid& g = grid();
  int node = 0;
  for (int d = g.latdim - 1; d >= 0; --d) node = node * g.grid[d] + c[d] / g.sub[d];
  return node;
}

inline int nodeIndex(const int c[]) {
  const Grid& g = grid();
  int index = 0;
  for (int d = 0; d < g.latdim; ++d) index = index * g.sub[d] + c[d] % g.sub[d];
  return index;
}

inline void siteCoords(int c[], int node, int index) {
  const Grid& g = grid();
  for (int d = g.latdim - 1; d >= 0; --d) {
    c[d] = index % g.sub[d];
    index /= g.sub[d];
  }
  for (int d = 0; d < g.latdim; ++d) {
    c[d] += (node % g.grid[d]) * g.sub[d];
    node /= g.grid[d];
  }
}

inline int sitesOnNode(int) { return static_cast<int>(grid().sites_on_node); }

inline VORN_Layout vornLayout() {
  Grid& g = grid();
  VORN_Layout l;
  l.node_number = nodeNumber;
  l.node_index = nodeIndex;
  l.get_coords = siteCoords;
  l.num_sites = sitesOnNode;
  l.latsize = g.latsize;
  l.latdim = g.latdim;
  l.volume = g.volume;
  l.sites_on_node = g.sites_on_node;
  l.this_node = g.me;
  l.number_of_nodes = g.nodes;
  return l;
}

inline uint32_t lexRank(const int c[]) {
  const Grid& g = grid();
  uint32_t r = 0;
  for (int d = g.latdim - 1; d >= 0; --d)
    r = r * static_cast<uint32_t>(g.latsize[d]) + static_cast<uint32_t>(c[d]);
  return r;
}

// ---- A test field ------------------------------------------------------------------
// `words` words of `word` bytes per site; word j of the site of rank r is
// r * 64 + j + seed / 8 as a double or a float (exact in both).
struct Field {
  int word = 8;
  size_t words = 1;
  double seed = 0;
  std::vector<char> data;  // this node's sites by on-node index

  size_t datum() const { return static_cast<size_t>(word) * words; }

  // The host-order bytes of the datum of global rank r.
  std::vector<char> siteBytes(uint32_t r) const {
    std::vector<char> b(datum());
    for (size_t j = 0; j < words; ++j) {
      double v = static_cast<double>(r) * 64.0 + static_cast<double>(j) + seed / 8.0;
      if (word == 8) {
        std::memcpy(&b[j * 8], &v, 8);
      } else {
        float f = static_cast<float>(v);
        std::memcpy(&b[j * 4], &f, 4);
      }
    }
    return b;
  }

  void fill() {
    const Grid& g = grid();
    data.assign(g.sites_on_node * datum(), 0);
    int c[8];
    for (size_t i = 0; i < g.sites_on_node; ++i) {
      siteCoords(c, g.me, static_cast<int>(i));
      std::vector<char> b = siteBytes(lexRank(c));
      std::memcpy(&data[i * datum()], b.data(), datum());
    }
  }
  void clear() { data.assign(grid().sites_on_node * datum(), 0); }
};

// A field of `words` words of `word` bytes per site, filled from `seed`.
inline Field testField(int word, size_t words, double seed) {
  Field f;
  f.word = word;
  f.words = words;
  f.seed = seed;
  f.fill();
  return f;
}

inline void fieldGet(char* buf, size_t index, int, void* arg) {
  auto* f = static_cast<Field*>(arg);
  std::memcpy(buf, &f->data[index * f->datum()], f->datum());
}

inline void fieldPut(char* buf, size_t index, int, void* arg) {
  auto* f = static_cast<Field*>(arg);
  std::memcpy(&f->data[index * f->datum()], buf, f->datum());
}

// One datum for the whole lattice.
struct Global {
  std::vector<char> bytes;
};
inline void globalGet(char* buf, size_t, int, void* arg) {
  auto* g = static_cast<Global*>(arg);
  std::memcpy(buf, g->bytes.data(), g->bytes.size());
}
inline void globalPut(char* buf, size_t, int, void* arg) {
  auto* g = static_cast<Global*>(arg);
  std::memcpy(g->bytes.data(), buf, g->bytes.size());
}

inline std::vector<char> bigEndian(std::vector<char> b, int word) {
  for (size_t off = 0; off + static_cast<size_t>(word) <= b.size();
       off += static_cast<size_t>(word))
    for (int i = 0; i < word / 2; ++i) std::swap(b[off + i], b[off + word - 1 - i]);
  return b;
}

inline uint32_t rotl(uint32_t v, unsigned k) { return k ? (v << k) | (v >> (32 - k)) : v; }

// The record checksum of the field, from its definition.
inline DML_Checksum expectedChecksum(const Field& f) {
  DML_Checksum c{0, 0};
  for (uint32_t r = 0; r < grid().volume; ++r) {
    std::vector<char> b = bigEndian(f.siteBytes(r), f.word);
    uint32_t crc = ZAMUtil::crc32(0, b.data(), b.size());
    c.suma ^= rotl(crc, r % 29);
    c.sumb ^= rotl(crc, r % 31);
  }
  return c;
}

// Both words of a checksum.
inline ::testing::AssertionResult sameChecksum(const DML_Checksum& got, const DML_Checksum& want) {
  if (got.suma == want.suma && got.sumb == want.sumb) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << std::hex << "checksum " << got.suma << " " << got.sumb
                                       << ", expected " << want.suma << " " << want.sumb;
}

// ---- Scratch files shared by all ranks ------------------------------------------------
struct SharedDir {
  std::string path;
  SharedDir() {
    char buf[256] = {0};
    if (KIV_get_node_number() == 0) {
      char tmpl[] = "/tmp/veltra-vorn-XXXXXX";
      char* d = mkdtemp(tmpl);
      if (d) std::snprintf(buf, sizeof buf, "%s", d);
    }
    KIV_broadcast(buf, sizeof buf);
    path = buf;
  }
  ~SharedDir() {
    if (KIV_get_node_number() != 0 || path.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

inline std::string sharedPath(const std::string& name) {
  static SharedDir dir;
  return dir.path + "/" + name;
}

// True on every rank when no rank has failed so far.
inline bool allPassed() {
  int bad = ::testing::Test::HasFailure() ? 1 : 0;
  KIV_sum_int(&bad);
  return bad == 0;
}

}  // namespace vorn_test

#endif
