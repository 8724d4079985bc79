// The fermion boundary-condition registry (see fermbcs_aggregate.h).
#include "actions/ferm/fermbcs/fermbcs_aggregate.h"

#include "actions/ferm/fermbcs/fermbc_factory.h"
#include "actions/ferm/fermbcs/periodic_fermbc.h"
#include "actions/ferm/fermbcs/schr_fermbcs.h"
#include "actions/ferm/fermbcs/simple_fermbc.h"
#include "actions/ferm/fermbcs/twisted_fermbc.h"
#include "actions/gauge/gaugebcs/kind_registration.h"
#include "zam_init.h"
#include "zam_xmlio.h"

namespace Veltra {
namespace WilsonTypeFermBCEnv {

namespace {
// Handed to registerKinds together with the list of kinds, so the once-only state of the whole set
// lives here, apart from what the individual kinds keep.
bool registered = false;
}

bool registerAll() {
  return registerKinds(
      registered, {WilsonTypeSimpleFermBCEnv::registerAll, WilsonTypePeriodicFermBCEnv::registerAll,
                   WilsonTypeTwistedFermBCEnv::registerAll, SchrTrivialFermBCEnv::registerAll,
                   SchrNonPertFermBCEnv::registerAll, SchrCouplingFermBCEnv::registerAll,
                   SchrChromoMagFermBCEnv::registerAll, SchrDirichletFermBCEnv::registerAll});
}

// The key and the parameter path are chosen together, and the factory then gets both. Either path
// is relative to paramtop, not to xml, which is why paramtop is what createObject receives.
Handle<WilsonTypeFermBC> reader(ZAM::XMLReader& xml, const std::string& path) {
  ZAM::XMLReader paramtop(xml, path);
  std::string key, bc_path;
  // The group is tested first, so an element holding both FermionBC and boundary takes the kind
  // named in the group, and its bare array is ignored.
  if (paramtop.count("FermionBC") != 0) {
    ZAM::read(paramtop, "FermionBC/FermBC", key);
    bc_path = "FermionBC";
  } else if (paramtop.count("boundary") != 0) {
    key = WilsonTypeSimpleFermBCEnv::name;
    // The array sits directly in the element, so the simple kind reads its parameters from
    // paramtop itself.
    bc_path = ".";
  } else {
    ZAM::fatal("Error: neither FermionBC group nor boundary found");
  }
  return Handle<WilsonTypeFermBC>(
      TheWilsonTypeFermBCFactory::Instance().createObject(key, paramtop, bc_path));
}

}  // namespace WilsonTypeFermBCEnv
}  // namespace Veltra
