// Registration of the Schroedinger-functional measurements.
//
//  InlineSchrFunAggregateEnv::registerAll()  on its first call registers
//      the Wilson-type fermion actions, then SCHROEDINGER_FUNCTIONAL_PCAC,
//      and returns the AND of the two results; later calls return true at
//      once.
#ifndef VELTRA_INLINE_SCHRFUN_AGGREGATE_H
#define VELTRA_INLINE_SCHRFUN_AGGREGATE_H

namespace Veltra {

namespace InlineSchrFunAggregateEnv {
bool registerAll();
}

}  // namespace Veltra

#endif
