// Helpers of the staggered correlator tests on a 4^3 x 8 lattice: staggered
// propagators gathered from every node into one array of 3x3 matrices by
// global site number, neighbours and the staggered sign fields from the
// coordinates, one-link displacements in long double, the comparison of a
// field with such an array, offsets, and a gauge transformation of
// propagators whose sources transform at the origin.
#ifndef VELTRA_TESTS_STAG_CORR_TEST_UTIL_H
#define VELTRA_TESTS_STAG_CORR_TEST_UTIL_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <memory>
#include <vector>

#include "asqtad_test_util.h"
#include "gauge_test_util.h"
#include "meas/hadron/staggered_hadron_corr_s.h"
#include "states_test_util.h"

namespace stagcorrtest {

using gaugetest::Cx;
using gaugetest::M3;
typedef ZAM::LatticeStaggeredPropagator SP;
typedef ZAM::multi1d<ZAM::LatticeColorMatrix> Gauge;
typedef std::vector<M3> Sites;  // one matrix per site, by global lexicographic number

struct Lattice {
  Lattice() { gaugetest::ensureLayout(4, 4, 4, 8); }
};

// A propagator at on-node site i as a matrix (its one spin component).
inline M3 propAt(const SP& q, int i) {
  const double* w = gaugetest::wordsAt(q, i);
  M3 m;
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b) m(a, b) = Cx(w[2 * (3 * a + b)], w[2 * (3 * a + b) + 1]);
  return m;
}

// Every site of a propagator on every node (one global sum gathers them).
inline Sites gatherProp(const SP& q) {
  const int vol = ZAM::Layout::vol();
  std::vector<double> all(static_cast<size_t>(vol) * 18, 0.0);
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
    const double* w = gaugetest::wordsAt(q, i);
    std::copy(w, w + 18, &all[static_cast<size_t>(gaugetest::lexIndex(i)) * 18]);
  }
  ZAM::Internal::globalSumArray(all.data(), static_cast<int>(all.size()));
  Sites out(static_cast<size_t>(vol));
  for (int n = 0; n < vol; ++n)
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 3; ++b)
        out[n](a, b) = Cx(all[18 * n + 2 * (3 * a + b)], all[18 * n + 2 * (3 * a + b) + 1]);
  return out;
}
using gaugetest::gatherLinks;
// The global number of the site x + s e_mu (periodic).
inline int neighbour(int lex, int mu, int s) { return gaugetest::stepped(lex, mu, s); }
inline int coord(int lex, int mu) {
  int x[4];
  gaugetest::coordsOfLex(lex, x);
  return x[mu];
}
// alpha(mu) = (-1)^(x_0 + .. + x_{mu-1}), beta(mu) = (-1)^(x_{mu+1} + .. + x_3).
inline int alphaOf(int lex, int mu) {
  int s = 0;
  for (int nu = 0; nu < mu; ++nu) s += coord(lex, nu);
  return s % 2 ? -1 : 1;
}
inline int betaOf(int lex, int mu) {
  int s = 0;
  for (int nu = mu + 1; nu < 4; ++nu) s += coord(lex, nu);
  return s % 2 ? -1 : 1;
}

// D+ f(x) = U_mu(x) f(x + mu) and D- f(x) = U_mu(x - mu)^+ f(x - mu).
inline Sites forwardHop(const std::vector<Sites>& u, const Sites& f, int mu) {
  Sites r(f.size());
  for (size_t x = 0; x < f.size(); ++x) r[x] = u[mu][x] * f[neighbour(int(x), mu, +1)];
  return r;
}
inline Sites backwardHop(const std::vector<Sites>& u, const Sites& f, int mu) {
  Sites r(f.size());
  for (size_t x = 0; x < f.size(); ++x) {
    const int y = neighbour(int(x), mu, -1);
    r[x] = gaugetest::dag(u[mu][y]) * f[y];
  }
  return r;
}

// The largest |q(x) - ref(x)| of an element over every site of every node.
inline double maxDistance(const SP& q, const Sites& ref) {
  return gaugetest::maxOverSites(
      [&](int i) { return double(gaugetest::dist(propAt(q, i), ref[gaugetest::lexIndex(i)])); });
}

inline ZAM::multi1d<int> offset(int d0, int d1, int d2, int d3) {
  ZAM::multi1d<int> d(4);
  d[0] = d0, d[1] = d1, d[2] = d2, d[3] = d3;
  return d;
}

// q(x) -> g(x) q(x) g(0)^+: a propagator whose source transforms as a
// field at the origin (the sources moved there covariantly).
inline SP transformedAtOrigin(const SP& q, const ZAM::LatticeColorMatrix& g) {
  const M3 g0 = gaugetest::gatherAll(g)[0];
  ZAM::LatticeColorMatrix h;
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) gaugetest::put(h, i, gaugetest::dag(g0));
  SP out = g * q * h;
  return out;
}

// Eight random corner propagators, the same on any node layout.
inline ZAM::multi1d<SP> randomCorners(unsigned seed) {
  ZAM::multi1d<SP> q(8);
  for (int i = 0; i < 8; ++i) q[i] = gaugetest::randomField<SP>(seed + 31 * i);
  return q;
}

// A correlator table as complex numbers, and the largest difference of two
// tables relative to the largest entry of the first.
typedef std::vector<std::vector<std::complex<double>>> Rows;
inline Rows rowsOf(const ZAM::multi2d<ZAM::Complex>& t) {
  Rows r(static_cast<size_t>(t.size2()));
  for (int i = 0; i < t.size2(); ++i)
    for (int k = 0; k < t.size1(); ++k) {
      const auto& c = t(i, k).elem().elem().elem();
      r[i].push_back({c.real(), c.imag()});
    }
  return r;
}
inline double relDistance(const Rows& a, const Rows& b) {
  if (a.size() != b.size()) return NAN;
  double d = 0, m = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].size() != b[i].size()) return NAN;
    for (size_t k = 0; k < a[i].size(); ++k) {
      d = std::max(d, std::abs(a[i][k] - b[i][k]));
      m = std::max(m, std::abs(a[i][k]));
    }
  }
  return d / m;
}

// Time-slice sums of a site function by global site number.
inline std::vector<std::complex<double>> sliceSums(
    const std::function<std::complex<long double>(int)>& c) {
  const int L3 = ZAM::Layout::lattSize()[3];
  std::vector<std::complex<long double>> s(static_cast<size_t>(L3));
  for (int x = 0; x < ZAM::Layout::vol(); ++x) s[coord(x, 3)] += c(x);
  return std::vector<std::complex<double>>(s.begin(), s.end());
}

// One row of an eight-corner correlator as the tables state it.
struct RefRow {
  const char* name;
  int d[4];
  const char* factor;  // the sign, then the sign fields: "a3" alpha(3), "b0" beta(0)
  char form;           // 'L' tr[G0^+ G0], 'A' tr[S G^+], 'B' tr[S^+ G]
};
// The factor of a row at site x.
inline int factorAt(const char* f, int x) {
  int s = f[0] == '-' ? -1 : 1;
  for (const char* p = f + 1; *p; p += 2)
    s *= p[0] == 'a' ? alphaOf(x, p[1] - '0') : betaOf(x, p[1] - '0');
  return s;
}

// The rows of `table` computed site by site from the gathered propagators,
// with the shifted propagator of each offset taken from `corr`.
inline Rows referenceRows(const RefRow* table, int n, Veltra::staggered_hadron_corr& corr,
                          const ZAM::multi1d<SP>& q) {
  std::vector<Sites> G;
  for (int i = 0; i < 8; ++i) G.push_back(gatherProp(q[i]));
  Rows rows;
  for (int r = 0; r < n; ++r) {
    const RefRow& row = table[r];
    ZAM::multi1d<int> d = offset(row.d[0], row.d[1], row.d[2], row.d[3]);
    const Sites S = gatherProp(corr.shift_deltaProp(d, q[0]));
    const Sites& Gd = G[row.d[0] + 2 * row.d[1] + 4 * row.d[2]];
    rows.push_back(sliceSums([&](int x) {
      const M3 v = row.form == 'L'   ? gaugetest::dag(G[0][x]) * G[0][x]
                   : row.form == 'A' ? S[x] * gaugetest::dag(Gd[x])
                                     : gaugetest::dag(S[x]) * Gd[x];
      return Cx(factorAt(row.factor, x)) * gaugetest::tr(v);
    }));
  }
  return rows;
}

// The eight-corner correlator Corr made with option o on (u, q): each row
// against referenceRows, and the names of the rows when `named`.
template <class Corr>
void expectRowsAsStated(const RefRow* table, int n, const Gauge& u, ZAM::multi1d<SP> q,
                        Veltra::Stag_shift_option o, bool named) {
  Corr corr(8, u, o);
  corr.compute(q, 3);
  Rows got = rowsOf(corr.table());
  got.resize(static_cast<size_t>(n));
  EXPECT_LE(relDistance(got, referenceRows(table, n, corr, q)), 1e-13) << o;
  if (!named) return;
  for (int r = 0; r < n; ++r) EXPECT_EQ(corr.rowNames()[r], table[r].name) << r;
}

// The largest relative change of the table of Corr (option o) when the
// links and the corner propagators are gauge transformed by a random SU(3)
// field, the sources transforming at the origin.
template <class Corr>
double gaugeVariation(const Gauge& u, ZAM::multi1d<SP> q, Veltra::Stag_shift_option o,
                      unsigned seed) {
  const ZAM::LatticeColorMatrix g = gaugetest::randomGaugeTransformation(seed);
  const Gauge ug = gaugetest::gaugeTransformed(u, g);
  ZAM::multi1d<SP> qg(q.size());
  for (int i = 0; i < q.size(); ++i) qg[i] = transformedAtOrigin(q[i], g);
  Corr a(8, u, o), b(8, ug, o);
  a.compute(q, 3);
  b.compute(qg, 3);
  return relDistance(rowsOf(a.table()), rowsOf(b.table()));
}

// Eight random corner propagators on a random SU(3) field.
struct CornerProps : Lattice, ::testing::Test {
  Gauge u = statestest::randomGauge(91);
  ZAM::multi1d<SP> q = randomCorners(92);
};

// The block a correlator writes for source slice t0, as a reader.
inline std::unique_ptr<ZAM::XMLReader> dumped(Veltra::staggered_hadron_corr& c, int t0) {
  ZAM::XMLBufferWriter w;
  c.dump(t0, w);
  return statestest::xmlOf(w.str());
}

}  // namespace stagcorrtest

#endif
