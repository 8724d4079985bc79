// Helpers of the gauge-file tests: files made and read by the primary node
// with their bytes on every node, a builder of big-endian (or byte-reversed)
// file images independent of the code under test, and comparisons of
// fields over all nodes. The SU(3) test field is that of nersc_test_util.h.
#ifndef VELTRA_TESTS_GAUGE_FILE_TEST_UTIL_H
#define VELTRA_TESTS_GAUGE_FILE_TEST_UTIL_H

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "nersc_test_util.h"
#include "zam_test_util.h"
#include "zam.h"
#include "zam_internal.h"

namespace gauge_file_test {

typedef ZAM::multi1d<ZAM::LatticeColorMatrix> GaugeField;

// The 4^3 x 8 lattice of the gauge-file tests, made once before them.
class LatticeEnvironment : public zam_test::LayoutEnvironment {
 public:
  LatticeEnvironment() : zam_test::LayoutEnvironment(4, 4, 4, 8) {}
  static void makeLattice() { zam_test::createLayout({4, 4, 4, 8}); }
};

// The file's bytes on every node; a file written by the primary node.
inline std::string fileData(const std::string& path) { return zam_test::fileBytes(path); }
using zam_test::makeFile;

// Largest difference of any real of any link between two fields, over all
// nodes; a NaN sticks.
inline double maxDifference(const GaugeField& a, const GaugeField& b) {
  double d = 0;
  for (int mu = 0; mu < 4; ++mu)
    for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
      const double* x = reinterpret_cast<const double*>(&a[mu].elem(i));
      const double* y = reinterpret_cast<const double*>(&b[mu].elem(i));
      for (int j = 0; j < 18; ++j) {
        const double e = std::fabs(x[j] - y[j]);
        if (!(e <= d)) d = e;
      }
    }
  // The largest over the nodes: the sum of a one-hot array of node maxima.
  std::vector<double> all(static_cast<size_t>(ZAM::Layout::numNodes()), 0.0);
  all[static_cast<size_t>(ZAM::Layout::nodeNumber())] = d;
  ZAM::Internal::globalSumArray(all.data(), static_cast<int>(all.size()));
  double m = 0;
  for (double v : all)
    if (!(v <= m)) m = v;
  return m;
}

// True on every node when every word of a and b has the same bits.
template <class F>
bool sameBitsEverywhere(const F& a, const F& b, size_t bytesPerSite) {
  int differ = std::memcmp(a.getF(), b.getF(), bytesPerSite * ZAM::Layout::sitesOnNode()) != 0;
  ZAM::Internal::globalSum(differ);
  return differ == 0;
}
inline bool sameBitsEverywhere(const GaugeField& a, const GaugeField& b) {
  for (int mu = 0; mu < 4; ++mu)
    if (!sameBitsEverywhere(a[mu], b[mu], 144)) return false;
  return true;
}

// A file image: numbers appended big-endian, or byte-reversed throughout.
class Bytes {
 public:
  explicit Bytes(bool reversed = false) : reversed_(reversed) {}
  Bytes& i32(int32_t v) { return word(&v, 4); }
  Bytes& u32(uint32_t v) { return word(&v, 4); }
  Bytes& f32(float v) { return word(&v, 4); }
  Bytes& f64(double v) { return word(&v, 8); }
  Bytes& raw(const std::string& s) {
    data_ += s;
    return *this;
  }
  const std::string& str() const { return data_; }

 private:
  Bytes& word(const void* p, int n) {
    const unsigned char* b = static_cast<const unsigned char*>(p);
    // The host is little-endian: big-endian means the bytes reversed.
    for (int k = 0; k < n; ++k) data_.push_back(static_cast<char>(b[reversed_ ? k : n - 1 - k]));
    return *this;
  }
  bool reversed_;
  std::string data_;
};

// Global lexicographic index of the site with coordinates c.
inline int lex(const int* c) { return nersc_test::lexIndex(c); }

// The coordinates of lexicographic site g.
inline void coordsOf(int g, int* c) {
  const ZAM::multi1d<int>& L = ZAM::Layout::lattSize();
  for (int d = 0; d < 4; ++d) {
    c[d] = g % L[d];
    g /= L[d];
  }
}

// The YONT checkerboard order: file site n of a lattice of extents L.
inline void checkerboardCoords(int n, const int* L, int* c) {
  const int half = L[0] * L[1] * L[2] * L[3] / 2;
  const int cb = n / half;
  int k = n % half;
  const int h[4] = {L[0] / 2, L[1], L[2], L[3]};
  for (int d = 0; d < 4; ++d) {
    c[d] = k % h[d];
    k /= h[d];
  }
  c[0] = 2 * c[0] + ((c[1] + c[2] + c[3] + cb) & 1);
}

// The su3 test field site by site in lexicographic order, the four
// directions at each site, 18 doubles each (MILC and CP-PACS).
inline void siteLinks(Bytes& b) {
  for (int g = 0; g < ZAM::Layout::vol(); ++g)
    for (int mu = 0; mu < 4; ++mu) {
      double m[18];
      nersc_test::su3Link(g, mu, m);
      for (double v : m) b.f64(v);
    }
}

// A MILC file image of the su3 test field: magic number, nrow (`extent(d)`
// for d = 0..3), a 64-byte time stamp, the order flag `extent(4)`, the two
// sums, the links; every number byte-reversed when asked.
inline std::string milcImage(bool reversed, const std::string& stamp,
                             const std::function<int(int)>& extent) {
  Bytes b(reversed);
  b.i32(20103);
  for (int d = 0; d < 4; ++d) b.i32(extent(d));
  std::string s = stamp;
  s.resize(64, '\0');
  b.raw(s);
  b.i32(extent(4)).u32(7).u32(4000000009u);
  siteLinks(b);
  return b.str();
}
// The header words of a good MILC file: the extents, then order flag 0.
inline int milcExtent(int d) { return d < 4 ? ZAM::Layout::lattSize()[d] : 0; }

// A CP-PACS file image of the su3 test field: the magic number, a 1020-byte
// text with NS at characters 14-15 and NT at 17-18, the links site by site.
inline std::string cppacsImage(bool reversed, const std::string& ns, const std::string& nt) {
  Bytes b(reversed);
  b.i32(19920410);
  std::string text(1020, ' ');
  text.replace(0, 10, "CP-PACS 1 ");
  text.replace(14, 2, ns);
  text.replace(17, 2, nt);
  b.raw(text);
  siteLinks(b);
  return b.str();
}

// ---- YONT file images ----
// A text as i32 character codes and a NUL.
inline void yontText(Bytes& b, const std::string& s) {
  for (char c : s) b.i32(static_cast<unsigned char>(c));
  b.i32(0);
}
// Everything before the links: sizes, texts, version, `fields` (the words
// after cfg_version), nrow, seed and the 820 statistics zeros.
inline void yontHeader(Bytes& b, const std::string& date, const std::string& banner, int version,
                       const std::function<void(Bytes&)>& fields, const int* nrow,
                       const int* seed) {
  b.i32(static_cast<int32_t>(date.size() + 1)).i32(static_cast<int32_t>(banner.size() + 1)).i32(0);
  yontText(b, date);
  yontText(b, banner);
  b.i32(version);
  fields(b);
  for (int d = 0; d < 4; ++d) b.i32(nrow[d]);
  for (int i = 0; i < 4; ++i) b.i32(seed[i]);
  for (int i = 0; i < 820; ++i) b.f32(0.0f);
}
// Version-7 words with the given Nd and Nc and zeros elsewhere.
inline void yontFields(Bytes& b, int nd, int nc) {
  b.i32(0).i32(nd).i32(nc);
  for (int k = 0; k < 8; ++k) b.f32(0.0f);
  for (int k = 0; k < 6; ++k) b.i32(0);
  b.f32(0.0f).i32(0).i32(0).i32(0);
  for (int k = 0; k < 4; ++k) b.f32(0.0f);
}

// The links of the su3 test field over a lattice of extents L in the
// even-odd order, each link transposed in single precision; fold maps the
// coordinates into the layout's lattice.
inline void yontLinks(Bytes& b, const int* L, const std::function<void(int*)>& fold) {
  const int V = L[0] * L[1] * L[2] * L[3];
  for (int mu = 0; mu < 4; ++mu)
    for (int n = 0; n < V; ++n) {
      int c[4];
      checkerboardCoords(n, L, c);
      fold(c);
      double m[18];
      nersc_test::su3Link(nersc_test::lexIndex(c), mu, m);
      for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
          b.f32(static_cast<float>(m[2 * (3 * i + j)]));
          b.f32(static_cast<float>(m[2 * (3 * i + j) + 1]));
        }
    }
}
// The su3 test field rounded to single precision.
inline GaugeField singleTestField() {
  GaugeField u;
  nersc_test::su3Field(u);
  for (int mu = 0; mu < 4; ++mu)
    for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
      double* m = reinterpret_cast<double*>(&u[mu].elem(i));
      for (int k = 0; k < 18; ++k) m[k] = static_cast<float>(m[k]);
    }
  return u;
}

// The su3 test link of the site with coordinates c, direction mu.
inline void link(const int* c, int mu, double* m) { nersc_test::su3Link(lex(c), mu, m); }

}  // namespace gauge_file_test

#endif
