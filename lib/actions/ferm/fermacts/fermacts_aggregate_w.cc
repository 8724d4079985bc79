// The registration of the Wilson-type actions (see fermacts_aggregate_w.h).
#include "actions/ferm/fermacts/fermacts_aggregate_w.h"

#include "actions/ferm/fermacts/clover_fermacts_w.h"
#include "actions/ferm/fermacts/fermacts_aggregate_array_w.h"
#include "actions/ferm/fermacts/ovlap_partfrac4d_fermact_w.h"
#include "actions/ferm/fermacts/parwilson_fermacts_w.h"
#include "actions/ferm/fermacts/poly_cheb_fermact_w.h"
#include "actions/ferm/fermacts/unprec_hamberwu_fermact_w.h"
#include "actions/ferm/fermacts/wilson_fermacts_w.h"
#include "actions/ferm/fermbcs/fermbcs_aggregate.h"
#include "actions/ferm/fermstates/ferm_createstate_aggregate.h"
#include "actions/ferm/invert/syssolver_factories.h"
#include "actions/gauge/gaugebcs/kind_registration.h"

namespace Veltra {

namespace WilsonTypeFermActs4DEnv {
namespace {
// Gathers the four-dimensional actions with their solvers, boundary conditions and states, then
// joins that group to the five-dimensional one under a single entry point. Each level has its own
// flag, so a program may register one group alone and the combined set afterwards.
bool registered = false;
}
bool registerAll() {
  // The boundary conditions and fermion states are also in the five-dimensional list, so their
  // registerAll must tolerate a second call and return true then, or the combined result turns
  // false.
  return registerKinds(
      registered,
      {LinOpSysSolverEnv::registerAll, MdagMSysSolverEnv::registerAll,
       MdagMMultiSysSolverEnv::registerAll, WilsonTypeFermBCEnv::registerAll,
       CreateFermStateEnv::registerAll, EvenOddPrecWilsonFermActEnv::registerAll,
       UnprecWilsonFermActEnv::registerAll, OvlapPartFrac4DFermActEnv::registerAll,
       EvenOddPrecParWilsonFermActEnv::registerAll, UnprecParWilsonFermActEnv::registerAll,
       EvenOddPrecCloverFermActEnv::registerAll, UnprecCloverFermActEnv::registerAll,
       EvenOddPrecSLICFermActEnv::registerAll, UnprecHamberWuFermActEnv::registerAll,
       PolyChebFermActEnv::registerAll});
}
}  // namespace WilsonTypeFermActs4DEnv

namespace WilsonTypeFermActsEnv {
namespace {
// Separate from the flag of the four-dimensional group: were they shared, registering that group
// first would make the combined call return early and leave the five-dimensional actions out.
bool registered = false;
}
bool registerAll() {
  return registerKinds(registered, {WilsonTypeFermActs4DEnv::registerAll,
                                    WilsonTypeFermActs5DEnv::registerAll});
}
}  // namespace WilsonTypeFermActsEnv

}  // namespace Veltra
