// A gauge field of SU(3) links that depends on the global site only, for
// the NERSC file tests: the same numbers on every process count, and the
// expected file data built from them directly.
//
// Link (g, mu), g the lexicographic site index: rows 0 and 1 are two
// orthonormal complex 3-vectors made from sines of g and mu, row 2 the
// complex conjugate of their cross product, so the matrix is in SU(3).
#ifndef VELTRA_TESTS_NERSC_TEST_UTIL_H
#define VELTRA_TESTS_NERSC_TEST_UTIL_H

#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "zam.h"

namespace nersc_test {

using Cx = std::complex<double>;

// The 18 reals of link (g, mu): element (a, b) at 2 (3a + b), real part
// first.
inline void su3Link(int g, int mu, double* m) {
  Cx r[3][3];
  for (int b = 0; b < 3; ++b) {
    r[0][b] = Cx(std::sin(0.3 + 0.917 * g + 1.31 * mu + 2.1 * b),
                 std::cos(0.7 + 0.533 * g + 0.77 * mu + 1.3 * b));
    r[1][b] = Cx(std::cos(1.1 + 0.311 * g + 0.29 * mu + 0.9 * b),
                 std::sin(0.2 + 0.671 * g + 1.93 * mu + 2.7 * b));
  }
  double n0 = 0;
  for (int b = 0; b < 3; ++b) n0 += std::norm(r[0][b]);
  for (int b = 0; b < 3; ++b) r[0][b] /= std::sqrt(n0);
  Cx dot = 0;
  for (int b = 0; b < 3; ++b) dot += std::conj(r[0][b]) * r[1][b];
  for (int b = 0; b < 3; ++b) r[1][b] -= dot * r[0][b];
  double n1 = 0;
  for (int b = 0; b < 3; ++b) n1 += std::norm(r[1][b]);
  for (int b = 0; b < 3; ++b) r[1][b] /= std::sqrt(n1);
  for (int j = 0; j < 3; ++j) {
    const int k = (j + 1) % 3, l = (j + 2) % 3;
    r[2][j] = std::conj(r[0][k] * r[1][l] - r[0][l] * r[1][k]);
  }
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b) {
      m[2 * (3 * a + b)] = r[a][b].real();
      m[2 * (3 * a + b) + 1] = r[a][b].imag();
    }
}

inline int lexIndex(const int* c) {
  const ZAM::multi1d<int>& L = ZAM::Layout::lattSize();
  return c[0] + L[0] * (c[1] + L[1] * (c[2] + L[2] * c[3]));
}

// A gauge field of SU(3) links, a different one for each seed: every field
// mu of u (as many as u holds) gets link (g, mu) as su3Link of site
// g + 1000 seed on every on-node site (no word of it is exact in single
// precision).
inline void su3Fill(ZAM::multi1d<ZAM::LatticeColorMatrix>& u, int seed) {
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
    int c[4];
    ZAM::Layout::siteCoordsOf(ZAM::Layout::nodeNumber(), i, c);
    for (int mu = 0; mu < u.size(); ++mu) {
      double m[18];
      su3Link(lexIndex(c) + 1000 * seed, mu, m);
      std::memcpy(static_cast<void*>(&u[mu].elem(i)), m, sizeof m);
    }
  }
}

// u resized to 4 fields and filled with su3Link on every on-node site.
inline void su3Field(ZAM::multi1d<ZAM::LatticeColorMatrix>& u) {
  u.resize(4);
  su3Fill(u, 0);
}

// The data region a writer must produce for the su3Link field: m reals per
// link as big-endian floats (float_bytes 4) or doubles (8).
inline std::string expectedData(int m, int float_bytes) {
  std::string out;
  for (int g = 0; g < ZAM::Layout::vol(); ++g)
    for (int mu = 0; mu < 4; ++mu) {
      double r[18];
      su3Link(g, mu, r);
      for (int j = 0; j < m; ++j) {
        unsigned char b[8];
        if (float_bytes == 4) {
          const float f = static_cast<float>(r[j]);
          std::memcpy(b, &f, 4);
        } else {
          std::memcpy(b, &r[j], 8);
        }
        for (int k = float_bytes; k-- > 0;) out.push_back(static_cast<char>(b[k]));
      }
    }
  return out;
}

// The NERSC checksum of a data region: its big-endian 32-bit words summed.
inline uint32_t dataChecksum(const std::string& data) {
  uint32_t sum = 0;
  for (size_t i = 0; i + 4 <= data.size(); i += 4) {
    const auto* p = reinterpret_cast<const unsigned char*>(data.data() + i);
    sum += (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
  }
  return sum;
}

typedef std::vector<std::string> Lines;

// Splits a file into its header lines (BEGIN_HEADER to END_HEADER) and
// the bytes after them.
inline void splitFile(const std::string& bytes, Lines& lines, std::string& data) {
  lines.clear();
  size_t pos = 0;
  for (;;) {
    const size_t e = bytes.find('\n', pos);
    if (e == std::string::npos) break;
    lines.push_back(bytes.substr(pos, e - pos));
    pos = e + 1;
    if (lines.back() == "END_HEADER") break;
  }
  data = bytes.substr(pos);
}

}  // namespace nersc_test

#endif
