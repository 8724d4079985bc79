// The registration of the five-dimensional actions (see
// fermacts_aggregate_array_w.h).
#include "actions/ferm/fermacts/fermacts_aggregate_array_w.h"

#include "actions/ferm/fermacts/dwf_fermacts_array_w.h"
#include "actions/ferm/fermacts/ht_contfrac5d_fermacts_array_w.h"
#include "actions/ferm/fermacts/kno_fermact_array_w.h"
#include "actions/ferm/fermacts/nef_fermacts_array_w.h"
#include "actions/ferm/fermacts/ovdwf_fermacts_array_w.h"
#include "actions/ferm/fermacts/unprec_dwftransf_fermact_w.h"
#include "actions/ferm/fermacts/zolo_nef_fermacts_array_w.h"
#include "actions/ferm/fermbcs/fermbcs_aggregate.h"
#include "actions/ferm/fermstates/ferm_createstate_aggregate.h"
#include "actions/ferm/invert/syssolver_factories.h"
#include "actions/gauge/gaugebcs/kind_registration.h"

namespace Veltra {

namespace WilsonTypeFermActs5DEnv {
namespace {
bool registered = false;
}
bool registerAll() {
  return registerKinds(
      registered, {LinOpSysSolverArrayEnv::registerAll, MdagMSysSolverArrayEnv::registerAll,
                   MdagMMultiSysSolverArrayEnv::registerAll, WilsonTypeFermBCEnv::registerAll,
                   CreateFermStateEnv::registerAll, EvenOddPrecDWFermActArrayEnv::registerAll,
                   UnprecDWFermActArrayEnv::registerAll, EvenOddPrecNEFFermActArrayEnv::registerAll,
                   UnprecNEFFermActArrayEnv::registerAll, UnprecOvDWFermActArrayEnv::registerAll,
                   EvenOddPrecOvDWFermActArrayEnv::registerAll,
                   UnprecZoloNEFFermActArrayEnv::registerAll,
                   EvenOddPrecZoloNEFFermActArrayEnv::registerAll,
                   EvenOddPrecKNOFermActArrayEnv::registerAll,
                   UnprecDWFTransfFermActEnv::registerAll,
                   EvenOddPrecHtContFrac5DFermActArrayEnv::registerAll,
                   UnprecHTContFrac5DFermActArrayEnv::registerAll});
}
}  // namespace WilsonTypeFermActs5DEnv

}  // namespace Veltra
