// The fermion-state registry (see ferm_createstate_aggregate.h).
#include "actions/ferm/fermstates/ferm_createstate_aggregate.h"

#include <sstream>

#include "actions/ferm/fermbcs/fermbcs_aggregate.h"
#include "actions/ferm/fermstates/simple_fermstate.h"
#include "actions/ferm/fermstates/stout_fermstate.h"
#include "actions/gauge/gaugebcs/kind_registration.h"
#include "actions/gauge/gaugestates/state_group.h"

namespace Veltra {
namespace CreateFermStateEnv {

namespace {
// Holds the registration guard and turns XML into creators and links. reader() settles on a key
// and a path and asks the factory for a creator; linksOf() also runs the creator on a gauge field
// and keeps just the links. Both depend on the factory table, so the kinds must be registered
// before either is called.
bool registered = false;
}

bool registerAll() {
  return registerKinds(registered,
                       {WilsonTypeFermBCEnv::registerAll, CreatePeriodicFermStateEnv::registerAll,
                        CreateSimpleFermStateEnv::registerAll, CreateStoutFermStateEnv::registerAll,
                        CreateSLICFermStateEnv::registerAll});
}

GroupXML_t nullXMLGroup() { return keyOnlyGroup("FermState", CreatePeriodicFermStateEnv::name); }

Handle<CreateWilsonTypeFermState> reader(ZAM::XMLReader& xml, const std::string& path) {
  ZAM::XMLReader paramtop(xml, path);
  std::string key, state_path;
  stateKey(paramtop, "FermState", CreateSimpleFermStateEnv::name, key, state_path);
  return Handle<CreateWilsonTypeFermState>(
      TheCreateFermStateFactory::Instance().createObject(key, paramtop, state_path));
}

LinkFields linksOf(const GroupXML_t& group, const LinkFields& u) {
  // The group's text is parsed as a document of its own, so group.path is resolved inside that
  // text.
  std::istringstream is(group.xml);
  ZAM::XMLReader fermstatetop(is);
  Handle<CreateWilsonTypeFermState> cfs(
      TheCreateFermStateFactory::Instance().createObject(group.id, fermstatetop, group.path));
  Handle<WilsonTypeFermState> state((*cfs)(u));
  // Returned by value because the state is destroyed with its Handle on return.
  return state->getLinks();
}

}  // namespace CreateFermStateEnv
}  // namespace Veltra
