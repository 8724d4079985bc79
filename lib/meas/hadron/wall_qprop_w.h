// The wall-sink form of a quark propagator.
//
//  wall_qprop(W, S, phases)  for every time slice t of the momentum set
//      (along its decay direction j_decay), W at the slice's origin (the
//      site whose coordinates other than j_decay are all 0) is the sum of
//      S over the whole slice, and W is 0 on every other site. The
//      momenta of the set play no part. One global sum for all slices.
//      Point-sink contractions run on W then give wall-sink correlators.
//      Collective.
#ifndef VELTRA_WALL_QPROP_W_H
#define VELTRA_WALL_QPROP_W_H

#include "util/ft/sftmom.h"
#include "zam_types.h"

namespace Veltra {

void wall_qprop(ZAM::LatticePropagator& W, const ZAM::LatticePropagator& S, const SftMom& phases);

}  // namespace Veltra

#endif
