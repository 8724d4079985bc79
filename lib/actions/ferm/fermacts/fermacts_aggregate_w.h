// The registration of the Wilson-type actions, with the solver factories,
// fermion boundary conditions and states they need. Each aggregate runs
// its list once (its own flag), in order and whatever the results, and
// returns their AND; later calls return true at once.
//
// WilsonTypeFermActs4DEnv::registerAll()  the LinOp, MdagM and multi-shift
//   MdagM solver aggregates, the fermion BCs, the fermion states, then the
//   actions "WILSON", "UNPRECONDITIONED_WILSON",
//   "OVERLAP_PARTIAL_FRACTION_4D", "PARWILSON", "UNPRECONDITIONED_PARWILSON",
//   "CLOVER", "UNPRECONDITIONED_CLOVER", "SLIC", "UNPRECONDITIONED_HAMBER-WU"
//   and "POLYNOMIAL_CHEBYSHEV" in both action factories.
// WilsonTypeFermActsEnv::registerAll()  the four-dimensional aggregate,
//   then the five-dimensional one (fermacts_aggregate_array_w.h), which
//   also registers "UNPRECONDITIONED_DWFTRANSF".
#ifndef VELTRA_FERMACTS_AGGREGATE_W_H
#define VELTRA_FERMACTS_AGGREGATE_W_H

namespace Veltra {

namespace WilsonTypeFermActs4DEnv {
bool registerAll();
}

namespace WilsonTypeFermActsEnv {
bool registerAll();
}

}  // namespace Veltra

#endif
