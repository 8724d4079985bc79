// Whole-field and one-site transfer of lattice fields to and from the
// primary node's binary files, and the routing of bytes between nodes.
//
// The expected file bytes are built here from the global coordinates alone
// (each site's words a function of its lexicographic index, put into
// big-endian order by hand), so a pass on 1, 2 and 4 processes, and on a
// grid machine (-kiv-geom), shows that the file does not depend on how the
// lattice is divided.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <type_traits>
#include <vector>

#include "zam.h"
#include "zam_binaryio.h"
#include "zam_crc32.h"
#include "zam_fieldio.h"
#include "zam_internal.h"
#include "zam_test_util.h"

using namespace ZAM;
using Bytes = std::vector<unsigned char>;

namespace {

::testing::Environment* const lattice_environment =
    ::testing::AddGlobalTestEnvironment(new zam_test::LayoutEnvironment(4, 4, 4, 4));

// A file name of its own for each process count and machine kind, since
// the runs on several process counts may go at the same time.
std::string fileName(const std::string& stem) {
  return "fieldio_" + stem + "_np" + std::to_string(Layout::numNodes()) +
         (Internal::gridArch() ? "_grid" : "") + ".bin";
}

// The file's bytes on every node.
Bytes fileBytes(const std::string& path) { return zam_test::fileBytes<Bytes>(path); }

int lexIndex(const int* c) {
  const multi1d<int>& L = Layout::lattSize();
  return c[0] + L[0] * (c[1] + L[1] * (c[2] + L[2] * c[3]));
}

// Word k of the site with lexicographic index g.
double wordValue(int g, int k, int seed) {
  return std::sin(0.25 + 0.713 * g + 1.291 * k + 0.377 * seed);
}

template <class T>
using WordOf = typename WordType<T>::Type_t;
template <class T>
constexpr size_t wordsOf() {
  return sizeof(T) / sizeof(WordOf<T>);
}

template <class W>
W makeWord(int g, int k, int seed) {
  if constexpr (std::is_same<W, bool>::value)
    return (g + k + seed) % 3 == 0;
  else if constexpr (std::is_integral<W>::value)
    return static_cast<W>((7 * g + 3 * k + seed) % 1001 - 500);
  else
    return static_cast<W>(wordValue(g, k, seed));
}

// Every on-node site filled from its global index.
template <class T>
void fill(OLattice<T>& f, int seed) {
  typedef WordOf<T> W;
  for (int i = 0; i < Layout::sitesOnNode(); ++i) {
    int c[4];
    Layout::siteCoordsOf(Layout::nodeNumber(), i, c);
    W w[wordsOf<T>()];
    for (size_t k = 0; k < wordsOf<T>(); ++k) w[k] = makeWord<W>(lexIndex(c), int(k), seed);
    std::memcpy(static_cast<void*>(&f.elem(i)), w, sizeof(T));
  }
}

// The big-endian bytes of the words of site g.
template <class T>
void appendSite(Bytes& out, int g, int seed) {
  typedef WordOf<T> W;
  for (size_t k = 0; k < wordsOf<T>(); ++k) {
    const W w = makeWord<W>(g, int(k), seed);
    unsigned char b[sizeof(W)];
    std::memcpy(b, &w, sizeof(W));
    for (size_t j = sizeof(W); j-- > 0;) out.push_back(b[j]);  // the host is little-endian
  }
}

template <class T>
Bytes expectedField(int seed) {
  Bytes out;
  for (int g = 0; g < Layout::vol(); ++g) appendSite<T>(out, g, seed);
  return out;
}

// Number of on-node sites whose bytes differ between the two fields.
template <class T>
int differingSites(const OLattice<T>& a, const OLattice<T>& b) {
  int n = 0;
  for (int i = 0; i < Layout::sitesOnNode(); ++i)
    if (std::memcmp(static_cast<const void*>(&a.elem(i)), static_cast<const void*>(&b.elem(i)),
                    sizeof(T)) != 0)
      ++n;
  Internal::globalSum(n);
  return n;
}

uint32_t crcOf(const Bytes& b) { return ZAMUtil::crc32(0, b.data(), b.size()); }

multi1d<int> coords(int x, int y, int z, int t) {
  multi1d<int> c(4);
  c[0] = x;
  c[1] = y;
  c[2] = z;
  c[3] = t;
  return c;
}

// Writes a field, checks the file against the bytes expected from the
// global coordinates and both checksums, and reads it back.
template <class T>
void roundTrip(const std::string& stem, int seed) {
  OLattice<T> f;
  fill(f, seed);
  const std::string file = fileName(stem);
  uint32_t wcrc = 0;
  {
    BinaryWriter bw(file);
    write(bw, f);
    wcrc = bw.getChecksum();
    bw.close();
  }
  const Bytes bytes = fileBytes(file);
  const Bytes expected = expectedField<T>(seed);
  ASSERT_EQ(bytes.size(), expected.size());
  EXPECT_TRUE(bytes == expected) << stem << ": file differs from the lexicographic layout";
  EXPECT_EQ(wcrc, crcOf(expected));

  OLattice<T> g;
  std::memset(static_cast<void*>(g.getF()), 0x5a, sizeof(T) * size_t(Layout::sitesOnNode()));
  BinaryReader br(file);
  read(br, g);
  EXPECT_EQ(br.getChecksum(), wcrc);
  EXPECT_EQ(differingSites(f, g), 0) << stem;
}

}  // namespace

// The lexicographic layout, byte for byte: site (x, y, z, t) of a
// LatticeReal on 4^4 at offset 8 (x + 4y + 16z + 64t).
TEST(FieldIO, RealFieldIsLexicographicBigEndian) {
  LatticeReal f;
  for (int i = 0; i < Layout::sitesOnNode(); ++i) {
    int c[4];
    Layout::siteCoordsOf(Layout::nodeNumber(), i, c);
    double v = 1000.0 * c[3] + 100.0 * c[2] + 10.0 * c[1] + c[0] + 0.5;
    std::memcpy(static_cast<void*>(&f.elem(i)), &v, 8);
  }
  const std::string file = fileName("real");
  {
    BinaryWriter bw(file);
    write(bw, f);
  }
  const Bytes bytes = fileBytes(file);
  ASSERT_EQ(bytes.size(), 256u * 8u);
  int bad = 0;
  for (int t = 0; t < 4; ++t)
    for (int z = 0; z < 4; ++z)
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
          const size_t off = 8 * size_t(x + 4 * y + 16 * z + 64 * t);
          uint64_t bits = 0;
          for (int j = 0; j < 8; ++j) bits = (bits << 8) | bytes[off + j];
          double v;
          std::memcpy(&v, &bits, 8);
          if (v != 1000.0 * t + 100.0 * z + 10.0 * y + x + 0.5) ++bad;
        }
  EXPECT_EQ(bad, 0);
}

// Site types of different word sizes and lengths: the file is the same for
// every node count and reads back into the same field.
TEST(FieldIO, WholeFieldRoundTrip) {
  roundTrip<LatticeReal::Subtype_t>("real_rt", 1);
  roundTrip<LatticeColorMatrix::Subtype_t>("colormatrix", 2);
  roundTrip<LatticeColorMatrixF::Subtype_t>("colormatrixf", 3);
  roundTrip<LatticePropagator::Subtype_t>("propagator", 4);
  roundTrip<LatticeInteger::Subtype_t>("integer", 5);
  roundTrip<LatticeBoolean::Subtype_t>("boolean", 6);
}

// A stored bool byte other than 0 and 1 is read as true.
TEST(FieldIO, BoolBytesAreNormalised) {
  const std::string file = fileName("boolbytes");
  if (Layout::primaryNode()) {
    std::ofstream out(file, std::ios::binary);
    for (int g = 0; g < Layout::vol(); ++g) out.put(static_cast<char>(g % 3 == 0 ? 0 : g % 256));
  }
  LatticeBoolean b;
  BinaryReader br(file);
  read(br, b);
  int bad = 0;
  for (int i = 0; i < Layout::sitesOnNode(); ++i) {
    int c[4];
    Layout::siteCoordsOf(Layout::nodeNumber(), i, c);
    const int g = lexIndex(c);
    unsigned char byte;
    std::memcpy(&byte, &b.elem(i), 1);
    const bool want = !(g % 3 == 0 || g % 256 == 0);
    if (byte != (want ? 1 : 0)) ++bad;
  }
  Internal::globalSum(bad);
  EXPECT_EQ(bad, 0);
}

// One site at a time, in the caller's order: the file holds exactly those
// values; reading them back at the same coordinates on a field of other
// values changes only those sites.
TEST(FieldIO, OneSiteWriteAndRead) {
  typedef LatticeColorMatrix::Subtype_t T;
  LatticeColorMatrix f;
  fill(f, 7);
  const std::vector<multi1d<int>> sites = {coords(3, 1, 2, 3), coords(0, 0, 0, 0),
                                           coords(1, 3, 3, 1), coords(2, 2, 0, 2)};
  const std::string file = fileName("onesite");
  {
    BinaryWriter bw(file);
    for (const auto& c : sites) write(bw, f, c);
  }
  Bytes expected;
  for (const auto& c : sites) appendSite<T>(expected, lexIndex(c.slice()), 7);
  EXPECT_TRUE(fileBytes(file) == expected);

  LatticeColorMatrix g, before;
  fill(g, 8);
  before = g;
  BinaryReader br(file);
  for (const auto& c : sites) read(br, g, c);
  int changed = 0, wrong = 0;
  for (int i = 0; i < Layout::sitesOnNode(); ++i) {
    int c[4];
    Layout::siteCoordsOf(Layout::nodeNumber(), i, c);
    bool listed = false;
    for (const auto& s : sites) listed = listed || lexIndex(s.slice()) == lexIndex(c);
    const void* got = &g.elem(i);
    const bool same_as_before = std::memcmp(got, &before.elem(i), sizeof(T)) == 0;
    const bool same_as_written = std::memcmp(got, &f.elem(i), sizeof(T)) == 0;
    if (listed ? !same_as_written : !same_as_before) ++wrong;
    if (!same_as_before) ++changed;
  }
  Internal::globalSum(wrong);
  Internal::globalSum(changed);
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(changed, 4);
}

// The runs cover the lexicographic order once, each made of whole rows of
// one owner and no longer than its limit; small sites travel many rows at a
// time, a site larger than the run size one row at a time.
TEST(FieldIO, RunsAreWholeRowsOfOneOwner) {
  const int X = Layout::subgridLattSize()[0];
  for (size_t siteBytes : {size_t(8), size_t(144), size_t(2304), FieldIO::kRunBytes + 8}) {
    const std::vector<FieldIO::Run> runs = FieldIO::lexicographicRuns(siteBytes);
    const int limit = static_cast<int>(FieldIO::maxRunSites(siteBytes));
    EXPECT_GE(limit, X);
    int next = 0, bad = 0, longest = 0;
    std::vector<int> index;
    for (const FieldIO::Run& r : runs) {
      if (r.first != next || r.count % X != 0 || r.count > limit) ++bad;
      for (int s = r.first; s < r.first + r.count; ++s)
        if (Layout::nodeNumber(crtesn(s, Layout::lattSize())) != r.owner) ++bad;
      if (r.owner == Layout::nodeNumber()) {
        FieldIO::runSiteIndices(r, index);
        for (int k = 0; k < r.count; ++k)
          if (index[size_t(k)] != Layout::linearSiteIndex(r.first + k)) ++bad;
      }
      next = r.first + r.count;
      longest = std::max(longest, r.count);
    }
    EXPECT_EQ(next, Layout::vol());
    EXPECT_EQ(bad, 0) << siteBytes;
    if (siteBytes > FieldIO::kRunBytes) {
      EXPECT_EQ(longest, X);
    }
    // On one node the whole 4^4 lattice of small sites is a single run.
    if (Layout::numNodes() == 1 && siteBytes <= 2304) {
      EXPECT_EQ(runs.size(), 1u);
    }
  }
}

// route moves the bytes from one node's buffer into another's and nowhere
// else, for every ordered pair of nodes (on a grid machine through the
// nodes between them).
TEST(FieldIO, RouteMovesBytesBetweenTwoNodes) {
  const int nodes = Layout::numNodes();
  const int me = Layout::nodeNumber();
  int bad = 0;
  for (int from = 0; from < nodes; ++from)
    for (int to = 0; to < nodes; ++to) {
      std::vector<unsigned char> buf(1000);
      for (size_t i = 0; i < buf.size(); ++i) buf[i] = static_cast<unsigned char>(me * 31 + i);
      Internal::route(buf.data(), from, to, buf.size());
      const int expect_from = (me == to) ? from : me;
      for (size_t i = 0; i < buf.size(); ++i)
        if (buf[i] != static_cast<unsigned char>(expect_from * 31 + i)) {
          ++bad;
          break;
        }
    }
  Internal::globalSum(bad);
  EXPECT_EQ(bad, 0);
}
