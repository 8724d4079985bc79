// Registration of the quark source constructions (see
// source_const_aggregate.h).
#include "meas/sources/source_const_aggregate.h"

#include "actions/gauge/gaugebcs/kind_registration.h"
#include "meas/sources/dilutezN_source_const.h"
#include "meas/sources/mom_source_const.h"
#include "meas/sources/partial_wall_source_const.h"
#include "meas/sources/pt_source_const.h"
#include "meas/sources/rand_z2_wall_source_const.h"
#include "meas/sources/sh_source_const.h"
#include "meas/sources/wall_source_const.h"

namespace Veltra {

namespace QuarkSourceConstructionEnv {

namespace {
// Gathers the registrations of the seven quark source constructions behind one call, with this
// flag shared between calls so that the work is done once.
bool registered = false;
}

bool registerAll() {
  // The list holds function addresses, not results, so registerKinds decides when each one runs. A
  // new kind must be added here to be registered by this call.
  return registerKinds(
      registered,
      {PointQuarkSourceConstEnv::registerAll, ShellQuarkSourceConstEnv::registerAll,
       RandZ2WallQuarkSourceConstEnv::registerAll, WallQuarkSourceConstEnv::registerAll,
       MomWallQuarkSourceConstEnv::registerAll, PartialWallQuarkSourceConstEnv::registerAll,
       DiluteZNQuarkSourceConstEnv::registerAll});
}

}  // namespace QuarkSourceConstructionEnv

}  // namespace Veltra
