// NONE quark smearing (see no_quark_smearing.h).
#include "meas/smear/no_quark_smearing.h"

namespace Veltra {

namespace NoQuarkSmearingEnv {

const std::string name = "NONE";

bool registerAll() { return registerQuarkSmearing<Params>(name); }

const RecordLayout<Params>& Params::layout() {
  static const RecordLayout<Params> l = RecordLayout<Params>(name).constant("wvf_kind", name);
  return l;
}

}  // namespace NoQuarkSmearingEnv

}  // namespace Veltra
