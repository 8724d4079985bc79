// NONE: the quark displacement that leaves the field as it is, in the
// displacement factories of propagators, fermions and colour vectors (see
// quark_displacement.h for the parts every kind has).
//
//  Params  no members: the creation functions read nothing; written: the
//      group holding DisplacementType "NONE".
//  displaceQuark(p, obj, u, isign) (QuarkDisplace<T>::operator())  changes
//      nothing, for either sign.
//  registerAll()  the first call enters "NONE" in the three factories
//      (propagator, fermion, colour vector); later calls return true at once.
#ifndef VELTRA_NO_QUARK_DISPLACEMENT_H
#define VELTRA_NO_QUARK_DISPLACEMENT_H

#include <string>

#include "core/param_record.h"
#include "meas/smear/quark_displacement.h"

namespace Veltra {

namespace NoQuarkDisplacementEnv {

struct Params {
  static const RecordLayout<Params>& layout();
};
VELTRA_QUARK_DISPLACEMENT_KIND()

template <class T>
void displaceQuark(const Params&, T&, const ZAM::multi1d<ZAM::LatticeColorMatrix>&, PlusMinus) {}

}  // namespace NoQuarkDisplacementEnv

}  // namespace Veltra

#endif
