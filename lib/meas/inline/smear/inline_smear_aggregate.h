// Registration of the smearing measurements.
//
//  InlineSmearAggregateEnv::registerAll()  on its first call registers
//      LINK_SMEAR and returns its result; later calls return true at once.
#ifndef VELTRA_INLINE_SMEAR_AGGREGATE_H
#define VELTRA_INLINE_SMEAR_AGGREGATE_H

namespace Veltra {

namespace InlineSmearAggregateEnv {
bool registerAll();
}

}  // namespace Veltra

#endif
