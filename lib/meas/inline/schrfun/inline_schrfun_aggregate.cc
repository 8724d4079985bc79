// Registration of the Schroedinger-functional measurements (see
// inline_schrfun_aggregate.h).
#include "meas/inline/schrfun/inline_schrfun_aggregate.h"

#include "actions/ferm/fermacts/fermacts_aggregate_w.h"
#include "meas/inline/schrfun/inline_sfpcac_w.h"

namespace Veltra {

namespace InlineSchrFunAggregateEnv {

namespace {
bool registered = false;
}

bool registerAll() {
  if (registered) return true;
  bool success = true;
  success &= WilsonTypeFermActsEnv::registerAll();
  success &= InlineSFpcacEnv::registerAll();
  registered = true;
  return success;
}

}  // namespace InlineSchrFunAggregateEnv

}  // namespace Veltra
