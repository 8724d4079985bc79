// Helpers of the eigensolver tests:
//  - Wilson: the unpreconditioned Wilson operator M on a weak field
//    (antiperiodic in time), H = gamma5 M and M^dag M = H^2;
//  - denseMatrix(A): the matrix of an operator on all sites, assembled
//    column by column from its applications to unit fields (entries
//    indexed by global site, spin and colour), the same on every node;
//  - denseEigenvalues(A): the eigenvalues of a Hermitian dense matrix by
//    cyclic complex Jacobi rotations, written here independently of the
//    code under test;
//  - spectrumOfH(w): the dense eigenvalues of w's H, computed once per
//    process (every test of a binary uses the same Wilson operator);
//  - noise(n): n gaussian fields drawn per global site (layout-independent);
//  - TwoSlices: a five-dimensional test operator, A on slice 0 and A + c
//    on slice 1, whose spectrum is that of A joined to that of A + c.
#ifndef VELTRA_TESTS_EIG_TEST_UTIL_H
#define VELTRA_TESTS_EIG_TEST_UTIL_H

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "actions/ferm/linop/linearop_array.h"
#include "actions/ferm/linop/linop_wrappers.h"
#include "actions/ferm/linop/unprec_wilson_linop_w.h"
#include "reference_dslash_test_util.h"
#include "util/gauge/weak_field.h"

namespace eigtest {

using linoptest::Cd;
using ZAM::LatticeFermion;
typedef Veltra::LinearOperator<LatticeFermion> Op;
typedef Veltra::Handle<const Op> OpHandle;
typedef std::vector<std::vector<Cd>> Dense;

inline double value(const ZAM::Real& r) { return r.elem().elem().elem().elem(); }

struct Wilson {
  OpHandle M, H, MdagM;
  explicit Wilson(double mass, int seed = 11) {
    ZAM::Seed x = seed;
    ZAM::RNG::setrn(x);
    ZAM::multi1d<ZAM::LatticeColorMatrix> u;
    Veltra::weakField(u);
    M = OpHandle(new Veltra::UnprecWilsonLinOp(linoptest::antiperiodicState(u), ZAM::Real(mass)));
    H = OpHandle(new Veltra::lgherm<LatticeFermion>(M));
    MdagM = OpHandle(new Veltra::MdagMLinOp<LatticeFermion>(M));
  }
};

inline int globalVolume() {
  int v = 1;
  for (int mu = 0; mu < ZAM::Nd; ++mu) v *= ZAM::Layout::lattSize()[mu];
  return v;
}

// Entry (r, c): component r of A applied to unit field c; component 12 n +
// k is word pair k of global site n.
inline Dense denseMatrix(const Op& A) {
  const int n = 12 * globalVolume();
  Dense a(n, std::vector<Cd>(n));
  LatticeFermion e, Ae;
  for (int c = 0; c < n; ++c) {
    e = ZAM::zero;
    for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i)
      if (gaugetest::lexIndex(i) == c / 12) linoptest::words(e, i)[2 * (c % 12)] = 1;
    A(Ae, e, Veltra::PLUS);
    std::vector<double> col(2 * n, 0.0);
    for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
      const double* w = linoptest::words(Ae, i);
      for (int k = 0; k < 24; ++k) col[24 * gaugetest::lexIndex(i) + k] = w[k];
    }
    ZAM::Internal::globalSumArray(col.data(), 2 * n);
    for (int r = 0; r < n; ++r) a[r][c] = Cd(col[2 * r], col[2 * r + 1]);
  }
  return a;
}

// Cyclic Jacobi: every pair (p, q) is made real by a phase on q, then
// zeroed by a real rotation; sweeps until the off-diagonal part vanishes
// to rounding. Returns the eigenvalues ascending.
inline std::vector<double> denseEigenvalues(Dense a) {
  const int n = static_cast<int>(a.size());
  double scale = 0;
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) scale += std::norm(a[r][c]);
  for (int sweep = 0; sweep < 60; ++sweep) {
    double off = 0;
    for (int p = 0; p < n; ++p)
      for (int q = p + 1; q < n; ++q) off += std::norm(a[p][q]);
    if (off <= 1e-30 * scale) break;
    for (int p = 0; p < n; ++p)
      for (int q = p + 1; q < n; ++q) {
        const double m = std::abs(a[p][q]);
        if (m * m <= 1e-34 * scale) continue;
        const Cd e = a[p][q] / m;
        for (int k = 0; k < n; ++k) {
          a[k][q] *= std::conj(e);
          a[q][k] *= e;
        }
        const double theta = (a[q][q].real() - a[p][p].real()) / (2 * m);
        const double t = (theta >= 0 ? 1 : -1) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
        const double c = 1 / std::sqrt(t * t + 1), s = t * c;
        for (int k = 0; k < n; ++k) {
          const Cd kp = a[k][p], kq = a[k][q];
          a[k][p] = c * kp - s * kq;
          a[k][q] = s * kp + c * kq;
        }
        for (int k = 0; k < n; ++k) {
          const Cd pk = a[p][k], qk = a[q][k];
          a[p][k] = c * pk - s * qk;
          a[q][k] = s * pk + c * qk;
        }
      }
  }
  std::vector<double> ev(n);
  for (int k = 0; k < n; ++k) ev[k] = a[k][k].real();
  std::sort(ev.begin(), ev.end());
  return ev;
}

inline const std::vector<double>& spectrumOfH(const Wilson& w) {
  static const std::vector<double> ev = denseEigenvalues(denseMatrix(*w.H));
  return ev;
}

inline ZAM::multi1d<LatticeFermion> noise(int n, unsigned seed) {
  ZAM::multi1d<LatticeFermion> v(n);
  for (int k = 0; k < n; ++k) v[k] = linoptest::randomFermion(seed + k);
  return v;
}

inline double residual(const Op& A, const LatticeFermion& v, double lambda) {
  LatticeFermion r;
  A(r, v, Veltra::PLUS);
  r -= ZAM::Real(lambda) * v;
  return linoptest::norm(r);
}

class TwoSlices : public Veltra::LinearOperatorArray<LatticeFermion> {
 public:
  TwoSlices(OpHandle a, double shift) : A(a), c(shift) {}
  int size() const override { return 2; }
  using Veltra::LinearOperatorArray<LatticeFermion>::operator();
  void operator()(ZAM::multi1d<LatticeFermion>& chi, const ZAM::multi1d<LatticeFermion>& psi,
                  Veltra::PlusMinus isign) const override {
    (*A)(chi[0], psi[0], isign);
    (*A)(chi[1], psi[1], isign);
    chi[1] += ZAM::Real(c) * psi[1];
  }
  const ZAM::OrderedSubset& subset() const override { return A->subset(); }

 private:
  OpHandle A;
  double c;
};

}  // namespace eigtest

#endif
