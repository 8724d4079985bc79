// Open-spin three-quark blocks at zero momentum: for every choice of the
// sink and source spins of three propagators the colour-antisymmetrised
// product summed over each time slice, and its flat form for record files.
//
// barcomp(barprop, q1, q2, q3, phases, t0, bc_spec)  collective: resizes
//     barprop to the extents (4, 4, 4, 4, 4, 4, Nt), Nt the time slices of
//     phases (only its decay direction and time slices are used: no momentum
//     phase), and stores at (i0, i1, i2, i3, i4, i5, t) the sum over the
//     sites of slice t of K(q1[i5, i2], q2[i4, i1], q3[i3, i0]), where q[a, b]
//     is the colour matrix of sink spin a and source spin b and
//     K(X, Y, Z) = eps_abc eps_a'b'c' X_aa' Y_bb' Z_cc' (6 for three unit
//     matrices). Values stay at their absolute slice; with bc_spec < 0 the
//     slices t < t0 are negated. Requires 0 <= t0 < Nt. Each site is visited
//     once for all 4096 spin choices, and the table takes one global sum.
// convertBarcomp(flat, barprop, j_decay)  flat becomes the 4096 L values of
//     barprop in its storage order (t fastest, i0 slowest), L the array's
//     last extent. An array of another rank than 7 ends the job with
//     "multiNd: improper rank of array indices". j_decay is not needed:
//     the array itself says how many slices it holds.
#ifndef VELTRA_BARCOMP_W_H
#define VELTRA_BARCOMP_W_H

#include "util/ft/sftmom.h"
#include "zam_multi.h"
#include "zam_types.h"

namespace Veltra {

void barcomp(ZAM::multiNd<ZAM::Complex>& barprop, const ZAM::LatticePropagator& q1,
             const ZAM::LatticePropagator& q2, const ZAM::LatticePropagator& q3,
             const SftMom& phases, int t0, int bc_spec);

void convertBarcomp(ZAM::multi1d<ZAM::Complex>& flat, const ZAM::multiNd<ZAM::Complex>& barprop,
                    int j_decay);

}  // namespace Veltra

#endif
