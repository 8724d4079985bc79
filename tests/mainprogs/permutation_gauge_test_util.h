// The gauge field of the end-to-end runs that start from files, on a
// 4^3 x 8 lattice: every link an SU(3) matrix with entries 0, +-1 and +-i
// only (a signed permutation matrix times a diagonal matrix of powers of i,
// both picked from the site and direction), so single precision holds it
// exactly and the run's plaquettes are exact rationals, worked out
// independently of the program (trelvo.cmake lists them).
#ifndef VELTRA_TESTS_PERMUTATION_GAUGE_H
#define VELTRA_TESTS_PERMUTATION_GAUGE_H

#include "zam.h"

namespace permutation_gauge {

// Permutations (row r has its 1 in column perm[r]); the last three are odd
// and are negated to keep the determinant 1.
const int kPerm[6][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {0, 2, 1}, {2, 1, 0}, {1, 0, 2}};
const int kSign[6] = {1, 1, 1, -1, -1, -1};
const int kPick[8] = {0, 0, 0, 1, 3, 0, 2, 5};
const double kRe[4] = {1, 0, -1, 0};  // i^n
const double kIm[4] = {0, 1, 0, -1};

// The 18 reals of the link at coordinates c in direction mu, row by row,
// real part first.
inline void link(const int* c, int mu, double* w) {
  const int p = kPick[(c[0] + 3 * c[1] + c[2] * c[3] + 2 * mu) % 8];
  const int a = (c[0] * c[1] + mu) % 4;
  const int b = (c[2] + c[3] * mu) % 4;
  const int phase[3] = {a, b, ((-(a + b)) % 4 + 4) % 4};
  for (int k = 0; k < 18; ++k) w[k] = 0;
  for (int r = 0; r < 3; ++r) {
    const int col = kPerm[p][r];
    w[2 * (3 * r + col)] = kSign[p] * kRe[phase[col]];
    w[2 * (3 * r + col) + 1] = kSign[p] * kIm[phase[col]];
  }
}

// u resized to 4 fields holding the links on every on-node site.
inline void fill(ZAM::multi1d<ZAM::LatticeColorMatrix>& u) {
  u.resize(ZAM::Nd);
  int c[ZAM::Nd];
  for (int mu = 0; mu < ZAM::Nd; ++mu)
    for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
      ZAM::Layout::siteCoordsOf(ZAM::Layout::nodeNumber(), i, c);
      link(c, mu, reinterpret_cast<double*>(&u[mu].elem(i)));
    }
}

}  // namespace permutation_gauge

#endif
