// MOMENTUM_VOLUME_SOURCE: a plane-wave-like propagator source on the whole
// lattice: a cosine along t_dir times the average of the spatial plane
// waves over the momenta equivalent to the spatial part of mom.
//
//  Params  mom (4 integers, in units of 2 pi / L of each direction), t_dir
//      (the time direction); the declared record of the Source group at
//      path, read (and written) in this order: version (must be 1, else
//      "Params: parameter version N unsupported." and the end of the job,
//      code 1), t_dir (0..3), mom (4 entries, each within -L/2..L/2 of its
//      direction: larger ones name the same momenta again, at a cost that
//      grows with their cube); a refused value prints
//      "MOMENTUM_VOLUME_SOURCE: Invalid ..." and ends the job through
//      ZAM::fatal. Reader failures pass through.
//  makeSource(p, u), the computation of SourceConst::operator()(u): prints
//      "MomWall source" and returns the propagator whose column (c, s) is,
//      at site x, the unit vector of (c, s) times cos(2 pi mom_t x_t / L_t)
//      times the mean over the distinct q obtained from the spatial part of
//      mom by permuting and changing the signs of its entries of exp(+i 2
//      pi sum_l q_l x_l / L_l) (the phase of the momentum class of SftMom
//      with equivalent momenta averaged). u is not used.
//  registerAll()  the first-time registration of "MOMENTUM_VOLUME_SOURCE"
//      in the propagator source-construction factory.
#ifndef VELTRA_MOM_SOURCE_CONST_H
#define VELTRA_MOM_SOURCE_CONST_H

#include <string>

#include "core/param_record.h"
#include "meas/sources/source_construction.h"

namespace Veltra {

namespace MomWallQuarkSourceConstEnv {

struct Params {
  ZAM::multi1d<int> mom;
  int t_dir = 3;
  static const RecordLayout<Params>& layout();
};
VELTRA_SOURCE_CONSTRUCTION_KIND(ZAM::LatticePropagator)

}  // namespace MomWallQuarkSourceConstEnv

}  // namespace Veltra

#endif
