// Registration of the simple and periodic fermion states (see
// simple_fermstate.h).
#include "actions/ferm/fermstates/simple_fermstate.h"

#include "actions/ferm/fermbcs/fermbcs_aggregate.h"
#include "actions/gauge/gaugebcs/kind_registration.h"

namespace Veltra {

namespace CreateSimpleFermStateEnv {

// Supplies the factory with creation functions for two kinds of fermion state, which share one
// signature although only the simple kind reads its boundary condition from the XML.
CreateWilsonTypeFermState* createFerm(ZAM::XMLReader& xml, const std::string& path) {
  return new CreateSimpleFermState<ZAM::LatticeFermion>(WilsonTypeFermBCEnv::reader(xml, path));
}

VELTRA_KIND_REGISTRATION(TheCreateFermStateFactory, "SIMPLE_FERM_STATE", createFerm)

}  // namespace CreateSimpleFermStateEnv

namespace CreatePeriodicFermStateEnv {

CreateWilsonTypeFermState* createFerm(ZAM::XMLReader&, const std::string&) {
  // The creator makes its own boundary condition, so the element needs no boundary entry for this
  // kind.
  return new CreatePeriodicFermState();
}

VELTRA_KIND_REGISTRATION(TheCreateFermStateFactory, "PERIODIC_FERM_STATE", createFerm)

}  // namespace CreatePeriodicFermStateEnv

}  // namespace Veltra
