// Registration of the eigenvalue measurements.
//
//  InlineEigAggregateEnv::registerAll()  on its first call registers the
//      Wilson-type fermion actions, then EIGBNDSMDAGM and RITZ_KS_HERM_WILSON,
//      and returns the AND of the results; later calls return true at once.
#ifndef VELTRA_INLINE_EIG_AGGREGATE_H
#define VELTRA_INLINE_EIG_AGGREGATE_H

namespace Veltra {

namespace InlineEigAggregateEnv {
bool registerAll();
}

}  // namespace Veltra

#endif
