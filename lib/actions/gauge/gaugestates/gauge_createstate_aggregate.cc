// The gauge-state registry (see gauge_createstate_aggregate.h).
#include "actions/gauge/gaugestates/gauge_createstate_aggregate.h"

#include "actions/gauge/gaugebcs/gaugebc_aggregate.h"
#include "actions/gauge/gaugebcs/kind_registration.h"
#include "actions/gauge/gaugestates/simple_gaugestate.h"
#include "actions/gauge/gaugestates/state_group.h"
#include "actions/gauge/gaugestates/stout_gaugestate.h"

namespace Veltra {
namespace CreateGaugeStateEnv {

namespace {
bool registered = false;
}

// The boundary conditions are registered along with the states because the simple and stout
// creators look theirs up while being built.
bool registerAll() {
  return registerKinds(
      registered, {GaugeTypeGaugeBCEnv::registerAll, CreatePeriodicGaugeStateEnv::registerAll,
                   CreateSimpleGaugeStateEnv::registerAll, CreateStoutGaugeStateEnv::registerAll});
}

// A bare Name is enough, as the periodic creator reads nothing from its group.
GroupXML_t nullXMLGroup() { return keyOnlyGroup("GaugeState", CreatePeriodicGaugeStateEnv::name); }

Handle<CreateGaugeStateLinks> reader(ZAM::XMLReader& xml, const std::string& path) {
  ZAM::XMLReader paramtop(xml, path);
  std::string key, state_path;
  // The path that comes back is relative to paramtop, either "GaugeState" or ".", so the creator
  // must be given paramtop and not xml.
  stateKey(paramtop, "GaugeState", CreateSimpleGaugeStateEnv::name, key, state_path);
  return Handle<CreateGaugeStateLinks>(
      TheCreateGaugeStateFactory::Instance().createObject(key, paramtop, state_path));
}

}  // namespace CreateGaugeStateEnv
}  // namespace Veltra
