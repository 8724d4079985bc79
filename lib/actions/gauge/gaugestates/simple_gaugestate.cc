// Registration of the periodic and simple gauge states (see
// simple_gaugestate.h).
#include "actions/gauge/gaugestates/simple_gaugestate.h"

#include "actions/gauge/gaugebcs/gaugebc_aggregate.h"
#include "actions/gauge/gaugebcs/kind_registration.h"

namespace Veltra {

namespace CreatePeriodicGaugeStateEnv {

// Reads nothing, so it also works on a group that holds only a Name.
CreateGaugeStateLinks* createCreator(ZAM::XMLReader&, const std::string&) {
  return new CreatePeriodicGaugeState();
}

VELTRA_KIND_REGISTRATION(TheCreateGaugeStateFactory, "PERIODIC_GAUGE_STATE", createCreator)

}  // namespace CreatePeriodicGaugeStateEnv

namespace CreateSimpleGaugeStateEnv {

CreateGaugeStateLinks* createCreator(ZAM::XMLReader& xml, const std::string& path) {
  // The handle read here is kept by the creator and passed to each state, so the GaugeBC group is
  // read once however many states are made.
  return new CreateSimpleGaugeState(GaugeTypeGaugeBCEnv::reader(xml, path));
}

VELTRA_KIND_REGISTRATION(TheCreateGaugeStateFactory, "SIMPLE_GAUGE_STATE", createCreator)

}  // namespace CreateSimpleGaugeStateEnv

}  // namespace Veltra
