// Registration of the hadron measurements.
//
//  InlineHadronAggregateEnv::registerAll()  on its first call registers
//      SPECTRUM_QLL and returns its result; later calls return true at
//      once.
#ifndef VELTRA_INLINE_HADRON_AGGREGATE_H
#define VELTRA_INLINE_HADRON_AGGREGATE_H

namespace Veltra {

namespace InlineHadronAggregateEnv {
bool registerAll();
}

}  // namespace Veltra

#endif
