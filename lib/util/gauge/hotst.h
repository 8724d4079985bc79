// The disordered ("hot") start: independent random SU(3) links.
//
//  HotSt(u)  resizes u to Nd = 4 fields; for mu = 0..3 in turn: gaussian
//            noise in every real component, its traceless antihermitian
//            part (taproj), the exponential series to 12th order (expm12)
//            and reunitarisation (reunit). Every link is in SU(3). The
//            random numbers come from the one global generator, direction 0
//            first, so the field depends on the seed and the lattice size,
//            not on the node layout. Collective only as the generator is.
#ifndef VELTRA_HOTST_H
#define VELTRA_HOTST_H

#include "zam_multi.h"
#include "zam_types.h"

namespace Veltra {

void HotSt(ZAM::multi1d<ZAM::LatticeColorMatrix>& u);

}  // namespace Veltra

#endif
