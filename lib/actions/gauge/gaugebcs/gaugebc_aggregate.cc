// The gauge boundary-condition registry (see gaugebc_aggregate.h).
#include "actions/gauge/gaugebcs/gaugebc_aggregate.h"

#include "actions/gauge/gaugebcs/gaugebc_factory.h"
#include "actions/gauge/gaugebcs/kind_registration.h"
#include "actions/gauge/gaugebcs/periodic_gaugebc.h"
#include "actions/gauge/gaugebcs/schr_gaugebcs.h"
#include "actions/gauge/gaugebcs/simple_gaugebc.h"
#include "zam_init.h"
#include "zam_xmlio.h"

namespace Veltra {
namespace GaugeTypeGaugeBCEnv {

namespace {
// Initialised with a constant, so it is already false before any dynamic initialisation runs.
bool registered = false;
}

bool registerAll() {
  // The functions are only listed here; registerKinds calls them on the first pass. A new kind
  // must be added to this list for its key to be known after this call.
  return registerKinds(registered,
                       {SimpleGaugeBCEnv::registerAll, PeriodicGaugeBCEnv::registerAll,
                        SchrTrivialGaugeBCEnv::registerAll, SchrNonPertGaugeBCEnv::registerAll,
                        SchrCouplingGaugeBCEnv::registerAll, SchrChromoMagGaugeBCEnv::registerAll,
                        SchrDirichletGaugeBCEnv::registerAll, SchrSFZeroGaugeBCEnv::registerAll});
}

Handle<GaugeBC<LinkFields, LinkFields>> reader(ZAM::XMLReader& xml, const std::string& path) {
  // Rooted at path, so the names used below, including the one handed to the factory, are relative
  // to that element.
  ZAM::XMLReader paramtop(xml, path);
  if (paramtop.count("GaugeBC") == 0) ZAM::fatal("Error: GaugeBC group not found");
  std::string key;
  ZAM::read(paramtop, "GaugeBC/Name", key);
  // The factory returns a raw pointer that the caller owns; the Handle takes it over at once.
  return Handle<GaugeBC<LinkFields, LinkFields>>(
      TheGaugeBCFactory::Instance().createObject(key, paramtop, std::string("GaugeBC")));
}

}  // namespace GaugeTypeGaugeBCEnv
}  // namespace Veltra
