// Registration of the sink smearings (see sink_smearing_aggregate.h).
#include "meas/sinks/sink_smearing_aggregate.h"

#include "actions/gauge/gaugebcs/kind_registration.h"
#include "meas/sinks/pt_sink_smearing.h"
#include "meas/sinks/sh_sink_smearing.h"

namespace Veltra {

namespace QuarkSinkSmearingEnv {

namespace {
bool registered = false;
}

bool registerAll() {
  return registerKinds(
      registered, {PointQuarkSinkSmearingEnv::registerAll, ShellQuarkSinkSmearingEnv::registerAll});
}

}  // namespace QuarkSinkSmearingEnv

}  // namespace Veltra
