// Lattice-averaged Wilson loops of a gauge field, written as tables.
//
//  wilslp(u, j_decay, t_dir, kind, xml)
//      u        the gauge field (Nd links), read only.
//      j_decay  the time direction of the loops, 0..3 (the caller checks).
//      t_dir    a second direction left out of the spatial ones (any value;
//               one outside 0..3 leaves out nothing more).
//      kind     a bit set: 1 planar space-like loops, 2 time-like loops,
//               4 off-axis loops against the time direction; other bits are
//               ignored.
//  The spatial group is the largest set of equal-extent directions among
//  the spatial ones (neither j_decay nor t_dir), the first such set in
//  direction order; nspace its size, sd[0] < sd[1] < ... its directions,
//  lengthr = L_sd[0] / 2, lengtht = L_j_decay / 2. Printed first:
//  "nspace = N  space_dir = a b c d" (the four entries of the direction
//  list, those beyond nspace holding the count of equal-extent directions
//  from that direction on).
//  Every loop is taken in the axial-gauge representation (axgauge.h) of its
//  time direction and averaged over sites, orientations and Nc:
//   1: R x T loops in the planes of the group, R, T = 1..lengthr: group
//      wils_loop1 { lengthr, wloop1 { elem { r = k, loop = the lengthr
//      values of extent 1..lengthr along the lower direction, the higher
//      direction's extent k+1 } } };
//   2: R x T loops of spatial extent R = 1..lengthr and time extent
//      T = 1..lengtht: wils_loop2 { lengthr, lengtht, wloop2 { elem { r,
//      loop = lengtht values } } };
//   4: loops whose spatial side is r+1 plane diagonals (columns 0 ..
//      lengthr-1), r+1 knight's moves (columns lengthr .. lengthr +
//      lengthr/2 - 1) and, with nspace >= 3, r+1 space diagonals of the
//      unit cube (the last lengthr columns), each diagonal step the plain
//      average of its shortest lattice paths: wils_loop3 { lengthr,
//      lengtht, length, wloop3 { elem { r, loop = lengtht values } } }
//      (length = lengthr + lengthr/2, plus lengthr when nspace >= 3).
//  Kind 1 or 4 with nspace <= 1 ends the job through ZAM_error_exit with
//  "Wrong lattice size for space-like Wilson loops: " (tested first) or
//  "Wrong lattice size for off-axis Wilson loops: ". A unit field gives 1
//  everywhere; a gauge transformation of u changes nothing. Collective;
//  progress lines on ZARIR::cout.
#ifndef VELTRA_WILSLP_H
#define VELTRA_WILSLP_H

#include "zam_multi.h"
#include "zam_types.h"
#include "zam_xml_writer.h"

namespace Veltra {

void wilslp(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, int j_decay, int t_dir, int kind,
            ZAM::XMLWriter& xml);

}  // namespace Veltra

#endif
