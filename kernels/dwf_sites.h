// The fifth-dimension passes of the Shamir domain-wall operator on one
// checkerboard: its diagonal block A and the exact inverse of A, each one
// pass over the sites in blocks small enough to stay in the cache, every
// slice of a block in turn, so that each field is read from memory once.
// Fields are N5 half-fields (one pointer a slice, `sites` consecutive
// sites of 24 doubles: spins 0..3, colours, re/im); the upper
// half of a site (its first 12 doubles, spins 0 and 1) is the P+ half,
// the lower half the P- half.
//
// The half that couples to slice s-1 is the "down" half: P+ for A (PLUS),
// P- for A^dag (MINUS); the other, the "up" half, couples to s+1. With c,
// m the block's diagonal coefficient and quark mass:
//
//  diagonal(n5, sites, chi, psi, downUpper, c, m, add, a)
//    down half: chi[0] = c psi[0] + m psi[n5-1],
//               chi[s] = c psi[s] - psi[s-1];
//    up half:   chi[s] = c psi[s] - psi[s+1],
//               chi[n5-1] = c psi[n5-1] + m psi[0];
//    then, when add is not null, chi[s] = chi[s] - a add[s] on every word.
//  diagonalInverse(n5, sites, chi, psi, downUpper, k)  chi = A^-1 psi, A
//    the block that diagonal applies, k its InverseCoefficients: a forward
//    sweep over the slices for the down half, a backward one for the up
//    half.
//
// Every word is computed by the same operations in the same order as the
// whole-field statements of the operator's blocks (the scaled forms of the
// data-parallel layer's chiral fast paths), so the results agree with
// them bit for bit. chi and psi (and add) must be distinct; n5 >= 2.
// Nothing communicates, nothing is allocated.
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

void diagonal(int n5, int sites, double* const* chi, const double* const* psi, bool downUpper,
              double c, double m, const double* const* add, double a);
void diagonalInverse(int n5, int sites, double* const* chi, const double* const* psi,
                     bool downUpper, const InverseCoefficients& k);

}  // namespace dwf_sites

#endif
