// The fifth-dimension passes of the domain-wall-type operators on one
// checkerboard (or on all sites): a block that couples each slice to its
// two neighbours through the chiral halves, and exact inverses of such
// blocks, each one pass over the sites in blocks small enough to stay in
// the cache, every slice of a block in turn, so that each field is read
// from memory once.
// Fields are N5 half-fields (one pointer a slice, consecutive sites of 24
// doubles: spins 0..3, colours, re/im); the upper half of a site (its
// first 12 doubles, spins 0 and 1) is the P+ half, the lower half the P-
// half.
//
// The half that couples to slice s-1 is the "down" half: P+ for the
// operators themselves (PLUS), P- for their adjoints (MINUS); the other,
// the "up" half, couples to s+1. Indices of neighbours are cyclic: the
// down half of slice 0 reads slice n5-1 and the up half of slice n5-1
// reads slice 0 (through the quark mass, which the coefficients carry).
//
// Coupling: per slice s, self[s], down[s] and up[s]: the block
//    down half: chi[s] = self[s] psi[s] + down[s] psi[s-1],
//    up half:   chi[s] = self[s] psi[s] + up[s] psi[s+1].
//  transposed(k)  the block of the adjoint (the same real matrices
//    transposed): self the same, up'[s] = down[s+1], down'[s] = up[s-1].
//  shamir(n5, c, m)  the Shamir block: self c, neighbours -1, the two
//    wrap-around coefficients m (its own transpose).
// CouplingInverse(k): the tables of the exact inverse of block k: the down
//    half solves a lower bidiagonal system with its corner in row 0, the up
//    half an upper bidiagonal one with its corner in row n5-1, each by one
//    forward and one backward sweep with the corner eliminated; singular
//    is false and zeroSlice the slice (n5 - 1 for a vanishing final pivot)
//    and zeroValue the pivot when a diagonal entry or a final pivot is zero
//    or not a number (the block has no inverse then).
// CouplingInverse(k, inScale, outScale, addScale)  the same for
//    chi[s] = o[s] (A^-1 (g psi))[s] + a[s] psi[s], g = inScale, o =
//    outScale, a = addScale per slice (an empty list: 1, 1 and 0): the
//    scalings are folded into the sweeps' coefficients and a last loop
//    over the block, which then is in the cache.
//
// forEachBlock(sites, f)  f(i0, i1) for the cache blocks [i0, i1) of
//    0 .. sites-1, in order: passes chained on one block reuse its cache.
// couple(n5, i0, i1, chi, psi, downUpper, k, add, a)  chi = block k of
//    psi on the sites i0 .. i1-1, then, when add is not null, chi = chi -
//    a add on every word. downUpper: the upper half is the down half.
// coupleSum(n5, i0, i1, chi, psi, k, t, kt, downUpper)  chi = block k of
//    psi plus block kt of t on those sites, one pass.
// coupleInverse(n5, i0, i1, chi, psi, downUpper, inv)  chi = the block's
//    inverse applied to psi on those sites.
// diagonal(n5, sites, chi, psi, downUpper, k, add, a)  couple over all
//    the blocks of 0 .. sites-1.
//  diagonalInverse(n5, sites, chi, psi, downUpper, k)  the Shamir block's
//    inverse, k its InverseCoefficients (with c, m the block's diagonal
//    coefficient and quark mass): a forward sweep over the slices for the
//    down half, a backward one for the up half.
//
// Every word of the Shamir passes is computed by the same operations in
// the same order as the whole-field statements of the operator's blocks
// (the scaled forms of the data-parallel layer's chiral fast paths), so
// the results agree with them bit for bit (a coefficient -1 times a word
// is that word negated exactly). chi and psi (and add) must be distinct;
// n5 >= 2. Nothing communicates, nothing is allocated.
#ifndef VELTRA_DWF_SITES_H
#define VELTRA_DWF_SITES_H

#include <vector>

namespace dwf_sites {

// The coefficients of the inverse of A for N5 slices, k = 1 / c, f = 1 /
// (1 + m k^N5), and the scale x of the psi it is applied to (psi = x
// times the field passed; 1, or -1/2 for a hopping block's unscaled
// output): kx = x k, gx = x (f k) for the terms in psi, k and g = f k for
// the terms in chi; hR[s] = x h_s with h_0 = ((m k) k) f and h_s = h_(s-1)
// k, hQ[s] = m k^(s+1) (as (m k) k ... k), s = 0 .. N5-2.
struct InverseCoefficients {
  double kx = 0, gx = 0, k = 0, g = 0;
  std::vector<double> hR, hQ;
  InverseCoefficients() {}
  InverseCoefficients(int n5, double k, double f, double m, double x);
};

struct Coupling {
  std::vector<double> self, down, up;
};
Coupling transposed(const Coupling& k);
Coupling shamir(int n5, double c, double m);

struct CouplingInverse {
  // Both halves: in[s] = g[s] / self[s], the coefficient of the input.
  // Down half: lowerRatio[s] = down[s] / self[s] (s = 1 .. n5-2),
  // cornerCol[s] the corner column carried down the sweep, the last slice
  // closed as lastIn x - lastPrev chi[n5-2]. Up half: upperRatio[s] = up[s]
  // / self[s] (s = 0 .. n5-2), cornerRow[s] the multipliers (times g[s])
  // that clear the corner from row n5-1, whose input enters with
  // g[n5-1], then invPivotUp. out and add: the last loop (when `finish`).
  std::vector<double> in, lowerRatio, upperRatio, cornerRow, cornerCol, out, add;
  double lastScale = 1, lastIn = 0, lastPrev = 0, invPivotUp = 0;
  bool finish = false;
  bool singular = false;
  int zeroSlice = -1;
  double zeroValue = 0;
  CouplingInverse() {}
  explicit CouplingInverse(const Coupling& k, const std::vector<double>& inScale = {},
                           const std::vector<double>& outScale = {},
                           const std::vector<double>& addScale = {});
};

constexpr int kBlockSites = 64;
template <class F>
void forEachBlock(int sites, F f) {
  for (int i0 = 0; i0 < sites; i0 += kBlockSites)
    f(i0, i0 + kBlockSites < sites ? i0 + kBlockSites : sites);
}

void couple(int n5, int i0, int i1, double* const* chi, const double* const* psi,
            bool downUpper, const Coupling& k, const double* const* add, double a);
void coupleSum(int n5, int i0, int i1, double* const* chi, const double* const* psi,
               const Coupling& k, const double* const* t, const Coupling& kt, bool downUpper);
void coupleInverse(int n5, int i0, int i1, double* const* chi, const double* const* psi,
                   bool downUpper, const CouplingInverse& inv);
void diagonal(int n5, int sites, double* const* chi, const double* const* psi, bool downUpper,
              const Coupling& k, const double* const* add, double a);
void diagonalInverse(int n5, int sites, double* const* chi, const double* const* psi,
                     bool downUpper, const InverseCoefficients& k);

}  // namespace dwf_sites

#endif
