// The periodic fermion boundary condition's registration (see
// periodic_fermbc.h).
#include "actions/ferm/fermbcs/periodic_fermbc.h"

#include "actions/ferm/fermbcs/fermbc_factory.h"
#include "actions/gauge/gaugebcs/kind_registration.h"

namespace Veltra {
namespace WilsonTypePeriodicFermBCEnv {

VELTRA_KIND_REGISTRATION(TheWilsonTypeFermBCFactory, "PERIODIC_FERMBC", createFermBC)

WilsonTypeFermBC* createFermBC(ZAM::XMLReader&, const std::string&) {
  return new PeriodicFermBC<ZAM::LatticeFermion>();
}

}  // namespace WilsonTypePeriodicFermBCEnv
}  // namespace Veltra
