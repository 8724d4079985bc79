// A gauge field as another program sees the binary data of an ILDG lattice
// file: per site (x fastest, then y, z, t) the four links U_0 .. U_3, each
// a 3x3 complex matrix row by row, real part before imaginary part, every
// word big-endian.
//
//   Matrix                 one link, row-major
//   mul(a, b), adj(a)      the product and the hermitian conjugate
//   ildgLinks(data, bytes, n)  the first n links of the data, words of
//                          `bytes` (4 or 8) bytes each
//   meanPlaquette(U, L)    the mean over sites and the six planes of
//                          Re tr(plaquette) / 3, L the four extents
//   meanLinkTrace(U)       the mean of Re tr(U) / 3 over all links
#ifndef VELTRA_TESTS_ILDG_TEST_UTIL_H
#define VELTRA_TESTS_ILDG_TEST_UTIL_H

#include <array>
#include <complex>
#include <cstring>
#include <vector>

namespace ildg_test {

using Matrix = std::array<std::complex<double>, 9>;

inline Matrix mul(const Matrix& a, const Matrix& b) {
  Matrix c{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) c[3 * i + j] += a[3 * i + k] * b[3 * k + j];
  return c;
}

inline Matrix adj(const Matrix& a) {
  Matrix c;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) c[3 * i + j] = std::conj(a[3 * j + i]);
  return c;
}

inline double bigEndianWord(const char* p, int bytes) {
  unsigned char w[8] = {};
  for (int b = 0; b < bytes; ++b) w[b] = static_cast<unsigned char>(p[bytes - 1 - b]);
  if (bytes == 8) {
    double v;
    std::memcpy(&v, w, 8);
    return v;
  }
  float f;
  std::memcpy(&f, w, 4);
  return f;
}

inline std::vector<Matrix> ildgLinks(const char* data, int bytes, size_t n) {
  std::vector<Matrix> U(n);
  for (size_t m = 0; m < n; ++m)
    for (int e = 0; e < 9; ++e)
      U[m][e] = {bigEndianWord(data + (18 * m + 2 * e) * bytes, bytes),
                 bigEndianWord(data + (18 * m + 2 * e + 1) * bytes, bytes)};
  return U;
}

inline double meanPlaquette(const std::vector<Matrix>& U, const int L[4]) {
  const int V = L[0] * L[1] * L[2] * L[3];
  auto index = [&](const int* x) { return x[0] + L[0] * (x[1] + L[1] * (x[2] + L[2] * x[3])); };
  double plaq = 0;
  for (int s = 0; s < V; ++s) {
    const int x[4] = {s % L[0], (s / L[0]) % L[1], (s / (L[0] * L[1])) % L[2],
                      s / (L[0] * L[1] * L[2])};
    for (int mu = 0; mu < 4; ++mu)
      for (int nu = mu + 1; nu < 4; ++nu) {
        int xm[4], xn[4];
        for (int d = 0; d < 4; ++d) xm[d] = xn[d] = x[d];
        xm[mu] = (xm[mu] + 1) % L[mu];
        xn[nu] = (xn[nu] + 1) % L[nu];
        Matrix p = mul(mul(U[4 * s + mu], U[4 * index(xm) + nu]),
                       mul(adj(U[4 * index(xn) + mu]), adj(U[4 * s + nu])));
        plaq += (p[0] + p[4] + p[8]).real() / 3;
      }
  }
  return plaq / (6.0 * V);
}

inline double meanLinkTrace(const std::vector<Matrix>& U) {
  double trace = 0;
  for (const Matrix& u : U) trace += (u[0] + u[4] + u[8]).real() / 3;
  return trace / static_cast<double>(U.size());
}

}  // namespace ildg_test

#endif
