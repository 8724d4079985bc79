// Registration of the gauge-fixing measurements.
//
//  InlineGFixAggregateEnv::registerAll()  on its first call registers
//      COULOMB_GAUGEFIX and returns its result; later calls return true at
//      once.
#ifndef VELTRA_INLINE_GFIX_AGGREGATE_H
#define VELTRA_INLINE_GFIX_AGGREGATE_H

namespace Veltra {

namespace InlineGFixAggregateEnv {
bool registerAll();
}

}  // namespace Veltra

#endif
