// The Shamir domain-wall actions (see dwf_fermacts_array_w.h).
#include "actions/ferm/fermacts/dwf_fermacts_array_w.h"

#include "actions/ferm/qprop/dwf_quarkprop4_w.h"

namespace Veltra {

// Runs the domain-wall propagator driver for the two Shamir actions and registers each action
// under its name. The call arrives from quarkProp when observables are wanted with the full spin
// type; it then makes a five-dimensional solver, held by a Handle until the driver returns, and
// passes it on with the action's own quark mass.
template <class Base, class Params>
void DWFermActArray<Base, Params>::propWithObservables(Prop& q_sol, ZAM::XMLWriter& xml_out,
                                                       const Prop& q_src, int t_src, int j_decay,
                                                       StateHandle state,
                                                       const GroupXML_t& invParam,
                                                       int& ncg_had) const {
  Handle<const SystemSolverArray<typename Base::T>> S(this->qpropT(state, invParam));
  dwf_quarkProp4(q_sol, xml_out, q_src, t_src, j_decay, S, state, this->getQuarkMass(),
                 solverRsdCG(invParam), ncg_had);
}

// The header declares both instantiations extern, so their definitions must stand here; a further
// base needs a line in both places.
template class DWFermActArray<EvenOddPrecDWFermActBaseArray, EvenOddPrecDWFermActArrayParams>;
template class DWFermActArray<UnprecDWFermActBaseArray, UnprecDWFermActArrayParams>;

namespace EvenOddPrecDWFermActArrayEnv {
VELTRA_FERMACT5D_REGISTRATION("DWF", EvenOddPrecDWFermActArray, EvenOddPrecDWFermActArrayParams)
}

namespace UnprecDWFermActArrayEnv {
VELTRA_FERMACT5D_REGISTRATION("UNPRECONDITIONED_DWF", UnprecDWFermActArray,
                              UnprecDWFermActArrayParams)
}

}  // namespace Veltra
