// Open-spin quark-antiquark blocks at zero momentum: for every choice of
// the four spins of two propagators the colour trace of the antiquark
// combination of the first with the second, summed over each time slice,
// and its flat form for record files.
//
// mescomp(mesprop, q1, q2, phases, t0)  collective: q1 enters as the
//     antiquark, A = adj(Gamma(15) q1 Gamma(15)). Resizes mesprop to the
//     extents (4, 4, 4, 4, Nt), Nt the time slices of phases (only its decay
//     direction and time slices are used), and stores at (a, b, c, d, t) the
//     sum over the sites of slice (t + t0) mod Nt of
//     tr_colour(A[b, d] q2[a, c]) = g_b g_d sum conj(q1[d, b]) q2[a, c]
//     (g = 1, 1, -1, -1; the sum over both colour indices), so that index 0
//     is the source slice, as in every other correlator. No boundary sign.
//     Requires 0 <= t0 < Nt. One visit per site, one global sum.
// convertMescomp(flat, mesprop, j_decay)  flat becomes the 256 L values of
//     mesprop in storage order (t fastest), L the array's last extent; an
//     array of another rank than 5 ends the job with "multiNd: improper rank
//     of array indices". j_decay is not needed.
#ifndef VELTRA_MESCOMP_W_H
#define VELTRA_MESCOMP_W_H

#include "util/ft/sftmom.h"
#include "zam_multi.h"
#include "zam_types.h"

namespace Veltra {

void mescomp(ZAM::multiNd<ZAM::Complex>& mesprop, const ZAM::LatticePropagator& q1,
             const ZAM::LatticePropagator& q2, const SftMom& phases, int t0);

void convertMescomp(ZAM::multi1d<ZAM::Complex>& flat, const ZAM::multiNd<ZAM::Complex>& mesprop,
                    int j_decay);

}  // namespace Veltra

#endif
