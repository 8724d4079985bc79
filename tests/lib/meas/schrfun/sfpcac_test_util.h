// Helpers of the Schroedinger-functional correlator tests: a Wilson action
// with a Schroedinger-functional boundary condition made from XML, its
// state and solver, a solver that counts and checks the solves passed
// through it, gauge fields constant over the spatial sites of each slice,
// and the correlators of such a field worked out independently.
//
// The independent route: on a field whose links do not depend on the
// spatial coordinates, a wall source keeps zero spatial momentum, so every
// propagator is one 12 x 12 (spin x colour) matrix per time slice and the
// Wilson operator becomes a block-tridiagonal matrix in time,
//   (M psi)(t) = (4 + m) psi(t) - 1/2 [ sum_k ((1 - g_k) U_k(t) + (1 + g_k)
//                U_k(t)^dag) psi(t) + (1 - g_t) U_t(t) psi(t+1)
//                + (1 + g_t) U_t(t-1)^dag psi(t-1) ],
// on the slices between the boundaries (psi vanishes on the others),
// solved here by Gaussian elimination. The contractions then follow the
// definitions of the correlators slice by slice, with the gamma matrices
// written out in the DeGrand-Rossi basis.
#ifndef VELTRA_TESTS_SFPCAC_TEST_UTIL_H
#define VELTRA_TESTS_SFPCAC_TEST_UTIL_H

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "actions/ferm/fermbcs/schroedinger_fermbc.h"
#include "fermact_test_util.h"
#include "meas/schrfun/sfpcac_w.h"

namespace sfpcactest {

typedef std::complex<double> C;
using statestest::Gauge;

// ---- Actions, states, solvers ----------------------------------------------------------

// A Schroedinger-functional fermion boundary condition group.
struct SFBoundary {
  std::string key;  // e.g. "SCHROEDINGER_NONPERT_FERMBC"
  int decay_dir;
  int loop_extent;
  std::string theta;
  double phi_mult;
};

inline std::string actionXML(const SFBoundary& b, double mass) {
  std::ostringstream os;
  os << "<FermAct>UNPRECONDITIONED_WILSON</FermAct><Mass>" << mass << "</Mass>"
     << "<FermionBC><FermBC>" << b.key << "</FermBC><SchrPhiMult>" << b.phi_mult
     << "</SchrPhiMult><decay_dir>" << b.decay_dir << "</decay_dir><loop_extent>"
     << b.loop_extent << "</loop_extent><theta>" << b.theta << "</theta></FermionBC>";
  return os.str();
}

// Counts the solves passed through it and their iterations, and notes
// whether each started from zero and met its tolerance in the true
// residual |M psi - chi| <= rsd |chi|.
class CountingSolver : public Veltra::SystemSolver<ZAM::LatticeFermion> {
 public:
  CountingSolver(Veltra::Handle<const Veltra::SystemSolver<ZAM::LatticeFermion>> inner, double rsd)
      : inner_(inner), rsd_(rsd) {}
  Veltra::SystemSolverResults_t operator()(ZAM::LatticeFermion& psi,
                                          const ZAM::LatticeFermion& chi) const override {
    if (gaugetest::toDouble(ZAM::norm2(psi)) != 0) ++nonzero_starts;
    const Veltra::SystemSolverResults_t res = (*inner_)(psi, chi);
    ++calls;
    iterations += res.n_count;
    const double chi_norm = std::sqrt(gaugetest::toDouble(ZAM::norm2(chi)));
    if (!(gaugetest::toDouble(res.resid) <= rsd_ * chi_norm)) ++missed;
    return res;
  }
  const ZAM::OrderedSubset& subset() const override { return inner_->subset(); }

  mutable int calls = 0, iterations = 0, nonzero_starts = 0, missed = 0;

 private:
  Veltra::Handle<const Veltra::SystemSolver<ZAM::LatticeFermion>> inner_;
  double rsd_;
};

// The action's state on u and a counting solver of CG_INVERTER with
// tolerance rsd.
struct SFSolve {
  SFSolve(const SFBoundary& b, const Gauge& u, double mass, double rsd, int maxcg = 2000) {
    auto S = fermacttest::action4D(actionXML(b, mass));
    state = Veltra::Handle<Veltra::WilsonTypeFermState>(S->createState(u));
    Veltra::Handle<const Veltra::SystemSolver<ZAM::LatticeFermion>> inner(
        S->qprop(state, solvertest::invertParam(solvertest::cgGroup(rsd, maxcg))));
    counter = new CountingSolver(inner, 10 * rsd);
    solver = Veltra::Handle<const Veltra::SystemSolver<ZAM::LatticeFermion>>(counter);
  }
  Veltra::Handle<Veltra::WilsonTypeFermState> state;
  Veltra::Handle<const Veltra::SystemSolver<ZAM::LatticeFermion>> solver;
  CountingSolver* counter;  // owned by solver
};

// ---- Fields constant over space ---------------------------------------------------------

// Links U_mu(x) = f(x_j, mu), the same on every spatial site of a slice.
inline Gauge sliceConstantGauge(int j, const std::function<gaugetest::M3(int, int)>& f) {
  Gauge u(ZAM::Nd);
  for (int mu = 0; mu < ZAM::Nd; ++mu)
    for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i)
      gaugetest::put(u[mu], i, f(statestest::coords(i)[j], mu));
  return u;
}

// Random SU(3) links for each slice and direction, drawn from seed.
inline Gauge randomSliceGauge(int j, unsigned seed) {
  std::vector<gaugetest::M3> m;
  std::mt19937_64 g(seed);
  const int L = statestest::extent(j);
  for (int k = 0; k < L * ZAM::Nd; ++k) m.push_back(gaugetest::randomSU3(g));
  return sliceConstantGauge(j, [&](int t, int mu) { return m[t * ZAM::Nd + mu]; });
}

// ---- 12 x 12 algebra ---------------------------------------------------------------------

struct M12 {
  std::array<C, 144> a{};
  C& operator()(int r, int c) { return a[r * 12 + c]; }
  const C& operator()(int r, int c) const { return a[r * 12 + c]; }
};
inline M12 operator*(const M12& x, const M12& y) {
  M12 r;
  for (int i = 0; i < 12; ++i)
    for (int k = 0; k < 12; ++k)
      for (int j = 0; j < 12; ++j) r(i, j) += x(i, k) * y(k, j);
  return r;
}
inline M12 operator+(const M12& x, const M12& y) {
  M12 r;
  for (int i = 0; i < 144; ++i) r.a[i] = x.a[i] + y.a[i];
  return r;
}
inline M12 operator*(C s, const M12& x) {
  M12 r;
  for (int i = 0; i < 144; ++i) r.a[i] = s * x.a[i];
  return r;
}
inline M12 dag(const M12& x) {
  M12 r;
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < 12; ++j) r(i, j) = std::conj(x(j, i));
  return r;
}
// Re tr(x^dag y).
inline double reTr(const M12& x, const M12& y) {
  double s = 0;
  for (int i = 0; i < 144; ++i) s += (std::conj(x.a[i]) * y.a[i]).real();
  return s;
}

// The 4x4 matrix Gamma(n) = g_1^b0 g_2^b1 g_3^b2 g_4^b3.
inline fermacttest::SpinMatrix gammaN(int n) {
  fermacttest::SpinMatrix r{};
  for (int a = 0; a < 4; ++a) r[a][a] = 1;
  for (int mu = 0; mu < 4; ++mu) {
    if (!(n & (1 << mu))) continue;
    const fermacttest::SpinMatrix g = fermacttest::gammaMatrix(mu);
    fermacttest::SpinMatrix p{};
    for (int a = 0; a < 4; ++a)
      for (int b = 0; b < 4; ++b)
        for (int k = 0; k < 4; ++k) p[a][b] += r[a][k] * g[k][b];
    r = p;
  }
  return r;
}
// (spin matrix) x (colour matrix), row and column index 3 spin + colour.
inline M12 kron(const fermacttest::SpinMatrix& s, const gaugetest::M3& c) {
  M12 r;
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b)
      for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
          r(3 * a + i, 3 * b + k) = s[a][b] * C(double(c(i, k).real()), double(c(i, k).imag()));
  return r;
}
inline fermacttest::SpinMatrix spinSum(const fermacttest::SpinMatrix& x, double s,
                                      const fermacttest::SpinMatrix& y) {
  fermacttest::SpinMatrix r{};
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b) r[a][b] = x[a][b] + s * y[a][b];
  return r;
}

// ---- The independent computation --------------------------------------------------------

struct Correlators {
  std::vector<double> pseudo_m, axial_m, pseudo_p, axial_p, vector_corr;
  double f_1 = 0, f_AA = 0, f_AP_PA = 0, f_PP = 0, fd_AA = 0, fd_AP_PA = 0, fd_PP = 0;
};

// The correlators of SFpcac for the state's links, which must not depend on
// the spatial coordinates, with the Wilson mass, the boundary slices t_min,
// t_max and the Z_A slices x0, y0.
class Reference {
 public:
  Reference(const Gauge& links, int j, double mass, int t_min, int t_max)
      : j_(j), Lt_(statestest::extent(j)), lo_(t_min + 1), hi_(t_max) {
    // The links of each slice, read at the spatial origin; every site of
    // the slice must hold the same.
    for (int mu = 0; mu < 4; ++mu) {
      const std::vector<gaugetest::M3> all = gaugetest::gatherAll(links[mu]);
      U_[mu].resize(Lt_);
      for (int t = 0; t < Lt_; ++t) {
        int x[4] = {0, 0, 0, 0};
        x[j] = t;
        U_[mu][t] = all[gaugetest::lexOf(x)];
      }
      for (int n = 0; n < ZAM::Layout::vol(); ++n) {
        int x[4];
        gaugetest::coordsOfLex(n, x);
        if (!(gaugetest::dist(all[n], U_[mu][x[j]]) <= 1e-15L)) spatially_constant = false;
      }
    }
    const fermacttest::SpinMatrix one = gammaN(0), gt = gammaN(1 << j);
    Pp_ = spinScale(spinSum(one, 1, gt), 0.5);
    Pm_ = spinScale(spinSum(one, -1, gt), 0.5);
    buildOperator(mass);
  }

  bool spatially_constant = true;

  Correlators compute(bool zv, bool za, int x0, int y0) const {
    const fermacttest::SpinMatrix gt = gammaN(1 << j_), g5 = gammaN(15), gA = gammaN(15 ^ (1 << j_));
    std::vector<M12> src(Lt_);
    src[hi_] = kron(Pm_, U_[j_][hi_]);
    const std::vector<M12> Sb = solve(src);
    src.assign(Lt_, M12());
    src[lo_] = kron(Pp_, gaugetest::dag(U_[j_][lo_ - 1]));
    const std::vector<M12> Sf = solve(src);

    Correlators r;
    const M12 Gt = kron(gt, gaugetest::unitM());
    for (int t = 0; t < Lt_; ++t) {
      const int rt = Lt_ - 1 - t;
      r.pseudo_m.push_back(reTr(Sb[rt], Sb[rt]));
      r.axial_m.push_back(reTr(Sb[rt], Gt * Sb[rt]));
      r.pseudo_p.push_back(reTr(Sf[t], Sf[t]));
      r.axial_p.push_back(-reTr(Sf[t], Gt * Sf[t]));
    }
    if (!(zv || za)) return r;

    const M12 C0 = C(2.0) * (kron(Pp_, gaugetest::dag(U_[j_][hi_])) * Sf[hi_]);
    r.f_1 = 0.5 * reTr(C0, C0);
    std::vector<M12> Sb5(Lt_);
    for (int t = 0; t < Lt_; ++t) Sb5[t] = Sb[t] * kron(g5, gaugetest::unitM()) * C0;
    const M12 GA = kron(gA, gaugetest::unitM()), G5 = kron(g5, gaugetest::unitM());
    for (int t = 0; t < Lt_; ++t) r.vector_corr.push_back(reTr(Sb5[t], GA * Sf[t]));
    if (!za) return r;

    // The sequential propagators of the four stages and their slice sums.
    std::vector<double> Q(Lt_, 0.0), P(Lt_, 0.0), O(Lt_, 0.0);
    auto stage = [&](const std::vector<std::pair<int, M12>>& sources) {
      std::vector<M12> s(Lt_);
      for (const auto& p : sources) s[p.first] = s[p.first] + p.second * Sf[p.first];
      return solve(s);
    };
    auto a = [&](const std::vector<M12>& T, int t) { return reTr(Sb5[t], T[t]); };
    auto b = [&](const std::vector<M12>& T, int t) { return reTr(Sb5[t], Gt * T[t]); };
    const M12 mGA = C(-1.0) * GA, mG5 = C(-1.0) * G5;
    const std::vector<M12> T1 = stage({{x0, mGA}});
    P[y0 + 1] -= a(T1, y0 + 1);
    P[y0 - 1] += a(T1, y0 - 1);
    Q[y0] += b(T1, y0);
    const std::vector<M12> T2 = stage({{y0, mGA}});
    P[x0 + 1] += a(T2, x0 + 1);
    P[x0 - 1] -= a(T2, x0 - 1);
    Q[x0] -= b(T2, x0);
    const std::vector<M12> T3 = stage({{x0 + 1, G5}, {x0 - 1, mG5}});
    O[y0 + 1] -= a(T3, y0 + 1);
    O[y0 - 1] += a(T3, y0 - 1);
    P[y0] += b(T3, y0);
    const std::vector<M12> T4 = stage({{y0 + 1, G5}, {y0 - 1, mG5}});
    O[x0 + 1] += a(T4, x0 + 1);
    O[x0 - 1] -= a(T4, x0 - 1);
    P[x0] -= b(T4, x0);

    r.f_AA = Q[x0] + Q[y0];
    r.f_AP_PA = 0.5 * (P[x0] + P[y0] + P[x0 + 1] + P[x0 - 1] + P[y0 + 1] + P[y0 - 1]);
    r.f_PP = 0.25 * (O[x0 + 1] + O[x0 - 1] + O[y0 + 1] + O[y0 - 1]);
    // The upper boundary's correlators in natural order, and the lower's.
    auto gP = [&](int t) { return reTr(Sb[t], Sb[t]); };
    auto gA_ = [&](int t) { return -reTr(Sb[t], Gt * Sb[t]); };
    auto fP = [&](int t) { return r.pseudo_p[t]; };
    auto fA = [&](int t) { return r.axial_p[t]; };
    r.fd_AA = gA_(y0) * fA(x0) - gA_(x0) * fA(y0);
    r.fd_AP_PA = 0.5 * ((gP(y0 + 1) - gP(y0 - 1)) * fA(x0) + gA_(y0) * (fP(x0 + 1) - fP(x0 - 1)) -
                        gA_(x0) * (fP(y0 + 1) - fP(y0 - 1)) - (gP(x0 + 1) - gP(x0 - 1)) * fA(y0));
    r.fd_PP = 0.25 * ((gP(y0 + 1) - gP(y0 - 1)) * (fP(x0 + 1) - fP(x0 - 1)) -
                      (gP(x0 + 1) - gP(x0 - 1)) * (fP(y0 + 1) - fP(y0 - 1)));
    return r;
  }

 private:
  static fermacttest::SpinMatrix spinScale(const fermacttest::SpinMatrix& x, double s) {
    fermacttest::SpinMatrix r = x;
    for (auto& row : r)
      for (auto& e : row) e *= s;
    return r;
  }

  int n() const { return 12 * (hi_ - lo_ + 1); }

  void buildOperator(double mass) {
    A_.assign(static_cast<size_t>(n()) * n(), C(0));
    const fermacttest::SpinMatrix one = gammaN(0);
    for (int t = lo_; t <= hi_; ++t) {
      M12 d = C(4.0 + mass) * kron(one, gaugetest::unitM());
      for (int k = 0; k < 4; ++k) {
        if (k == j_) continue;
        const fermacttest::SpinMatrix g = gammaN(1 << k);
        d = d + C(-0.5) * (kron(spinSum(one, -1, g), U_[k][t]) +
                           kron(spinSum(one, 1, g), gaugetest::dag(U_[k][t])));
      }
      put(t, t, d);
      const fermacttest::SpinMatrix g = gammaN(1 << j_);
      if (t + 1 <= hi_) put(t, t + 1, C(-0.5) * kron(spinSum(one, -1, g), U_[j_][t]));
      if (t - 1 >= lo_)
        put(t, t - 1, C(-0.5) * kron(spinSum(one, 1, g), gaugetest::dag(U_[j_][t - 1])));
    }
  }
  void put(int tr, int tc, const M12& m) {
    for (int r = 0; r < 12; ++r)
      for (int c = 0; c < 12; ++c)
        A_[static_cast<size_t>(12 * (tr - lo_) + r) * n() + 12 * (tc - lo_) + c] = m(r, c);
  }

  // M^-1 applied to the per-slice sources (zero outside the bulk on
  // return), by Gaussian elimination with partial pivoting.
  std::vector<M12> solve(const std::vector<M12>& src) const {
    const int N = n();
    std::vector<C> A = A_;
    std::vector<C> B(static_cast<size_t>(N) * 12);
    for (int t = lo_; t <= hi_; ++t)
      for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 12; ++c) B[static_cast<size_t>(12 * (t - lo_) + r) * 12 + c] = src[t](r, c);
    for (int k = 0; k < N; ++k) {
      int p = k;
      for (int i = k + 1; i < N; ++i)
        if (std::abs(A[static_cast<size_t>(i) * N + k]) > std::abs(A[static_cast<size_t>(p) * N + k])) p = i;
      if (p != k) {
        for (int c = 0; c < N; ++c) std::swap(A[static_cast<size_t>(k) * N + c], A[static_cast<size_t>(p) * N + c]);
        for (int c = 0; c < 12; ++c) std::swap(B[static_cast<size_t>(k) * 12 + c], B[static_cast<size_t>(p) * 12 + c]);
      }
      for (int i = k + 1; i < N; ++i) {
        const C f = A[static_cast<size_t>(i) * N + k] / A[static_cast<size_t>(k) * N + k];
        if (f == C(0)) continue;
        for (int c = k; c < N; ++c) A[static_cast<size_t>(i) * N + c] -= f * A[static_cast<size_t>(k) * N + c];
        for (int c = 0; c < 12; ++c) B[static_cast<size_t>(i) * 12 + c] -= f * B[static_cast<size_t>(k) * 12 + c];
      }
    }
    for (int k = N - 1; k >= 0; --k)
      for (int c = 0; c < 12; ++c) {
        C s = B[static_cast<size_t>(k) * 12 + c];
        for (int m = k + 1; m < N; ++m) s -= A[static_cast<size_t>(k) * N + m] * B[static_cast<size_t>(m) * 12 + c];
        B[static_cast<size_t>(k) * 12 + c] = s / A[static_cast<size_t>(k) * N + k];
      }
    std::vector<M12> out(Lt_);
    for (int t = lo_; t <= hi_; ++t)
      for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 12; ++c) out[t](r, c) = B[static_cast<size_t>(12 * (t - lo_) + r) * 12 + c];
    return out;
  }

  int j_, Lt_, lo_, hi_;
  std::vector<gaugetest::M3> U_[4];
  fermacttest::SpinMatrix Pp_, Pm_;
  std::vector<C> A_;
};

// ---- Reading the output -------------------------------------------------------------------

struct Output {
  explicit Output(const ZAM::XMLBufferWriter& w) : text(w.str()) {}
  std::string text;
  std::vector<double> array(const std::string& path) const {
    std::istringstream is(text);
    ZAM::XMLReader r(is);
    ZAM::multi1d<double> a;
    ZAM::read(r, path, a);
    return std::vector<double>(a.slice(), a.slice() + a.size());
  }
  double number(const std::string& path) const {
    std::istringstream is(text);
    ZAM::XMLReader r(is);
    double v = 0;
    ZAM::read(r, path, v);
    return v;
  }
  int count(const std::string& path) const {
    std::istringstream is(text);
    ZAM::XMLReader r(is);
    return r.count(path);
  }
};

// |a - b| <= tol max(|b|) entry by entry, with the first failure named.
inline ::testing::AssertionResult closeArrays(const std::vector<double>& a,
                                              const std::vector<double>& b, double tol) {
  if (a.size() != b.size())
    return ::testing::AssertionFailure() << "sizes " << a.size() << " and " << b.size();
  double scale = 0;
  for (double v : b) scale = std::max(scale, std::abs(v));
  for (size_t t = 0; t < a.size(); ++t)
    if (!(std::abs(a[t] - b[t]) <= tol * scale))
      return ::testing::AssertionFailure() << "entry " << t << ": " << a[t] << " vs " << b[t];
  return ::testing::AssertionSuccess();
}

}  // namespace sfpcactest

#endif
