// NONE: the quark smearing that leaves the field as it is, in the smearing
// factories of propagators, fermions and colour vectors (see
// quark_smearing.h for the parts every kind has).
//
//  Params  no members: the creation functions read nothing; written: the
//      group holding wvf_kind "NONE".
//  smearQuark(p, obj, u) (QuarkSmear<T>::operator())  changes nothing.
//  registerAll()  the first call enters "NONE" in the three factories;
//      later calls return true at once.
#ifndef VELTRA_NO_QUARK_SMEARING_H
#define VELTRA_NO_QUARK_SMEARING_H

#include <string>

#include "core/param_record.h"
#include "meas/smear/quark_smearing.h"

namespace Veltra {

namespace NoQuarkSmearingEnv {

struct Params {
  static const RecordLayout<Params>& layout();
};
VELTRA_QUARK_SMEARING_KIND()

template <class T>
void smearQuark(const Params&, T&, const ZAM::multi1d<ZAM::LatticeColorMatrix>&) {}

}  // namespace NoQuarkSmearingEnv

}  // namespace Veltra

#endif
