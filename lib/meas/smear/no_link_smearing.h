// NONE: the link smearing that leaves the gauge field as it is (see
// link_smearing.h for the parts every kind has).
//
// Params have no members: the creation function reads nothing, not even a
// version, whatever its reader and path; written: version 1 and
// LinkSmearingType "NONE". smearLinks(p, u) (LinkSmear::operator()(u))
// changes nothing and prints nothing.
#ifndef VELTRA_NO_LINK_SMEARING_H
#define VELTRA_NO_LINK_SMEARING_H

#include <string>

#include "core/param_record.h"
#include "meas/smear/link_smearing.h"

namespace Veltra {

namespace NoLinkSmearingEnv {

struct Params {
  static const RecordLayout<Params>& layout();
};
VELTRA_LINK_SMEARING_KIND()

}  // namespace NoLinkSmearingEnv

}  // namespace Veltra

#endif
