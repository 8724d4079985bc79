// Registration of the hadron measurements.
//
// InlineHadronAggregateEnv::registerAll()  the first call registers
//     HADRON_SPECTRUM, MESON_SPECTRUM (with the spin insertions) and
//     SPECTRUM_QLL, each whatever the others returned, and returns the AND;
//     later calls return true.
#ifndef VELTRA_INLINE_HADRON_AGGREGATE_H
#define VELTRA_INLINE_HADRON_AGGREGATE_H

namespace Veltra {
namespace InlineHadronAggregateEnv {
bool registerAll();
}  // namespace InlineHadronAggregateEnv
}  // namespace Veltra

#endif
