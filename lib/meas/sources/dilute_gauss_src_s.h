// Diluted gaussian noise sources for staggered fields: complex gaussian
// noise on one part of the lattice (a time slice, a parity, every m-th
// slice, one corner of each 2^4 hypercube, or such combinations) and, for
// the colour-diluted kinds, in one colour only; zero everywhere else. No
// weight is applied: the volume-source dispatcher keeps the counters and
// the weights.
//
// Every filler overwrites its field on all sites and makes exactly one
// whole-lattice gaussian draw before masking: one complex number a site for
// the colour-diluted fillers (the `color` ones), three for the others. The
// kept sites hold the values of that draw, so a filler called from one
// generator state gives the same noise at a kept site whatever its other
// arguments, and the parts of one dilution add up to the undiluted draw.
// The masks use the global coordinates x_0..x_3; for a modulus m,
// (x - s) % m == 0 keeps the slices s, s +- m, ...; the corner k keeps the
// sites with x_nu of the parity of bit nu of k in every direction.
//
//  gaussian_color_src(a, c)                         all sites
//  gaussian_color_src_on_slice(a, c, s, mu)         x_mu == s
//  gaussian_on_timeslice(a, s, mu)                  x_mu == s
//  gaussian_parity_src_on_slice(a, p, s, mu)        (sum x) % 2 == p, x_mu == s
//  gaussian_color_src_on_parity(a, c, p)            (sum x) % 2 == p
//  gaussian_on_parity(a, p)                         (sum x) % 2 == p
//  gaussian_color_src_on_mod_slice(a, c, s, mu, m)  (x_mu - s) % m == 0
//  gaussian_on_mod_timeslice(a, s, mu, m)           (x_mu - s) % m == 0
//  gaussian_on_corner(a, k)                         corner k
//  gaussian_corner_on_dbl_slice(a, k, s, mu)        corner k, x_mu / 2 == s
//  gaussian_corner_on_mod_dbl_slice(a, k, s, mu, m) corner k, (x_mu / 2 - s) % m == 0
// gaussian_on_timeslice and gaussian_on_mod_timeslice print "slice=S" on
// the primary node. A slice or parity no site matches gives zero. Fatal:
// mu outside 0..3 ("dimension out of bounds"), a corner outside 0..15, a
// colour outside 0..2 ("invalid color index"), a modulus below 1.
// Collective: every node makes the same calls in the same order.
#ifndef VELTRA_DILUTE_GAUSS_SRC_S_H
#define VELTRA_DILUTE_GAUSS_SRC_S_H

#include "zam_types.h"

namespace Veltra {

typedef ZAM::LatticeStaggeredFermion StaggeredField;

void gaussian_color_src(StaggeredField& a, int color);
void gaussian_color_src_on_slice(StaggeredField& a, int color, int slice, int mu);
void gaussian_on_timeslice(StaggeredField& a, int slice, int mu);
void gaussian_parity_src_on_slice(StaggeredField& a, int parity, int slice, int mu);
void gaussian_color_src_on_parity(StaggeredField& a, int color, int parity);
void gaussian_on_parity(StaggeredField& a, int parity);
void gaussian_color_src_on_mod_slice(StaggeredField& a, int color, int slice, int mu, int mod);
void gaussian_on_mod_timeslice(StaggeredField& a, int slice, int mu, int mod);
void gaussian_on_corner(StaggeredField& a, int corner);
void gaussian_corner_on_dbl_slice(StaggeredField& a, int corner, int slice, int mu);
void gaussian_corner_on_mod_dbl_slice(StaggeredField& a, int corner, int slice, int mu, int mod);

}  // namespace Veltra

#endif
