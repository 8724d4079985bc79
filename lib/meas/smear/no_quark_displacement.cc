// NONE displacement (see no_quark_displacement.h).
#include "meas/smear/no_quark_displacement.h"

namespace Veltra {

namespace NoQuarkDisplacementEnv {

// Gives the do-nothing displacement its key, registration and written form; the empty
// displaceQuark is a template and so stays in the header.
const std::string name = "NONE";

bool registerAll() { return registerQuarkDisplacement<Params>(name); }

const RecordLayout<Params>& Params::layout() {
  static const RecordLayout<Params> l =
      RecordLayout<Params>(name).constant("DisplacementType", name);
  return l;
}

}  // namespace NoQuarkDisplacementEnv

}  // namespace Veltra
