// Registration of the Schroedinger-functional measurements (see
// inline_schrfun_aggregate.h).
#include "meas/inline/schrfun/inline_schrfun_aggregate.h"

#include "actions/ferm/fermacts/fermacts_aggregate_w.h"
#include "actions/gauge/gaugebcs/kind_registration.h"
#include "meas/inline/schrfun/inline_sfpcac_w.h"

namespace Veltra {

namespace InlineSchrFunAggregateEnv {

namespace {
// Registers the fermion actions ahead of the measurement that looks them up by key; the file-local
// flag passed to registerKinds lets repeated calls return without registering again.
bool registered = false;
}

bool registerAll() {
  return registerKinds(registered,
                       {WilsonTypeFermActsEnv::registerAll, InlineSFpcacEnv::registerAll});
}

}  // namespace InlineSchrFunAggregateEnv

}  // namespace Veltra
