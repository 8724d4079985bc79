// GAMMA_INSERTION: the "displacement" that multiplies a fermion or
// propagator by one of the sixteen gamma-matrix products Gamma(n) from the
// left (for a propagator: the sink spin index); it moves nothing, and the
// gauge field and the sign are not used (see quark_displacement.h for the
// parts every kind has).
//
//  Params  the declared record of the group at path, no version: gamma (n,
//      0..15, required); an index outside 0..15 prints "GAMMA_INSERTION:
//      Invalid value for gamma. Should be between 0 and 15  but is N" and
//      ends the job through ZAM::fatal; reader failures pass through.
//      Written: the group holding gamma.
//  displaceQuark(p, obj, u, isign) (QuarkDisplace<T>::operator()):
//      obj = Gamma(n) obj.
//  registerAll()  the first call enters "GAMMA_INSERTION" in the propagator
//      and the fermion displacement factories; later calls return true.
#ifndef VELTRA_GAMMA_DISPLACEMENT_H
#define VELTRA_GAMMA_DISPLACEMENT_H

#include <string>

#include "core/param_record.h"
#include "meas/smear/quark_displacement.h"

namespace Veltra {

namespace GammaDisplacementEnv {

struct Params {
  int gamma = 0;
  static const RecordLayout<Params>& layout();
};
VELTRA_QUARK_DISPLACEMENT_KIND()

}  // namespace GammaDisplacementEnv

}  // namespace Veltra

#endif
