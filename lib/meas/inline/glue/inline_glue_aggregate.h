// Registration of the gauge-observable measurements.
//
//  InlineGlueAggregateEnv::registerAll()  on its first call registers
//      PLAQUETTE, POLYAKOV_LOOP, WILSLP, FUZZED_WILSON_LOOP and
//      APPLY_GAUGE_STATE, in this order, and returns the AND of their
//      results; later calls return true at once.
#ifndef VELTRA_INLINE_GLUE_AGGREGATE_H
#define VELTRA_INLINE_GLUE_AGGREGATE_H

namespace Veltra {

namespace InlineGlueAggregateEnv {
bool registerAll();
}

}  // namespace Veltra

#endif
