// Jacobi diagonalisation with rotated vectors (see sn_jacob.h): one body
// for both vector shapes.
#include "meas/eig/sn_jacob.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "meas/eig/eig_vectors.h"

namespace Veltra {

namespace {

using namespace eig_detail;

// Element (k, j), k != j, of the packed Hermitian matrix.
Cd element(const ZAM::multi1d<ZAM::Complex>& off, int k, int j) {
  return k < j ? cd(off[j * (j - 1) / 2 + k]) : std::conj(cd(off[k * (k - 1) / 2 + j]));
}
void setElement(ZAM::multi1d<ZAM::Complex>& off, int k, int j, const Cd& v) {
  if (k < j)
    off[j * (j - 1) / 2 + k] = zc(v);
  else
    off[k * (k - 1) / 2 + j] = zc(std::conj(v));
}

// The rotations act on the vectors as psi_q = u psi_q + conj(w) psi_p and
// psi_p = u psi_p - w psi_q (from the old pair). They are gathered into
// one N x N matrix U (by columns: the new vector k is sum_j psi_j U[j + N
// k]), and the vectors are rotated once, when the sweeps end, in one
// blocked pass over all of them instead of passes over two whole fields
// per rotation.
struct Basis {
  int N;
  std::vector<Cd> U;
  explicit Basis(int n) : N(n), U(static_cast<size_t>(n) * n, Cd(0, 0)) {
    for (int k = 0; k < n; ++k) U[k + static_cast<size_t>(N) * k] = 1;
  }
  Cd& at(int row, int col) { return U[row + static_cast<size_t>(N) * col]; }
  void rotate(int q, int p, double u, const Cd& w) {
    for (int r = 0; r < N; ++r) {
      const Cd uq = at(r, q), up = at(r, p);
      at(r, q) = u * uq + std::conj(w) * up;
      at(r, p) = u * up - w * uq;
    }
  }
  void swap(int q, int p) {
    for (int r = 0; r < N; ++r) std::swap(at(r, q), at(r, p));
  }
};

template <class Set>
int SN_Jacob_t(Set& psi, int N, ZAM::multi1d<ZAM::Real>& lambda, ZAM::multi1d<ZAM::Complex>& off,
               double tol, int max_iter, const Sub& s) {
  const double tol2 = tol * tol;
  Basis basis(std::max(N, 0));
  for (int sweep = 1;; ++sweep) {
    if (sweep > max_iter) ZAM::fatal("too many Jacobi iterations: ", sweep);
    int rotations = 0;
    for (int p = 1; p < N; ++p)
      for (int q = 0; q < p; ++q) {
        const int pq = p * (p - 1) / 2 + q;
        const Cd a = cd(off[pq]);
        const double a2 = std::norm(a);
        const double lq = value(lambda[q]), lp = value(lambda[p]);
        if (!(a2 > std::fabs(tol2 * lq * lp))) continue;
        ++rotations;
        const double m = std::sqrt(a2), g = 100 * m, h = lp - lq;
        double t;
        if (std::fabs(h) + g == std::fabs(h)) {
          t = m / h;
        } else {
          const double theta = 0.5 * h / m;
          t = 1 / (std::fabs(theta) + std::sqrt(1 + theta * theta));
          if (theta < 0) t = -t;
        }
        double u, v;
        if (h >= 0) {
          u = 1 / std::sqrt(1 + t * t);
          v = -t * u;
        } else {
          v = 1 / std::sqrt(1 + t * t);
          u = t * v;
        }
        lambda[q] = rl(u * u * lq + v * v * lp + 2 * m * u * v);
        lambda[p] = rl(u * u * lp + v * v * lq - 2 * m * u * v);
        const Cd w = (v / m) * a;
        off[pq] = zc(Cd(0, 0));
        basis.rotate(q, p, u, w);
        for (int k = 0; k < N; ++k) {
          if (k == p || k == q) continue;
          const Cd kq = element(off, k, q), kp = element(off, k, p);
          setElement(off, k, q, u * kq + std::conj(w) * kp);
          setElement(off, k, p, u * kp - w * kq);
        }
      }
    if (rotations == 0) {
      ZARIR::cout << "Jacobi converged after " << sweep << " iters" << std::endl;
      for (int p = 1; p < N; ++p)
        for (int q = 0; q < p; ++q)
          if (std::fabs(value(lambda[p])) < std::fabs(value(lambda[q]))) {
            const ZAM::Real l = lambda[p];
            lambda[p] = lambda[q];
            lambda[q] = l;
            basis.swap(q, p);
          }
      transformBasis(psi, basis.N, basis.U, s);
      return sweep;
    }
  }
}

}  // namespace

int SN_Jacob(ZAM::multi1d<ZAM::LatticeFermion>& psi, int N, ZAM::multi1d<ZAM::Real>& lambda,
             ZAM::multi1d<ZAM::Complex>& off_diag, ZAM::Real tol, int max_iter,
             const ZAM::OrderedSubset& s) {
  return SN_Jacob_t(psi, N, lambda, off_diag, value(tol), max_iter, s);
}

int SN_Jacob_Array(ZAM::multi2d<ZAM::LatticeFermion>& psi, int N, ZAM::multi1d<ZAM::Real>& lambda,
                   ZAM::multi1d<ZAM::Complex>& off_diag, ZAM::Real tol, int max_iter,
                   const ZAM::OrderedSubset& s) {
  return SN_Jacob_t(psi, N, lambda, off_diag, value(tol), max_iter, s);
}

}  // namespace Veltra
