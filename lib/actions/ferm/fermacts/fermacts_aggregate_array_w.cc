// The registration of the five-dimensional actions (see
// fermacts_aggregate_array_w.h).
#include "actions/ferm/fermacts/fermacts_aggregate_array_w.h"

#include "actions/ferm/fermacts/dwf_fermacts_array_w.h"
#include "actions/ferm/fermacts/eoprec_ovlap_contfrac5d_fermact_array_w.h"
#include "actions/ferm/fermacts/ht_contfrac5d_fermacts_array_w.h"
#include "actions/ferm/fermacts/kno_fermact_array_w.h"
#include "actions/ferm/fermacts/nef_fermacts_array_w.h"
#include "actions/ferm/fermacts/ovdwf_fermacts_array_w.h"
#include "actions/ferm/fermacts/ovext_fermacts_array_w.h"
#include "actions/ferm/fermacts/ovext_tuning_strategy_w.h"
#include "actions/ferm/fermacts/unprec_dwftransf_fermact_w.h"
#include "actions/ferm/fermacts/unprec_ovlap_contfrac5d_fermact_array_w.h"
#include "actions/ferm/fermacts/zolo_nef_fermacts_array_w.h"
#include "actions/ferm/fermbcs/fermbcs_aggregate.h"
#include "actions/ferm/fermstates/ferm_createstate_aggregate.h"
#include "actions/ferm/invert/syssolver_factories.h"
#include "actions/gauge/gaugebcs/kind_registration.h"

namespace Veltra {

namespace WilsonTypeFermActs5DEnv {
namespace {
// Makes the five-dimensional actions available by name, together with the solvers, boundary
// conditions and fermion states they draw on. Registration only stores creators under their keys;
// the action objects are made later, when a factory is asked for one. A single flag guards the
// whole list, so a part added here runs on the first call or not at all.
bool registered = false;
}
// The order in which the parts register; every part is called even when
// an earlier one returned false.
bool registerAll() {
  // The braces hold function names without call parentheses, so building the list runs nothing and
  // registerKinds makes the calls. The solver entries matter later than the actions do:
  // WilsonTypeFermAct5D looks up a solver key only when invLinOp, invMdagM or a similar method is
  // called. Without those entries an action could still be registered, but its first solver
  // request would meet an unknown key. The fermion states are needed sooner, since createFermAct5D
  // reads a state creator before it makes the action.
  return registerKinds(
      registered, {
                      // array solvers, boundary conditions, states
                      LinOpSysSolverArrayEnv::registerAll,
                      MdagMSysSolverArrayEnv::registerAll,
                      MdagMMultiSysSolverArrayEnv::registerAll,
                      WilsonTypeFermBCEnv::registerAll,
                      CreateFermStateEnv::registerAll,
                      // the five-dimensional actions
                      EvenOddPrecDWFermActArrayEnv::registerAll,
                      UnprecDWFermActArrayEnv::registerAll,
                      EvenOddPrecNEFFermActArrayEnv::registerAll,
                      UnprecNEFFermActArrayEnv::registerAll,
                      UnprecOvlapContFrac5DFermActArrayEnv::registerAll,
                      UnprecHTContFrac5DFermActArrayEnv::registerAll,
                      EvenOddPrecHtContFrac5DFermActArrayEnv::registerAll,
                      EvenOddPrecOvlapContFrac5DFermActArrayEnv::registerAll,
                      UnprecOvDWFermActArrayEnv::registerAll,
                      EvenOddPrecOvDWFermActArrayEnv::registerAll,
                      UnprecOvExtFermActArrayEnv::registerAll,
                      EvenOddPrecOvExtFermActArrayEnv::registerAll,
                      UnprecZoloNEFFermActArrayEnv::registerAll,
                      EvenOddPrecZoloNEFFermActArrayEnv::registerAll,
                      EvenOddPrecKNOFermActArrayEnv::registerAll,
                      // the four-dimensional transfer action
                      UnprecDWFTransfFermActEnv::registerAll,
                      // the ovext tuning strategies
                      OvExtTuningStrategyAggregateEnv::registerAll,
                  });
}
}  // namespace WilsonTypeFermActs5DEnv

}  // namespace Veltra
