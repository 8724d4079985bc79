// Registration of the quark displacements (see quark_displacement_aggregate.h).
#include "meas/smear/quark_displacement_aggregate.h"

#include "actions/gauge/gaugebcs/kind_registration.h"
#include "meas/smear/deriv_quark_displacement.h"
#include "meas/smear/gamma_displacement.h"
#include "meas/smear/no_quark_displacement.h"
#include "meas/smear/simple_quark_displacement.h"
#include "meas/smear/smearing_groups.h"

namespace Veltra {

namespace QuarkDisplacementEnv {

namespace {
// Enters the displacement kinds in the factories of their field types and builds the group that
// stands for no displacement. The flag carries the registered state from one registerAll call to
// the next.
bool registered = false;
}

bool registerAll() {
  return registerKinds(
      registered, {NoQuarkDisplacementEnv::registerAll, SimpleQuarkDisplacementEnv::registerAll,
                   DerivQuarkDisplacementEnv::registerAll, GammaDisplacementEnv::registerAll});
}

GroupXML_t nullXMLGroup() {
  // The id is the same string that NONE is registered under, so a factory lookup finds it once
  // registerAll has run.
  return writtenGroup(NoQuarkDisplacementEnv::Params(), "Displacement",
                      NoQuarkDisplacementEnv::name);
}

}  // namespace QuarkDisplacementEnv

}  // namespace Veltra
