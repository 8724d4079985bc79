// Registration of the hadron measurements.
//
//  InlineHadronAggregateEnv::registerAll()  on its first call registers the
//      Wilson-type fermion actions (with their solvers, fermion BCs and
//      fermion states), then APPLY_FERM_STATE, MAKE_SOURCE, PROPAGATOR,
//      MULTI_PROPAGATOR, MAKE_SOURCE_FERM, PROPAGATOR_FERM, HADRON_SPECTRUM,
//      MESON_SPECTRUM (with the spin insertions), SPECTRUM_QLL, SINK_SMEAR,
//      QPROPVORN and QPROPADD, in this order and every one whatever the
//      others returned, and returns
//      the AND of their results; later calls return true at once.
#ifndef VELTRA_INLINE_HADRON_AGGREGATE_H
#define VELTRA_INLINE_HADRON_AGGREGATE_H

namespace Veltra {

namespace InlineHadronAggregateEnv {
bool registerAll();
}

}  // namespace Veltra

#endif
