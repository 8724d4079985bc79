// The weak-field start: random SU(3) links near a fixed product of SU(2)
// rotations.
//
//  weakField(u)  resizes u to Nd = 4 fields; for mu = 0..3 in turn,
//      u[mu] = 1, then for each SU(2) subgroup index 0, 1, 2 in turn two
//      uniform angles t1, t2 in [0, 0.02 * 2 pi] per site give the block
//      coefficients a = r (cos t1, sin t1, cos t2, sin t2), r = 1/sqrt(2)
//      (so a.a = 1), embedded by sunFill and multiplied on the right:
//      u[mu] = u[mu] v. Every link is in SU(3) without reunitarisation.
//      Each direction draws six uniform fields (subgroup, then first and
//      second angle) from the one global generator, so the field depends on
//      the seed and the lattice size, not on the node layout.
#ifndef VELTRA_WEAK_FIELD_H
#define VELTRA_WEAK_FIELD_H

#include "zam_multi.h"
#include "zam_types.h"

namespace Veltra {

void weakField(ZAM::multi1d<ZAM::LatticeColorMatrix>& u);

}  // namespace Veltra

#endif
