// Helpers of the derivative meson sequential-source tests: propagators and
// gauge links gathered from every node into plain matrices in long double
// (a propagator site is a 12 x 12 matrix, row 3 s + c, column 3 s' + c'),
// and the displacements, left derivatives and gamma products written out on
// them site by site, so that a reference uses nothing of the code under
// test but the layout.
#ifndef VELTRA_TESTS_DERIV_SEQSRC_TEST_UTIL_H
#define VELTRA_TESTS_DERIV_SEQSRC_TEST_UTIL_H

#include <cmath>
#include <vector>

#include "gauge_test_util.h"
#include "hadron_test_util.h"
#include "zam.h"
#include "zam_internal.h"

namespace derivseqtest {

using gaugetest::Cx;
using gaugetest::M3;
typedef ZAM::multi1d<ZAM::LatticeColorMatrix> Gauge;

struct P12 {
  Cx a[12][12];
  Cx& operator()(int r, int c) { return a[r][c]; }
  const Cx& operator()(int r, int c) const { return a[r][c]; }
};

inline P12 zeroP() {
  P12 m;
  for (int r = 0; r < 12; ++r)
    for (int c = 0; c < 12; ++c) m(r, c) = 0;
  return m;
}
inline P12 operator+(const P12& x, const P12& y) {
  P12 m;
  for (int r = 0; r < 12; ++r)
    for (int c = 0; c < 12; ++c) m(r, c) = x(r, c) + y(r, c);
  return m;
}
inline P12 operator*(Cx s, const P12& x) {
  P12 m;
  for (int r = 0; r < 12; ++r)
    for (int c = 0; c < 12; ++c) m(r, c) = s * x(r, c);
  return m;
}
inline P12 operator-(const P12& x, const P12& y) { return x + Cx(-1) * y; }
// The hermitian conjugate in spin and colour together.
inline P12 dag(const P12& x) {
  P12 m;
  for (int r = 0; r < 12; ++r)
    for (int c = 0; c < 12; ++c) m(r, c) = std::conj(x(c, r));
  return m;
}
// A colour matrix on the row colour index of every spin component.
inline P12 colourLeft(const M3& U, const P12& x) {
  P12 m = zeroP();
  for (int s = 0; s < 4; ++s)
    for (int c = 0; c < 3; ++c)
      for (int k = 0; k < 3; ++k)
        for (int col = 0; col < 12; ++col) m(3 * s + c, col) += U(c, k) * x(3 * s + k, col);
  return m;
}
// A spin matrix on the row spin index, and on the column spin index.
inline P12 spinLeft(const hadrontest::Dense& G, const P12& x) {
  P12 m = zeroP();
  for (int s = 0; s < 4; ++s)
    for (int t = 0; t < 4; ++t)
      for (int c = 0; c < 3; ++c)
        for (int col = 0; col < 12; ++col)
          m(3 * s + c, col) += Cx(G[s][t].real(), G[s][t].imag()) * x(3 * t + c, col);
  return m;
}
inline P12 spinRight(const P12& x, const hadrontest::Dense& G) {
  P12 m = zeroP();
  for (int row = 0; row < 12; ++row)
    for (int s = 0; s < 4; ++s)
      for (int t = 0; t < 4; ++t)
        for (int d = 0; d < 3; ++d)
          m(row, 3 * t + d) += x(row, 3 * s + d) * Cx(G[s][t].real(), G[s][t].imag());
  return m;
}

typedef std::vector<P12> PropAll;               // by global lexicographic site number
typedef std::vector<std::vector<M3>> LinksAll;  // [mu][lex]

inline P12 siteOf(const ZAM::LatticePropagator& f, int i) {
  P12 m;
  for (int s = 0; s < 4; ++s)
    for (int t = 0; t < 4; ++t)
      for (int c = 0; c < 3; ++c)
        for (int d = 0; d < 3; ++d) {
          const auto& z = f.elem(i).elem(s, t).elem(c, d);
          m(3 * s + c, 3 * t + d) = Cx(z.real(), z.imag());
        }
  return m;
}
inline void putSite(ZAM::LatticePropagator& f, int i, const P12& m) {
  for (int s = 0; s < 4; ++s)
    for (int t = 0; t < 4; ++t)
      for (int c = 0; c < 3; ++c)
        for (int d = 0; d < 3; ++d) {
          const Cx z = m(3 * s + c, 3 * t + d);
          f.elem(i).elem(s, t).elem(c, d) =
              ZAM::RComplex<double>(double(z.real()), double(z.imag()));
        }
}

// Every site of f on every node (one global sum gathers them).
inline PropAll gatherProp(const ZAM::LatticePropagator& f) {
  const int vol = ZAM::Layout::vol();
  std::vector<double> all(static_cast<size_t>(vol) * 288, 0.0);
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
    const P12 m = siteOf(f, i);
    double* d = &all[static_cast<size_t>(gaugetest::lexIndex(i)) * 288];
    for (int r = 0; r < 12; ++r)
      for (int c = 0; c < 12; ++c) {
        d[2 * (12 * r + c)] = double(m(r, c).real());
        d[2 * (12 * r + c) + 1] = double(m(r, c).imag());
      }
  }
  ZAM::Internal::globalSumArray(all.data(), static_cast<int>(all.size()));
  PropAll out(static_cast<size_t>(vol));
  for (int n = 0; n < vol; ++n) {
    const double* d = &all[static_cast<size_t>(n) * 288];
    for (int r = 0; r < 12; ++r)
      for (int c = 0; c < 12; ++c) out[n](r, c) = Cx(d[2 * (12 * r + c)], d[2 * (12 * r + c) + 1]);
  }
  return out;
}
inline LinksAll gatherLinks(const Gauge& u) {
  LinksAll all;
  for (int mu = 0; mu < ZAM::Nd; ++mu) all.push_back(gaugetest::gatherAll(u[mu]));
  return all;
}

// The site `steps` unit steps along mu from site lex, periodically.
inline int stepped(int lex, int mu, int steps) {
  int x[4];
  gaugetest::coordsOfLex(lex, x);
  x[mu] += steps;
  return gaugetest::lexOf(x);
}

// chi carried l link steps along mu, each step written out: for l > 0
// U(x) chi'(x + mu), for l < 0 U(x - mu)^+ chi'(x - mu).
inline PropAll displaced(const LinksAll& U, const PropAll& chi, int l, int mu) {
  PropAll t = chi;
  for (int n = 0; n < (l < 0 ? -l : l); ++n) {
    PropAll next(t.size());
    for (int x = 0; x < static_cast<int>(t.size()); ++x) {
      if (l > 0)
        next[x] = colourLeft(U[mu][x], t[stepped(x, mu, 1)]);
      else
        next[x] = colourLeft(gaugetest::dag(U[mu][stepped(x, mu, -1)]), t[stepped(x, mu, -1)]);
    }
    t = next;
  }
  return t;
}

inline PropAll plus(const PropAll& a, const PropAll& b, Cx sb = 1) {
  PropAll r(a.size());
  for (size_t x = 0; x < a.size(); ++x) r[x] = a[x] + sb * b[x];
  return r;
}

// The left difference F(x - l mu) - F(x + l mu), carried along the links.
inline PropAll nabla(const LinksAll& U, const PropAll& F, int mu, int l) {
  return plus(displaced(U, F, -l, mu), displaced(U, F, l, mu), -1);
}

// The second derivatives of F: B(mu) the antisymmetric, D(mu) the
// symmetric combination of N_j(N_i F) over the two directions i, j other
// than mu among 0, 1, 2.
inline PropAll secondB(const LinksAll& U, const PropAll& F, int mu, int l) {
  const int i = (mu + 1) % 3, j = (mu + 2) % 3;  // eps(mu, i, j) = +1
  return plus(nabla(U, nabla(U, F, i, l), j, l), nabla(U, nabla(U, F, j, l), i, l), -1);
}
inline PropAll secondD(const LinksAll& U, const PropAll& F, int mu, int l) {
  const int i = (mu + 1) % 3, j = (mu + 2) % 3;
  return plus(nabla(U, nabla(U, F, i, l), j, l), nabla(U, nabla(U, F, j, l), i, l));
}

// The largest |entry| of ref.
inline double maxAbs(const PropAll& ref) {
  long double big = 0;
  for (const P12& m : ref)
    for (int r = 0; r < 12; ++r)
      for (int c = 0; c < 12; ++c) big = gaugetest::worse(big, std::abs(m(r, c)));
  return double(big);
}

// The largest |f - ref| of an entry over every site of every node (not a
// number if any is not), and the same relative to the largest |ref|.
inline double maxDiffTo(const ZAM::LatticePropagator& f, const PropAll& ref) {
  return gaugetest::maxOverSites([&](int i) {
    const P12 here = siteOf(f, i), want = ref[static_cast<size_t>(gaugetest::lexIndex(i))];
    long double m = 0;
    for (int r = 0; r < 12; ++r)
      for (int c = 0; c < 12; ++c) m = gaugetest::worse(m, std::abs(here(r, c) - want(r, c)));
    return double(m);
  });
}
inline double relDiffTo(const ZAM::LatticePropagator& f, const PropAll& ref) {
  return maxDiffTo(f, ref) / maxAbs(ref);
}

// The field whose sites are ref.
inline ZAM::LatticePropagator fieldOf(const PropAll& ref) {
  ZAM::LatticePropagator f;
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i)
    putSite(f, i, ref[static_cast<size_t>(gaugetest::lexIndex(i))]);
  return f;
}

}  // namespace derivseqtest

#endif
