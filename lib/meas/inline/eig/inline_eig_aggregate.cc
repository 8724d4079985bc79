// The eigenvalue measurements' registration (see inline_eig_aggregate.h).
#include "meas/inline/eig/inline_eig_aggregate.h"

#include "actions/ferm/fermacts/fermacts_aggregate_w.h"
#include "actions/gauge/gaugebcs/kind_registration.h"
#include "meas/inline/eig/inline_eigbnds.h"
#include "meas/inline/eig/inline_ritz_w.h"

namespace Veltra {

namespace InlineEigAggregateEnv {

namespace {
// Registers the actions and both eigenvalue measurements behind this one flag.
bool registered = false;
}

// WilsonTypeFermActsEnv::registerAll is listed here and also handed over by
// InlineRitzEnv::registerAll, so it has to tolerate a repeated call.
bool registerAll() {
  return registerKinds(registered,
                       {WilsonTypeFermActsEnv::registerAll, InlineEigBndsMdagMEnv::registerAll,
                        InlineRitzEnv::registerAll});
}

}  // namespace InlineEigAggregateEnv

}  // namespace Veltra
