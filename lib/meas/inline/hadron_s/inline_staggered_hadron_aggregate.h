// Registration of the staggered hadron measurements.
//
//  InlineStaggeredHadronAggregateEnv::registerAll()  on its first call
//      registers SPECTRUM_S and returns the result; later calls return true
//      at once.
#ifndef VELTRA_INLINE_STAGGERED_HADRON_AGGREGATE_H
#define VELTRA_INLINE_STAGGERED_HADRON_AGGREGATE_H

namespace Veltra {

namespace InlineStaggeredHadronAggregateEnv {
bool registerAll();
}

}  // namespace Veltra

#endif
