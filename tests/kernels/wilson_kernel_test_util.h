// Helpers of the Wilson kernel's tests: the lattice, the kernel record of
// the layout, the links in the kernel's packed form, written here
// independently of the library's packing, and the reference hopping term
// built from the data-parallel layer's shift and Gamma (which the hopping
// terms of the physics library are checked against too).
#ifndef VELTRA_TESTS_KERNEL_TEST_UTIL_H
#define VELTRA_TESTS_KERNEL_TEST_UTIL_H

#include <vector>

#include "wilson_kernel.h"
#include "zam.h"

namespace kerneltest {

// Lays out a 4 x l1 x 4 x 8 lattice.
inline void makeLattice(int l1) {
  ZAM::multi1d<int> nrow(ZAM::Nd);
  nrow[0] = 4;
  nrow[1] = l1;
  nrow[2] = 4;
  nrow[3] = 8;
  ZAM::Layout::setLattSize(nrow);
  ZAM::Layout::create();
}

inline WilsonArg layoutArg() {
  WilsonArg a;
  for (int mu = 0; mu < ZAM::Nd; ++mu) {
    a.nodeExtent[mu] = ZAM::Layout::subgridLattSize()[mu];
    a.wrapOnNode[mu] = ZAM::Layout::logicalSize()[mu] == 1 ? 1 : 0;
  }
  return a;
}

// The kernel's packed links: per site the transposes (row-major) of its
// four links, then of the four u_mu(x - mu) its backward hops use.
inline std::vector<double> packTransposed(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u) {
  std::vector<double> p(static_cast<size_t>(ZAM::Layout::sitesOnNode()) * 144);
  for (int slot = 0; slot < 2 * ZAM::Nd; ++slot) {
    const int mu = slot % ZAM::Nd;
    const ZAM::LatticeColorMatrix f =
        slot < ZAM::Nd ? ZAM::LatticeColorMatrix(u[mu]) : ZAM::shift(u[mu], ZAM::BACKWARD, mu);
    for (int k = 0; k < ZAM::Layout::sitesOnNode(); ++k) {
      const double* m = reinterpret_cast<const double*>(&f.elem(k));
      double* t = &p[static_cast<size_t>(k) * 144 + 18 * slot];
      const bool adjoint = slot >= ZAM::Nd;
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
          const int from = adjoint ? 3 * i + j : 3 * j + i;
          t[2 * (3 * i + j)] = m[2 * from];
          t[2 * (3 * i + j) + 1] = adjoint ? -m[2 * from + 1] : m[2 * from + 1];
        }
    }
  }
  return p;
}

// D psi from shifts and gamma matrices, on all sites, sign s (+1 or -1):
// sum_mu [u_mu(x) (1 - s gamma_mu) psi(x + mu)
//         + u_mu(x - mu)^dag (1 + s gamma_mu) psi(x - mu)].
inline ZAM::LatticeFermion referenceD(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                                      const ZAM::LatticeFermion& psi, int s) {
  using namespace ZAM;
  LatticeFermion r = zero;
  const Real sign = double(s);
  for (int mu = 0; mu < Nd; ++mu) {
    const LatticeFermion g = Gamma(1 << mu) * psi;
    const LatticeFermion up = psi - sign * g;
    const LatticeFermion down = psi + sign * g;
    r += u[mu] * shift(up, FORWARD, mu);
    r += shift(adj(u[mu]) * down, BACKWARD, mu);
  }
  return r;
}

}  // namespace kerneltest

#endif
