// The registration of the five-dimensional Wilson-type actions, with what
// they need from other factories.
//
// WilsonTypeFermActs5DEnv::registerAll()  once (its own flag), in this
//   order and whatever the results: the LinOp, MdagM and multi-shift MdagM
//   array solver aggregates, the fermion BCs, the fermion states, the
//   actions "DWF" and "UNPRECONDITIONED_DWF" (each in the FermionAction
//   factory and the five-dimensional one), then the four-dimensional
//   action "UNPRECONDITIONED_DWFTRANSF"; returns the AND of the results.
//   Later calls return true at once.
#ifndef VELTRA_FERMACTS_AGGREGATE_ARRAY_W_H
#define VELTRA_FERMACTS_AGGREGATE_ARRAY_W_H

namespace Veltra {

namespace WilsonTypeFermActs5DEnv {
bool registerAll();
}

}  // namespace Veltra

#endif
