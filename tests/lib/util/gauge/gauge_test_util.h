// Helpers of the gauge-utility tests: a lattice made once, fields filled
// from the global site number (so every node count sees the same field),
// plain 3x3 matrix algebra in long double independent of the code under
// test, a reference exponential, and random gauge transformations.
#ifndef VELTRA_TESTS_GAUGE_TEST_UTIL_H
#define VELTRA_TESTS_GAUGE_TEST_UTIL_H

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "zam.h"
#include "zam_internal.h"
#include "zam_test_util.h"

namespace gaugetest {

typedef std::complex<long double> Cx;

struct M3 {
  Cx a[3][3];
  Cx& operator()(int i, int j) { return a[i][j]; }
  const Cx& operator()(int i, int j) const { return a[i][j]; }
};

inline M3 zeroM() {
  M3 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r(i, j) = 0;
  return r;
}
inline M3 unitM() {
  M3 r = zeroM();
  for (int i = 0; i < 3; ++i) r(i, i) = 1;
  return r;
}
inline M3 operator*(const M3& x, const M3& y) {
  M3 r = zeroM();
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) r(i, j) += x(i, k) * y(k, j);
  return r;
}
inline M3 operator+(const M3& x, const M3& y) {
  M3 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r(i, j) = x(i, j) + y(i, j);
  return r;
}
inline M3 operator-(const M3& x, const M3& y) {
  M3 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r(i, j) = x(i, j) - y(i, j);
  return r;
}
inline M3 operator*(Cx s, const M3& x) {
  M3 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r(i, j) = s * x(i, j);
  return r;
}
inline M3 dag(const M3& x) {
  M3 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r(i, j) = std::conj(x(j, i));
  return r;
}
inline Cx tr(const M3& x) { return x(0, 0) + x(1, 1) + x(2, 2); }
inline Cx det(const M3& m) {
  return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) -
         m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
         m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}
// The larger of two deviations; not a number if either is not.
inline long double worse(long double a, long double b) {
  if (std::isnan(a) || std::isnan(b)) return NAN;
  return std::max(a, b);
}
// Largest modulus of an element (not a number if an element is not).
inline long double maxAbs(const M3& x) {
  long double m = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m = worse(m, std::abs(x(i, j)));
  return m;
}
inline long double dist(const M3& x, const M3& y) { return maxAbs(x - y); }
// |U^+ U - 1| and |det U - 1|, the larger.
inline long double su3Deviation(const M3& u) {
  return worse(dist(dag(u) * u, unitM()), std::abs(det(u) - Cx(1)));
}

typedef ZAM::PColorMatrix<ZAM::RComplex<double>, 3> SiteM;
inline M3 fromSite(const SiteM& s) {
  M3 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r(i, j) = Cx(s.elem(i, j).real(), s.elem(i, j).imag());
  return r;
}
inline void toSite(const M3& m, SiteM& s) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      s.elem(i, j) = ZAM::RComplex<double>(double(m(i, j).real()), double(m(i, j).imag()));
}
// The matrix at on-node site i of a colour-matrix field.
inline M3 at(const ZAM::LatticeColorMatrix& f, int i) { return fromSite(f.elem(i).elem()); }
inline void put(ZAM::LatticeColorMatrix& f, int i, const M3& m) { toSite(m, f.elem(i).elem()); }

// exp(A) by scaling and squaring a 30-term Taylor series in long double.
inline M3 refExp(const M3& A) {
  long double n = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) n += std::norm(A(i, j));
  n = std::sqrt(n);
  int s = 0;
  while (n > 0.125L) {
    n /= 2;
    ++s;
  }
  const M3 B = Cx(std::ldexp(1.0L, -s)) * A;
  M3 r = unitM(), term = unitM();
  for (int k = 1; k <= 30; ++k) {
    term = Cx(1.0L / k) * (term * B);
    r = r + term;
  }
  for (int k = 0; k < s; ++k) r = r * r;
  return r;
}

// The truncated series sum over k = 0..12 of A^k / k!, in long double.
inline M3 refSeries12(const M3& A) {
  M3 r = unitM(), term = unitM();
  for (int k = 1; k <= 12; ++k) {
    term = Cx(1.0L / k) * (term * A);
    r = r + term;
  }
  return r;
}

// A random unitary matrix (Gram-Schmidt of gaussian columns) and a random
// SU(3) matrix (its determinant phase removed).
inline M3 randomUnitary(std::mt19937_64& g) {
  std::normal_distribution<double> n(0.0, 1.0);
  M3 m;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m(i, j) = Cx(n(g), n(g));
  for (int j = 0; j < 3; ++j) {
    for (int k = 0; k < j; ++k) {
      Cx o = 0;
      for (int i = 0; i < 3; ++i) o += std::conj(m(i, k)) * m(i, j);
      for (int i = 0; i < 3; ++i) m(i, j) -= o * m(i, k);
    }
    long double nn = 0;
    for (int i = 0; i < 3; ++i) nn += std::norm(m(i, j));
    nn = std::sqrt(nn);
    for (int i = 0; i < 3; ++i) m(i, j) /= nn;
  }
  return m;
}
inline M3 randomSU3(std::mt19937_64& g) {
  M3 m = randomUnitary(g);
  const Cx d = det(m);
  const Cx f = std::pow(d, Cx(-1.0L / 3.0L));
  return f * m;
}
// A random general complex matrix with gaussian elements of width w.
inline M3 randomMatrix(std::mt19937_64& g, double w = 1.0) {
  std::normal_distribution<double> n(0.0, w);
  M3 m;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m(i, j) = Cx(n(g), n(g));
  return m;
}
// The traceless hermitian V diag(l0, l1, -l0-l1) V^+.
inline M3 hermitianWithEigenvalues(const M3& V, long double l0, long double l1) {
  M3 d = zeroM();
  d(0, 0) = l0;
  d(1, 1) = l1;
  d(2, 2) = -l0 - l1;
  return V * d * dag(V);
}

// ---- Lattice -------------------------------------------------------------------------
inline void ensureLayout(int n0 = 4, int n1 = 4, int n2 = 4, int n3 = 4) {
  static bool made = false;
  if (made) return;
  zam_test::createLayout({n0, n1, n2, n3});
  made = true;
}

// A base of test fixtures with field members: the lattice exists before
// the members are made.
struct LayoutReady {
  LayoutReady() { ensureLayout(); }
};

// Global lexicographic number of on-node site i.
inline int lexIndex(int i) {
  int x[4];
  ZAM::Layout::siteCoordsOf(ZAM::Layout::nodeNumber(), i, x);
  const ZAM::multi1d<int>& L = ZAM::Layout::lattSize();
  return x[0] + L[0] * (x[1] + L[1] * (x[2] + L[2] * x[3]));
}

// A field whose value at each site is f(generator seeded by seed and the
// site's global number): the same field on any node layout.
inline ZAM::LatticeColorMatrix fieldFrom(unsigned seed,
                                         const std::function<M3(std::mt19937_64&)>& f) {
  ZAM::LatticeColorMatrix u;
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
    std::mt19937_64 g(seed * 1000003ULL + static_cast<unsigned long long>(lexIndex(i)));
    put(u, i, f(g));
  }
  return u;
}
inline ZAM::multi1d<ZAM::LatticeColorMatrix> gaugeFrom(
    unsigned seed, const std::function<M3(std::mt19937_64&)>& f) {
  ZAM::multi1d<ZAM::LatticeColorMatrix> u(ZAM::Nd);
  for (int mu = 0; mu < ZAM::Nd; ++mu) u[mu] = fieldFrom(seed + 17 * mu, f);
  return u;
}

// The largest of the nodes' values (not a number if any is not).
inline double globalMax(double local) {
  // Each node puts its value into its own slot of one global sum.
  const int n = ZAM::Layout::numNodes();
  std::vector<double> v(static_cast<size_t>(n), 0.0);
  v[static_cast<size_t>(ZAM::Layout::nodeNumber())] = local;
  ZAM::Internal::globalSumArray(v.data(), n);
  double m = v[0];
  for (double x : v) m = (std::isnan(x) || std::isnan(m)) ? NAN : std::max(m, x);
  return m;
}
// The largest value of f(i) over every site of every node.
inline double maxOverSites(const std::function<double(int)>& f) {
  double m = 0.0;
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
    const double v = f(i);
    if (std::isnan(v)) {
      m = NAN;
      break;
    }
    m = std::max(m, v);
  }
  return globalMax(m);
}

inline double toDouble(const ZAM::Real& r) { return r.elem().elem().elem().elem(); }

// ---- Gauge transformations -------------------------------------------------------------
// A random SU(3) matrix at every site (gaussian columns made orthonormal,
// the determinant phase removed), the same on any node layout.
inline ZAM::LatticeColorMatrix randomGaugeTransformation(unsigned seed) {
  return fieldFrom(seed, randomSU3);
}

// Global lexicographic number of the site with coordinates x (taken
// periodically).
inline int lexOf(const int* x) {
  const ZAM::multi1d<int>& L = ZAM::Layout::lattSize();
  int c[4];
  for (int d = 0; d < 4; ++d) c[d] = ((x[d] % L[d]) + L[d]) % L[d];
  return c[0] + L[0] * (c[1] + L[1] * (c[2] + L[2] * c[3]));
}

// The coordinates of the site of global lexicographic number lex.
inline void coordsOfLex(int lex, int* x) {
  const ZAM::multi1d<int>& L = ZAM::Layout::lattSize();
  for (int d = 0; d < 4; ++d) {
    x[d] = lex % L[d];
    lex /= L[d];
  }
}

// The site `steps` unit steps along mu from site lex, periodically.
inline int stepped(int lex, int mu, int steps) {
  int x[4];
  coordsOfLex(lex, x);
  x[mu] += steps;
  return lexOf(x);
}

// Every site of a colour-matrix field on every node, by global
// lexicographic number (one global sum gathers them).
inline std::vector<M3> gatherAll(const ZAM::LatticeColorMatrix& f) {
  const int vol = ZAM::Layout::vol();
  std::vector<double> all(static_cast<size_t>(vol) * 18, 0.0);
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
    const M3 m = at(f, i);
    double* d = &all[static_cast<size_t>(lexIndex(i)) * 18];
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 3; ++b) {
        d[2 * (3 * a + b)] = double(m(a, b).real());
        d[2 * (3 * a + b) + 1] = double(m(a, b).imag());
      }
  }
  ZAM::Internal::globalSumArray(all.data(), static_cast<int>(all.size()));
  std::vector<M3> out(static_cast<size_t>(vol));
  for (int n = 0; n < vol; ++n) {
    const double* d = &all[static_cast<size_t>(n) * 18];
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 3; ++b) out[n](a, b) = Cx(d[2 * (3 * a + b)], d[2 * (3 * a + b) + 1]);
  }
  return out;
}

// The four link fields gathered so, [mu][lex].
inline std::vector<std::vector<M3>> gatherLinks(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u) {
  std::vector<std::vector<M3>> all;
  for (int mu = 0; mu < ZAM::Nd; ++mu) all.push_back(gatherAll(u[mu]));
  return all;
}

// The field g(x) u_mu(x) g(x + mu)^+, site by site in long double, with
// g gathered from every node: nothing of the code under test but the
// layout is used.
inline ZAM::multi1d<ZAM::LatticeColorMatrix> gaugeTransformed(
    const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, const ZAM::LatticeColorMatrix& g) {
  const std::vector<M3> gAll = gatherAll(g);
  ZAM::multi1d<ZAM::LatticeColorMatrix> v(ZAM::Nd);
  for (int mu = 0; mu < ZAM::Nd; ++mu) {
    for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
      int x[4];
      ZAM::Layout::siteCoordsOf(ZAM::Layout::nodeNumber(), i, x);
      const int here = lexOf(x);
      ++x[mu];
      put(v[mu], i, gAll[here] * at(u[mu], i) * dag(gAll[lexOf(x)]));
    }
  }
  return v;
}

// The largest |a_mu(x) - b_mu(x)| of an element over all links and nodes.
inline double maxLinkDistance(const ZAM::multi1d<ZAM::LatticeColorMatrix>& a,
                              const ZAM::multi1d<ZAM::LatticeColorMatrix>& b) {
  double m = 0.0;
  for (int mu = 0; mu < ZAM::Nd; ++mu) {
    const double d = maxOverSites([&](int i) { return double(dist(at(a[mu], i), at(b[mu], i))); });
    m = double(worse(m, d));
  }
  return m;
}

// ---- Quark fields ---------------------------------------------------------------------
// Fields of complex words (fermions, colour vectors, propagators, ...) seen
// as arrays of doubles, filled, transformed and compared site by site.

template <class T>
constexpr int wordsOf() {
  return static_cast<int>(sizeof(T) / sizeof(double));
}
template <class T>
double* wordsAt(ZAM::OLattice<T>& f, int i) {
  return reinterpret_cast<double*>(&f.elem(i));
}
template <class T>
const double* wordsAt(const ZAM::OLattice<T>& f, int i) {
  return reinterpret_cast<const double*>(&f.elem(i));
}

// A field of gaussian words drawn from a generator seeded by seed and the
// site's global number: the same field on any node layout.
template <class F>
F randomField(unsigned seed) {
  F f;
  typedef typename F::Subtype_t T;
  for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
    std::mt19937_64 g(seed * 7919ULL + 13ULL * static_cast<unsigned long long>(lexIndex(i)));
    std::normal_distribution<double> n(0.0, 1.0);
    double* w = wordsAt(f, i);
    for (int k = 0; k < wordsOf<T>(); ++k) w[k] = n(g);
  }
  return f;
}

// The action of a gauge transformation g on quark fields, psi(x) -> g(x)
// psi(x) (the colour index of every spin component; for a propagator the
// row colour).
template <class F>
F gaugeTransformed(const F& psi, const ZAM::LatticeColorMatrix& g) {
  F out = g * psi;
  return out;
}

// The largest difference of a word over every site of every node (not a
// number if any difference is not), and the same relative to the largest
// word of a.
template <class T>
double maxDiff(const ZAM::OLattice<T>& a, const ZAM::OLattice<T>& b) {
  return maxOverSites([&](int i) {
    const double *x = wordsAt(a, i), *y = wordsAt(b, i);
    double m = 0.0;
    for (int k = 0; k < wordsOf<T>(); ++k) {
      const double d = std::fabs(x[k] - y[k]);
      if (std::isnan(d)) return double(NAN);
      m = std::max(m, d);
    }
    return m;
  });
}
template <class T>
double maxWord(const ZAM::OLattice<T>& a) {
  return maxOverSites([&](int i) {
    const double* x = wordsAt(a, i);
    double m = 0.0;
    for (int k = 0; k < wordsOf<T>(); ++k) m = std::max(m, std::fabs(x[k]));
    return m;
  });
}
template <class T>
double relDiff(const ZAM::OLattice<T>& a, const ZAM::OLattice<T>& b) {
  return maxDiff(a, b) / maxWord(a);
}
// The same bytes at every site of every node.
template <class T>
bool sameBitsField(const ZAM::OLattice<T>& a, const ZAM::OLattice<T>& b) {
  return maxOverSites([&](int i) {
           return std::memcmp(&a.elem(i), &b.elem(i), sizeof(T)) == 0 ? 0.0 : 1.0;
         }) == 0.0;
}

// The global coordinates of on-node site i.
inline std::vector<int> coordsOf(int i) {
  std::vector<int> x(ZAM::Nd);
  ZAM::Layout::siteCoordsOf(ZAM::Layout::nodeNumber(), i, x.data());
  return x;
}

// The global complex sum of localInnerProduct(a, b) as a std::complex.
template <class F>
std::complex<double> globalInner(const F& a, const F& b) {
  const ZAM::Complex c = ZAM::sum(localInnerProduct(a, b));
  return {c.elem().elem().elem().real(), c.elem().elem().elem().imag()};
}

}  // namespace gaugetest

#endif
