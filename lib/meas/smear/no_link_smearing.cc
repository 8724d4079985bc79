// NONE (see no_link_smearing.h).
#include "meas/smear/no_link_smearing.h"

namespace Veltra {

namespace NoLinkSmearingEnv {

// Defines the link smearing that does nothing, so that callers can apply a smearing without
// testing whether one was asked for.
const std::string name = "NONE";

bool registerAll() { return registerLinkSmearing<Params>(name); }

const RecordLayout<Params>& Params::layout() {
  static const RecordLayout<Params> l =
      RecordLayout<Params>(name).constant("version", 1).constant("LinkSmearingType", name);
  return l;
}

void smearLinks(const Params&, ZAM::multi1d<ZAM::LatticeColorMatrix>&) {}

}  // namespace NoLinkSmearingEnv

}  // namespace Veltra
