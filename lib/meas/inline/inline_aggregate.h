// Registration of every inline measurement with the measurement factory.
//
//  InlineAggregateEnv::registerAll()  registers each family of measurements
//      once (a later call returns true at once) and returns the AND of the
//      families' results. The families register in a fixed order; those
//      built so far are, in that order, the gauge fixing
//      (InlineGFixAggregateEnv), the gauge observables
//      (InlineGlueAggregateEnv), the hadron measurements
//      (InlineHadronAggregateEnv), the Schroedinger functional
//      (InlineSchrFunAggregateEnv), the smearing (InlineSmearAggregateEnv)
//      and the named-object measurements (InlineIOAggregateEnv). The link
//      smearings (LinkSmearingEnv) are registered first, since the
//      measurements' entries name them.
#ifndef VELTRA_INLINE_AGGREGATE_H
#define VELTRA_INLINE_AGGREGATE_H

namespace Veltra {

namespace InlineAggregateEnv {
bool registerAll();
}

}  // namespace Veltra

#endif
