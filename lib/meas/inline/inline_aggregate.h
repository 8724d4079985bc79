// Registration of every inline measurement with the measurement factory.
//
//  InlineAggregateEnv::registerAll()  registers each family of measurements
//      once (a later call returns true at once) and returns the AND of the
//      families' results. The families register in a fixed order; the gauge
//      fixing (InlineGFixAggregateEnv) and the gauge observables
//      (InlineGlueAggregateEnv) are the ones built so far.
#ifndef VELTRA_INLINE_AGGREGATE_H
#define VELTRA_INLINE_AGGREGATE_H

namespace Veltra {

namespace InlineAggregateEnv {
bool registerAll();
}

}  // namespace Veltra

#endif
