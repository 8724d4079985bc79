// The periodic gauge boundary condition's registration (see
// periodic_gaugebc.h).
#include "actions/gauge/gaugebcs/periodic_gaugebc.h"

#include <ostream>

#include "actions/gauge/gaugebcs/gaugebc_factory.h"
#include "actions/gauge/gaugebcs/kind_registration.h"
#include "zam_stdio.h"

namespace Veltra {
namespace PeriodicGaugeBCEnv {

VELTRA_KIND_REGISTRATION(TheGaugeBCFactory, "PERIODIC_GAUGEBC", createGaugeBC)

GaugeBC<LinkFields, LinkFields>* createGaugeBC(ZAM::XMLReader&, const std::string&) {
  ZARIR::cout << "GaugeBC Callback: Creating PeriodicGaugeBC " << std::endl;
  return new PeriodicGaugeBC();
}

}  // namespace PeriodicGaugeBCEnv
}  // namespace Veltra
