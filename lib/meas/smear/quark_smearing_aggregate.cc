// Registration of the quark smearings (see quark_smearing_aggregate.h).
#include "meas/smear/quark_smearing_aggregate.h"

#include "actions/gauge/gaugebcs/kind_registration.h"
#include "meas/smear/gaus_quark_smearing.h"
#include "meas/smear/no_quark_smearing.h"
#include "meas/smear/smearing_groups.h"

namespace Veltra {

namespace QuarkSmearingEnv {

namespace {
// Both smearing kinds share this one registration flag, so callers may repeat registerAll freely;
// the default group is written from the do-nothing kind's own default Params, under that kind's
// name.
bool registered = false;
}

bool registerAll() {
  return registerKinds(registered,
                       {NoQuarkSmearingEnv::registerAll, GausQuarkSmearingEnv::registerAll});
}

GroupXML_t nullXMLGroup() {
  return writtenGroup(NoQuarkSmearingEnv::Params(), "SmearingParam", NoQuarkSmearingEnv::name);
}

}  // namespace QuarkSmearingEnv

}  // namespace Veltra
