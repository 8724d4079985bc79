// Registration of the fermion source smearings (see
// source_smearing_aggregate.h).
#include "meas/sources/source_smearing_aggregate.h"

#include "actions/gauge/gaugebcs/kind_registration.h"
#include "meas/sources/pt_source_smearing.h"
#include "meas/sources/sh_source_smearing.h"

namespace Veltra {

namespace QuarkSourceSmearingEnv {

namespace {
bool registered = false;
}

bool registerAll() {
  return registerKinds(registered, {PointQuarkSourceSmearingEnv::registerAll,
                                    ShellQuarkSourceSmearingEnv::registerAll});
}

}  // namespace QuarkSourceSmearingEnv

}  // namespace Veltra
