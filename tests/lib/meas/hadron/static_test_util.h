// Helpers of the static-quark tests: spin-colour matrices in long double
// (12 x 12, index 3 spin + colour) with the DeGrand-Rossi gamma matrices
// written out here, fields gathered from every node by global site number,
// the static quark's line product worked out from gathered links, gauge
// transformations of propagators from a source point, and correlators
// read back from the XML they were written to. None of it uses the code
// under test.
#ifndef VELTRA_TESTS_STATIC_TEST_UTIL_H
#define VELTRA_TESTS_STATIC_TEST_UTIL_H

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <sstream>
#include <string>
#include <vector>

#include "gauge_test_util.h"
#include "quark_test_util.h"
#include "zam.h"
#include "zam_internal.h"
#include "zam_xmlio.h"

namespace statictest {

using gaugetest::Cx;
using gaugetest::M3;

// ---- Spin and spin-colour matrices -------------------------------------------------------------
struct S4 {
  Cx a[4][4];
};
struct SC {
  Cx a[12][12];
};

inline S4 zeroS4() {
  S4 r;
  for (auto& row : r.a)
    for (auto& x : row) x = 0;
  return r;
}
inline SC zeroSC() {
  SC r;
  for (auto& row : r.a)
    for (auto& x : row) x = 0;
  return r;
}
inline S4 unitS4() {
  S4 r = zeroS4();
  for (int i = 0; i < 4; ++i) r.a[i][i] = 1;
  return r;
}
inline S4 operator*(const S4& x, const S4& y) {
  S4 r = zeroS4();
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      for (int k = 0; k < 4; ++k) r.a[i][j] += x.a[i][k] * y.a[k][j];
  return r;
}
inline S4 operator+(const S4& x, const S4& y) {
  S4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.a[i][j] = x.a[i][j] + y.a[i][j];
  return r;
}
inline S4 operator*(Cx s, const S4& x) {
  S4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.a[i][j] = s * x.a[i][j];
  return r;
}
inline S4 transposeS4(const S4& x) {
  S4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.a[i][j] = x.a[j][i];
  return r;
}
inline Cx traceS4(const S4& x) { return x.a[0][0] + x.a[1][1] + x.a[2][2] + x.a[3][3]; }

// gamma_1 .. gamma_4 of the DeGrand-Rossi basis, and Gamma(n), the product
// of gamma_(mu+1) over the bits mu of n in increasing mu from the left.
inline S4 gammaMu(int mu) {
  const Cx o = 0, p = 1, m = -1, i{0, 1}, mi{0, -1};
  const Cx tables[4][16] = {{o, o, o, i, o, o, i, o, o, mi, o, o, mi, o, o, o},
                            {o, o, o, m, o, o, p, o, o, p, o, o, m, o, o, o},
                            {o, o, i, o, o, o, o, mi, mi, o, o, o, o, i, o, o},
                            {o, o, p, o, o, o, o, p, p, o, o, o, o, p, o, o}};
  S4 r;
  for (int k = 0; k < 16; ++k) r.a[k / 4][k % 4] = tables[mu][k];
  return r;
}
inline S4 gammaN(int n) {
  S4 g = unitS4();
  for (int mu = 0; mu < 4; ++mu)
    if (n & (1 << mu)) g = g * gammaMu(mu);
  return g;
}

inline SC operator*(const SC& x, const SC& y) {
  SC r = zeroSC();
  for (int i = 0; i < 12; ++i)
    for (int k = 0; k < 12; ++k) {
      if (x.a[i][k] == Cx(0)) continue;
      for (int j = 0; j < 12; ++j) r.a[i][j] += x.a[i][k] * y.a[k][j];
    }
  return r;
}
inline SC operator+(const SC& x, const SC& y) {
  SC r;
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < 12; ++j) r.a[i][j] = x.a[i][j] + y.a[i][j];
  return r;
}
inline SC adjSC(const SC& x) {
  SC r;
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < 12; ++j) r.a[i][j] = std::conj(x.a[j][i]);
  return r;
}
inline Cx traceSC(const SC& x) {
  Cx s = 0;
  for (int i = 0; i < 12; ++i) s += x.a[i][i];
  return s;
}
// The spin transpose, colour blocks untouched.
inline SC spinTransposeSC(const SC& x) {
  SC r;
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b)
      for (int c = 0; c < 3; ++c)
        for (int d = 0; d < 3; ++d) r.a[3 * a + c][3 * b + d] = x.a[3 * b + c][3 * a + d];
  return r;
}
// The colour trace: a spin matrix.
inline S4 colourTrace(const SC& x) {
  S4 r = zeroS4();
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b)
      for (int c = 0; c < 3; ++c) r.a[a][b] += x.a[3 * a + c][3 * b + c];
  return r;
}
// Colour block (a, b).
inline M3 block(const SC& x, int a, int b) {
  M3 r;
  for (int c = 0; c < 3; ++c)
    for (int d = 0; d < 3; ++d) r(c, d) = x.a[3 * a + c][3 * b + d];
  return r;
}
// Q times the spin unit, and P times the colour unit.
inline SC colourOnly(const M3& q) {
  SC r = zeroSC();
  for (int a = 0; a < 4; ++a)
    for (int c = 0; c < 3; ++c)
      for (int d = 0; d < 3; ++d) r.a[3 * a + c][3 * a + d] = q(c, d);
  return r;
}
inline SC spinOnly(const S4& p) {
  SC r = zeroSC();
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b)
      for (int c = 0; c < 3; ++c) r.a[3 * a + c][3 * b + c] = p.a[a][b];
  return r;
}

inline int eps(int i, int j, int k) {
  if (i == j || j == k || i == k) return 0;
  return ((i + 1) % 3 == j) ? 1 : -1;
}

// ---- Fields gathered from every node ------------------------------------------------------------
// The words of every site of a field, by global lexicographic number (one
// global sum gathers them).
template <class T>
std::vector<double> gatherWords(const ZAM::OLattice<T>& f) {
  const int w = gaugetest::wordsOf<T>();
  std::vector<double> all(static_cast<size_t>(ZAM::Layout::vol()) * w, 0.0);
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
    const double* x = gaugetest::wordsAt(f, i);
    std::copy(x, x + w, &all[static_cast<size_t>(gaugetest::lexIndex(i)) * w]);
  }
  ZAM::Internal::globalSumArray(all.data(), static_cast<int>(all.size()));
  return all;
}

// A propagator field gathered once, its sites as spin-colour matrices.
struct GatheredProp {
  explicit GatheredProp(const ZAM::LatticePropagator& f) : words(gatherWords(f)) {}
  SC at(const std::vector<int>& x) const {
    const double* w = &words[static_cast<size_t>(gaugetest::lexOf(x.data())) * 288];
    SC r;
    for (int a = 0; a < 4; ++a)
      for (int b = 0; b < 4; ++b)
        for (int c = 0; c < 3; ++c)
          for (int d = 0; d < 3; ++d) {
            const int k = 2 * (9 * (4 * a + b) + 3 * c + d);
            r.a[3 * a + c][3 * b + d] = Cx(w[k], w[k + 1]);
          }
    return r;
  }
  std::vector<double> words;
};

// A colour-matrix field gathered once.
struct GatheredColour {
  explicit GatheredColour(const ZAM::LatticeColorMatrix& f) : m(gaugetest::gatherAll(f)) {}
  M3 at(const std::vector<int>& x) const { return m[static_cast<size_t>(gaugetest::lexOf(x.data()))]; }
  std::vector<M3> m;
};

// The static quark at (xs, t) from (xs, t0), t >= t0: the adjoint of the
// product of the time links U_3(xs, t0) .. U_3(xs, t - 1), in long double.
inline M3 staticLine(const GatheredColour& u3, std::vector<int> x, int t) {
  M3 p = gaugetest::unitM();
  const int t0 = x[3];
  for (int s = t0; s < t; ++s) {
    x[3] = s;
    p = p * u3.at(x);
  }
  return gaugetest::dag(p);
}

inline std::vector<int> at(std::vector<int> x, int t) {
  x[3] = t;
  return x;
}

// ---- Gauge transformations --------------------------------------------------------------------
// S(x) -> g(x) S(x) g(x0)^+, the law of a propagator from x0.
inline ZAM::LatticePropagator transformedFrom(const ZAM::LatticePropagator& S,
                                              const ZAM::LatticeColorMatrix& g,
                                              const std::vector<int>& x0) {
  const M3 h = gaugetest::dag(GatheredColour(g).at(x0));
  ZAM::Propagator right = ZAM::zero;
  for (int a = 0; a < 4; ++a)
    for (int c = 0; c < 3; ++c)
      for (int d = 0; d < 3; ++d)
        right.elem().elem(a, a).elem(c, d) =
            ZAM::RComplex<double>(double(h(c, d).real()), double(h(c, d).imag()));
  ZAM::LatticePropagator out = g * S;
  out = out * right;
  return out;
}

// ---- Correlators in XML ----------------------------------------------------------------------
// The text a call writes into a buffer writer (the primary node's text).
template <class Write>
std::string written(Write&& write) {
  ZAM::XMLBufferWriter xml;
  write(xml);
  return xml.printCurrentContext();
}

// A correlator of such a text, read back.
inline std::vector<Cx> row(const std::string& doc, const std::string& path) {
  std::istringstream is(doc);
  ZAM::XMLReader r(is);
  ZAM::multi1d<ZAM::Complex> c;
  ZAM::read(r, path, c);
  std::vector<Cx> out;
  for (int k = 0; k < c.size(); ++k) {
    const ZAM::RComplex<double>& z = c[k].elem().elem().elem();
    out.push_back(Cx(z.real(), z.imag()));
  }
  return out;
}

inline long double dist(const std::vector<Cx>& a, const std::vector<Cx>& b) {
  if (a.size() != b.size()) return INFINITY;
  long double m = 0;
  for (size_t k = 0; k < a.size(); ++k) m = gaugetest::worse(m, std::abs(a[k] - b[k]));
  return m;
}
inline long double largest(const std::vector<Cx>& a) {
  long double m = 0;
  for (const Cx& x : a) m = gaugetest::worse(m, std::abs(x));
  return m;
}

// The coordinates of a lattice point as an array.
inline ZAM::multi1d<int> coords(const std::vector<int>& x) {
  ZAM::multi1d<int> c(static_cast<int>(x.size()));
  for (size_t k = 0; k < x.size(); ++k) c[static_cast<int>(k)] = x[k];
  return c;
}

// What f prints on ZARIR::cerr (the primary node's text; empty elsewhere).
template <class F>
std::string printedOnError(F&& f) {
  std::ostringstream os;
  struct Restore {
    ~Restore() { ZARIR::cerr.init(&std::cerr); }
  } restore;
  ZARIR::cerr.init(&os);
  f();
  return os.str();
}

}  // namespace statictest

#endif
