// The boundary-to-bulk current correlators of the Schroedinger functional:
// one quark propagator from a boundary contracted into the time-slice
// correlators of the pseudoscalar density and of the time component of the
// axial current.
//
// SFcurcor(quark_prop, pseudo, axial, phases)  collective. With S the
//     propagator, j the momentum set's decay direction and gamma_t =
//     Gamma(2^j):
//       pseudo[t] =  Re sft(Re tr(S^dag S))[0][t],
//       axial[t]  = -Re sft(Re tr(S^dag gamma_t S))[0][t],
//     the projections taken with momentum 0 of the set (index 0), for t =
//     0 .. numTimeSlices()-1. With the zero-momentum set these are plain
//     sums over the sites of slice t. No normalisation is applied. Both
//     arrays are resized to the number of time slices (they must own their
//     storage). A decay direction outside 0..3 ends the job with "SFcurcor:
//     decay direction D is not a direction 0..3".
#ifndef VELTRA_SFCURCOR_W_H
#define VELTRA_SFCURCOR_W_H

#include "util/ft/sftmom.h"
#include "zam_multi.h"
#include "zam_types.h"

namespace Veltra {

void SFcurcor(const ZAM::LatticePropagator& quark_prop, ZAM::multi1d<ZAM::Real>& pseudo,
              ZAM::multi1d<ZAM::Real>& axial, const SftMom& phases);

}  // namespace Veltra

#endif
