// The building blocks of quark sources: a unit vector at one site, a unit
// colour-spin vector on one slice, and Z(2) and Z(N) noise. None prints
// anything in normal operation.
//
// e(c) is the colour vector with 1 + 0i in colour c and 0 elsewhere, e(c, s)
// the spinor with e(c) in spin s and 0 elsewhere. A colour index outside
// 0..2, or a spin index outside 0..Ns-1 (negative ones included), ends the
// job through ZAM_error_exit with "invalid color index" or "invalid spin
// index".
//
//  srcfil(a, coord, c)       LatticeColorVector: site coord set to e(c);
//  srcfil(a, coord, c)       LatticeStaggeredFermion: site coord set to the
//                            one-spin vector of e(c);
//  srcfil(a, coord, c, s)    LatticeFermion: site coord set to e(c, s).
//      Other sites are unchanged (callers clear the field first); only the
//      node that holds coord writes. coord must hold Nd coordinates inside
//      the lattice, else the job ends with "srcfil: the site ... is not a
//      site of the lattice" (callers check what they read).
//  walfil(a, slice, mu, c, s)  LatticeFermion: e(c, s) on every site whose
//      coordinate along mu is slice, zero on every other site (a slice
//      outside the lattice gives zero everywhere); mu outside 0..3 ends the
//      job with "dimension out of bounds".
//  z2_src(a)   LatticeFermion or LatticeStaggeredFermion: every component
//      (+-1 +- i): for each spin, and colour within it, two whole-lattice
//      draws, the real part +1 where the first number is above 0.5 and -1
//      elsewhere, the imaginary part likewise from the second.
//  z2_src(a, slice, mu)  LatticeFermion: that noise on the sites whose
//      coordinate along mu is slice, zero elsewhere.
//  zN_src(a, N)  LatticeFermion: every component exp(2 pi i k / N), k =
//      floor(N r) of one whole-lattice draw r per spin and colour (spin
//      outer); N must be at least 1 (callers check what they read).
// The noise comes from the global generator, the same on any node grid.
// Collective, except srcfil.
#ifndef VELTRA_SOURCE_FILLERS_H
#define VELTRA_SOURCE_FILLERS_H

#include "zam_multi.h"
#include "zam_types.h"

namespace Veltra {

void srcfil(ZAM::LatticeColorVector& a, const ZAM::multi1d<int>& coord, int color_index);
void srcfil(ZAM::LatticeStaggeredFermion& a, const ZAM::multi1d<int>& coord, int color_index);
void srcfil(ZAM::LatticeFermion& a, const ZAM::multi1d<int>& coord, int color_index,
            int spin_index);
void walfil(ZAM::LatticeFermion& a, int slice, int mu, int color_index, int spin_index);
void z2_src(ZAM::LatticeFermion& a);
void z2_src(ZAM::LatticeStaggeredFermion& a);
void z2_src(ZAM::LatticeFermion& a, int slice, int mu);
void zN_src(ZAM::LatticeFermion& a, int N);

}  // namespace Veltra

#endif
