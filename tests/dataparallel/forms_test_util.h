// Shared pieces of the expression-form tests: reference arithmetic on the
// words of site values, written out in the orders that the forms fix, and
// a table runner that applies one assignment per row and checks every
// on-node site against the row's reference value.
//
// Complex numbers of the references are Cx pairs; every complex product is
// (ar br - ai bi, ar bi + ai br), every sum is formed term by term in the
// order written, so a reference in the order an operation fixes gives the
// engine's bits exactly (the build forbids contraction into fused
// multiply-adds). Site layouts: a fermion is 4 x 3 complex numbers (spin
// outside colour), a colour matrix 3 x 3 row by row, a spin matrix 4 x 4
// row by row, a propagator 4 x 4 spin elements row by row of 3 x 3 colour
// matrices.
#ifndef VELTRA_TESTS_FORMS_TEST_UTIL_H
#define VELTRA_TESTS_FORMS_TEST_UTIL_H

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "expr_test_util.h"

namespace forms_test {

using namespace ZAM;
using namespace expr_test;

// ---- Complex numbers --------------------------------------------------------------------------
struct Cx {
  double re, im;
};
inline Cx operator+(Cx a, Cx b) { return {a.re + b.re, a.im + b.im}; }
inline Cx operator-(Cx a, Cx b) { return {a.re - b.re, a.im - b.im}; }
inline Cx operator-(Cx a) { return {-a.re, -a.im}; }
inline Cx operator*(Cx a, Cx b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
inline Cx operator*(double a, Cx b) { return {a * b.re, a * b.im}; }
inline Cx operator*(Cx b, double a) { return {b.re * a, b.im * a}; }
inline Cx& operator+=(Cx& a, Cx b) { return a = a + b; }
inline Cx conjOf(Cx a) { return {a.re, -a.im}; }
inline Cx timesIOf(Cx a) { return {-a.im, a.re}; }
inline Cx timesMinusIOf(Cx a) { return {a.im, -a.re}; }
// conj(a) b
inline Cx adjMul(Cx a, Cx b) { return {a.re * b.re + a.im * b.im, a.re * b.im - a.im * b.re}; }

// The complex numbers of a site value, in storage order, and back.
template <std::size_t N>
using CArr = std::array<Cx, N>;

template <std::size_t N, class T>
inline CArr<N> toC(const T& x) {
  static_assert(sizeof(T) == N * 2 * sizeof(double), "site of N complex doubles");
  const double* w = reinterpret_cast<const double*>(&x);
  CArr<N> r;
  for (std::size_t k = 0; k < N; ++k) r[k] = {w[2 * k], w[2 * k + 1]};
  return r;
}
template <class T, std::size_t N>
inline T fromC(const CArr<N>& a) {
  static_assert(sizeof(T) == N * 2 * sizeof(double), "site of N complex doubles");
  T x;
  double* w = reinterpret_cast<double*>(&x);
  for (std::size_t k = 0; k < N; ++k) {
    w[2 * k] = a[k].re;
    w[2 * k + 1] = a[k].im;
  }
  return x;
}

typedef CArr<12> CF;   // four-spin fermion: (s, c) at 3 s + c
typedef CArr<3> CV;    // colour vector; a staggered fermion site
typedef CArr<9> CM;    // colour matrix: (i, j) at 3 i + j
typedef CArr<16> CS;   // spin matrix: (a, b) at 4 a + b
typedef CArr<144> CP;  // propagator: (a, b)(c, d) at 9 (4 a + b) + 3 c + d

inline int pidx(int a, int b, int c, int d) { return 9 * (4 * a + b) + 3 * c + d; }

typedef LatticeFermion::Subtype_t FSite;
typedef LatticeStaggeredFermion::Subtype_t SFSite;
typedef LatticePropagator::Subtype_t PSite;
typedef LatticeColorMatrix::Subtype_t MSite;
typedef LatticeColorVector::Subtype_t VSite;
typedef LatticeSpinMatrix::Subtype_t SSite;
typedef LatticeComplex::Subtype_t ZSite;
typedef LatticeReal::Subtype_t RSite;
typedef LatticeBoolean::Subtype_t BSite;

inline Cx cxOf(const ZSite& z) { return toC<1>(z)[0]; }
inline ZSite zsite(Cx v) { return fromC<ZSite>(CArr<1>{v}); }
inline double dOf(const RSite& r) { return r.elem().elem().elem(); }
inline RSite rsite(double v) { return RSite(v); }
inline double dOf(const Real& r) { return r.elem().elem().elem().elem(); }
inline Cx cxOf(const Complex& c) { return cxOf(c.elem()); }

// Element-wise helpers on arrays of complex numbers.
template <std::size_t N, class F>
inline CArr<N> mapC(const CArr<N>& a, F f) {
  CArr<N> r;
  for (std::size_t k = 0; k < N; ++k) r[k] = f(a[k]);
  return r;
}
template <std::size_t N, class F>
inline CArr<N> zipC(const CArr<N>& a, const CArr<N>& b, F f) {
  CArr<N> r;
  for (std::size_t k = 0; k < N; ++k) r[k] = f(a[k], b[k]);
  return r;
}
template <std::size_t N>
inline CArr<N> operator+(const CArr<N>& a, const CArr<N>& b) {
  return zipC<N>(a, b, [](Cx x, Cx y) { return x + y; });
}
template <std::size_t N>
inline CArr<N> operator-(const CArr<N>& a, const CArr<N>& b) {
  return zipC<N>(a, b, [](Cx x, Cx y) { return x - y; });
}
template <std::size_t N>
inline CArr<N> operator-(const CArr<N>& a) {
  return mapC<N>(a, [](Cx x) { return -x; });
}
template <std::size_t N>
inline CArr<N> operator*(double s, const CArr<N>& a) {
  return mapC<N>(a, [s](Cx x) { return s * x; });
}
template <std::size_t N>
inline CArr<N> operator*(Cx s, const CArr<N>& a) {
  return mapC<N>(a, [s](Cx x) { return s * x; });
}
template <std::size_t N>
inline CArr<N> zeroC() {
  CArr<N> r;
  for (auto& x : r) x = {0.0, 0.0};
  return r;
}

// ---- Colour algebra --------------------------------------------------------------------------
inline CM cmm(const CM& a, const CM& b) {
  CM r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      Cx s = a[3 * i] * b[j];
      for (int k = 1; k < 3; ++k) s += a[3 * i + k] * b[3 * k + j];
      r[3 * i + j] = s;
    }
  return r;
}
inline CM cadj(const CM& a) {
  CM r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r[3 * i + j] = conjOf(a[3 * j + i]);
  return r;
}
inline CV cmv(const CM& a, const CV& v) {
  CV r;
  for (int i = 0; i < 3; ++i) {
    Cx s = a[3 * i] * v[0];
    for (int k = 1; k < 3; ++k) s += a[3 * i + k] * v[k];
    r[i] = s;
  }
  return r;
}
// trace(A B): row i of A outermost, k innermost, from the first product.
inline Cx ctraceMul(const CM& a, const CM& b) {
  Cx s = a[0] * b[0];
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k)
      if (i != 0 || k != 0) s += a[3 * i + k] * b[3 * k + i];
  return s;
}
inline Cx ctrace(const CM& a) { return (a[0] + a[4]) + a[8]; }
inline CM cunit() {
  CM r = zeroC<9>();
  r[0] = r[4] = r[8] = {1.0, 0.0};
  return r;
}
// quarkContractXX from its definition: (c, c') = sum eps(c', i, j)
// eps(c, i', j') x(i, i') y(j, j').
inline int eps(int i, int j, int k) {
  if (i == j || j == k || i == k) return 0;
  return ((i + 1) % 3 == j) ? 1 : -1;
}
inline CM quarkXX(const CM& x, const CM& y) {
  CM r = zeroC<9>();
  for (int c = 0; c < 3; ++c)
    for (int cp = 0; cp < 3; ++cp) {
      Cx s{0.0, 0.0};
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
          for (int ip = 0; ip < 3; ++ip)
            for (int jp = 0; jp < 3; ++jp) {
              const int e = eps(cp, i, j) * eps(c, ip, jp);
              if (e != 0) s += double(e) * (x[3 * i + ip] * y[3 * j + jp]);
            }
      r[3 * c + cp] = s;
    }
  return r;
}

// ---- Gamma matrices (DeGrand-Rossi), built from gamma_1 .. gamma_4 ---------------------------
inline CS gammaMu(int mu) {
  const Cx o{0, 0}, p{1, 0}, m{-1, 0}, i{0, 1}, mi{0, -1};
  switch (mu) {
    case 0:
      return CS{o, o, o, i, o, o, i, o, o, mi, o, o, mi, o, o, o};
    case 1:
      return CS{o, o, o, m, o, o, p, o, o, p, o, o, m, o, o, o};
    case 2:
      return CS{o, o, i, o, o, o, o, mi, mi, o, o, o, o, i, o, o};
    default:
      return CS{o, o, p, o, o, o, o, p, p, o, o, o, o, p, o, o};
  }
}
inline CS smm(const CS& a, const CS& b) {
  CS r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      Cx s = a[4 * i] * b[j];
      for (int k = 1; k < 4; ++k) s += a[4 * i + k] * b[4 * k + j];
      r[4 * i + j] = s;
    }
  return r;
}
// Gamma(n): bit mu selects gamma_(mu+1), multiplied in increasing mu from the left.
inline CS gammaN(int n) {
  CS g = zeroC<16>();
  for (int a = 0; a < 4; ++a) g[5 * a] = {1.0, 0.0};
  for (int mu = 0; mu < 4; ++mu)
    if (n & (1 << mu)) g = smm(g, gammaMu(mu));
  return g;
}

// ---- Spin algebra on fermions and propagators ---------------------------------------------------
// Spin component s of a fermion, and the fermion with the components put back.
inline CV fspin(const CF& x, int s) { return CV{x[3 * s], x[3 * s + 1], x[3 * s + 2]}; }
inline void setFspin(CF& x, int s, const CV& v) {
  for (int c = 0; c < 3; ++c) x[3 * s + c] = v[c];
}
// S x: component i is the sum over j (from 0) of S(i, j) times component j.
inline CF spinTimesF(const CS& m, const CF& x) {
  CF r;
  for (int i = 0; i < 4; ++i)
    for (int c = 0; c < 3; ++c) {
      Cx s = m[4 * i] * x[c];
      for (int j = 1; j < 4; ++j) s += m[4 * i + j] * x[3 * j + c];
      r[3 * i + c] = s;
    }
  return r;
}
inline CF colourTimesF(const CM& u, const CF& x) {
  CF r;
  for (int s = 0; s < 4; ++s) setFspin(r, s, cmv(u, fspin(x, s)));
  return r;
}
inline CF chiralPlusF(const CF& x) {
  CF r = x;
  for (int k = 6; k < 12; ++k) r[k] = {0.0, 0.0};
  return r;
}
inline CF chiralMinusF(const CF& x) {
  CF r = x;
  for (int k = 0; k < 6; ++k) r[k] = {0.0, 0.0};
  return r;
}

// Colour matrix (a, b) of a propagator, and put back.
inline CM pspin(const CP& p, int a, int b) {
  CM m;
  for (int k = 0; k < 9; ++k) m[k] = p[9 * (4 * a + b) + k];
  return m;
}
inline void setPspin(CP& p, int a, int b, const CM& m) {
  for (int k = 0; k < 9; ++k) p[9 * (4 * a + b) + k] = m[k];
}
// P Q with the spin sum from s = 0 upwards.
inline CP pmul(const CP& p, const CP& q) {
  CP r;
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b) {
      CM s = cmm(pspin(p, a, 0), pspin(q, 0, b));
      for (int t = 1; t < 4; ++t) s = s + cmm(pspin(p, a, t), pspin(q, t, b));
      setPspin(r, a, b, s);
    }
  return r;
}
// A spin matrix on either side of a propagator (complex times colour matrix).
inline CP smulP(const CS& m, const CP& p) {
  CP r;
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b) {
      CM s = m[4 * a] * pspin(p, 0, b);
      for (int t = 1; t < 4; ++t) s = s + m[4 * a + t] * pspin(p, t, b);
      setPspin(r, a, b, s);
    }
  return r;
}
inline CP pmulS(const CP& p, const CS& m) {
  CP r;
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b) {
      CM s = mapC<9>(pspin(p, a, 0), [&](Cx x) { return x * m[b]; });
      for (int t = 1; t < 4; ++t)
        s = s + mapC<9>(pspin(p, a, t), [&](Cx x) { return x * m[4 * t + b]; });
      setPspin(r, a, b, s);
    }
  return r;
}
inline CP colourTimesP(const CM& u, const CP& p) {
  CP r;
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b) setPspin(r, a, b, cmm(u, pspin(p, a, b)));
  return r;
}
inline CP padj(const CP& p) {
  CP r;
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b) setPspin(r, a, b, cadj(pspin(p, b, a)));
  return r;
}
inline CP ptransposeSpin(const CP& p) {
  CP r;
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b) setPspin(r, a, b, pspin(p, b, a));
  return r;
}
inline CP ptranspose(const CP& p) {
  CP r;
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b)
      for (int c = 0; c < 3; ++c)
        for (int d = 0; d < 3; ++d) r[pidx(a, b, c, d)] = p[pidx(b, a, d, c)];
  return r;
}
inline CM ptraceSpin(const CP& p) {
  CM s = pspin(p, 0, 0);
  for (int a = 1; a < 4; ++a) s = s + pspin(p, a, a);
  return s;
}
inline CP punit() {
  CP r = zeroC<144>();
  for (int a = 0; a < 4; ++a) setPspin(r, a, a, cunit());
  return r;
}

// ---- Norms and inner products of propagator sites, in their fixed orders ------------------------
// localNorm2: spin elements row by row, colour entries row by row; each
// element's sum first, the total starting as the sum of element (0, 0).
inline double lnorm2P(const CP& p) {
  auto elem = [&](int a, int b) {
    const CM m = pspin(p, a, b);
    double s = m[0].re * m[0].re + m[0].im * m[0].im;
    for (int k = 1; k < 9; ++k) s += m[k].re * m[k].re + m[k].im * m[k].im;
    return s;
  };
  double s = elem(0, 0);
  for (int k = 1; k < 16; ++k) s += elem(k / 4, k % 4);
  return s;
}
// localInnerProduct and localInnerProductReal: both levels column by
// column, (0, 0), (1, 0), (2, 0), ..., each element's sum first.
inline Cx lipP(const CP& p, const CP& q) {
  auto elem = [&](int a, int b) {
    Cx s = adjMul(p[pidx(a, b, 0, 0)], q[pidx(a, b, 0, 0)]);
    for (int d = 0; d < 3; ++d)
      for (int c = 0; c < 3; ++c)
        if (c != 0 || d != 0) s += adjMul(p[pidx(a, b, c, d)], q[pidx(a, b, c, d)]);
    return s;
  };
  Cx s = elem(0, 0);
  for (int b = 0; b < 4; ++b)
    for (int a = 0; a < 4; ++a)
      if (a != 0 || b != 0) s += elem(a, b);
  return s;
}
inline double liprP(const CP& p, const CP& q) {
  auto elem = [&](int a, int b) {
    const Cx x0 = p[pidx(a, b, 0, 0)], y0 = q[pidx(a, b, 0, 0)];
    double s = x0.re * y0.re + x0.im * y0.im;
    for (int d = 0; d < 3; ++d)
      for (int c = 0; c < 3; ++c)
        if (c != 0 || d != 0) {
          const Cx x = p[pidx(a, b, c, d)], y = q[pidx(a, b, c, d)];
          s += x.re * y.re + x.im * y.im;
        }
    return s;
  };
  double s = elem(0, 0);
  for (int b = 0; b < 4; ++b)
    for (int a = 0; a < 4; ++a)
      if (a != 0 || b != 0) s += elem(a, b);
  return s;
}
// The trace over spin and colour: the colour-diagonal sums of the spin
// elements (0, 0) .. (3, 3), in that order.
inline Cx traceP(const CP& p) {
  Cx s = ctrace(pspin(p, 0, 0));
  for (int a = 1; a < 4; ++a) s += ctrace(pspin(p, a, a));
  return s;
}
// trace(P Q) over spin and colour: spin elements of P row by row, each
// colour trace of P(a, b) Q(b, a) complete before it is added.
inline Cx traceMulP(const CP& a, const CP& b) {
  Cx t = ctraceMul(pspin(a, 0, 0), pspin(b, 0, 0));
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 4; ++y)
      if (x != 0 || y != 0) t += ctraceMul(pspin(a, x, y), pspin(b, y, x));
  return t;
}
// traceMultiply(S, M) of two spin matrices of complex numbers: the sixteen
// products S(a, b) M(b, a) added one by one, row by row of S.
inline Cx traceMulS(const CS& s, const CS& m) {
  Cx t = s[0] * m[0];
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b)
      if (a != 0 || b != 0) t += s[4 * a + b] * m[4 * b + a];
  return t;
}
// traceColor(P Q): (a, b) is tr(P(a, 0) Q(0, b)) plus the terms s = 1, 2, 3.
inline CS traceColorPQ(const CP& p, const CP& q) {
  CS m;
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b) {
      Cx t = ctraceMul(pspin(p, a, 0), pspin(q, 0, b));
      for (int s = 1; s < 4; ++s) t += ctraceMul(pspin(p, a, s), pspin(q, s, b));
      m[4 * a + b] = t;
    }
  return m;
}
// traceColor(P T), T a colour matrix: (a, b) holds tr(P(a, b) T).
inline CS traceColorPT(const CP& p, const CM& t) {
  CS m;
  for (int k = 0; k < 16; ++k) m[k] = ctraceMul(pspin(p, k / 4, k % 4), t);
  return m;
}

// ---- Comparison of site values -----------------------------------------------------------------
// Tolerances of a table row: kBits asks for the very bits, kExact for equal
// words (+0.0 equal to -0.0), a positive value for words within that
// multiple of the largest reference word (at least 1).
constexpr double kBits = -1.0;
constexpr double kExact = 0.0;

template <class T>
inline ::testing::AssertionResult siteMatches(const T& got, const T& want, double tol) {
  if (tol < 0) {
    if (std::memcmp(&got, &want, sizeof(T)) == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "bits differ (largest word difference "
                                         << siteDiff(got, want) << ")";
  }
  if (tol == 0) {
    if (sameSite(got, want)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "words differ by up to " << siteDiff(got, want);
  }
  double scale = 1;
  for (int k = 0; k < numWords<T>(); ++k) {
    const double w = std::fabs(double(words(want)[k]));
    if (w > scale) scale = w;
  }
  const double d = siteDiff(got, want);
  if (!(d <= tol * scale))
    return ::testing::AssertionFailure() << "words differ by " << d << " > " << tol * scale;
  return ::testing::AssertionSuccess();
}

// ---- The table runner --------------------------------------------------------------------------
// One row: the assignment, the subset whose sites it writes (every other
// site must keep its value) and the reference value at site i given the
// destination's old value there.
template <class T>
struct FormCase {
  std::string name;
  std::function<void(OLattice<T>&)> run;
  std::function<T(int, const T&)> expect;
  double tol = kBits;
  const Subset* sites = nullptr;  // nullptr: every site of the node
};

inline bool inSubset(const Subset* s, int i) {
  if (s == nullptr) return true;
  const multi1d<int>& t = s->siteTable();
  for (int k = 0; k < s->numSiteTable(); ++k)
    if (t[k] == i) return true;
  return false;
}

// Runs every row on a copy of `initial` and checks every on-node site.
template <class T>
inline void runForms(const std::vector<FormCase<T>>& rows, const OLattice<T>& initial) {
  for (const FormCase<T>& row : rows) {
    SCOPED_TRACE(row.name);
    OLattice<T> d = initial;
    row.run(d);
    int bad = 0;
    for (int i = 0; i < sites() && bad < 3; ++i) {
      const T& old = initial.elem(i);
      if (inSubset(row.sites, i)) {
        ::testing::AssertionResult r = siteMatches(d.elem(i), row.expect(i, old), row.tol);
        if (!r) {
          ++bad;
          ADD_FAILURE() << "site " << i << " (global " << globalIndex(i) << "): " << r.message();
        }
      } else if (std::memcmp(&d.elem(i), &old, sizeof(T)) != 0) {
        ++bad;
        ADD_FAILURE() << "site " << i << " outside the subset was written";
      }
    }
  }
}

// An ordered subset that holds the sites lo..hi of node 0 and nothing on
// the other nodes (lo > hi: nothing anywhere). The table lives in the object.
struct NodeZeroRange {
  NodeZeroRange(int lo, int hi) {
    if (Layout::nodeNumber() == 0 && lo <= hi) {
      table.resize(hi - lo + 1);
      for (int k = 0; k <= hi - lo; ++k) table[k] = lo + k;
      s.make(lo, hi, &table, 0);
    } else {
      s.make(0, -1, &table, 0);
    }
  }
  multi1d<int> table;
  OrderedSubset s;
};

}  // namespace forms_test

#endif
