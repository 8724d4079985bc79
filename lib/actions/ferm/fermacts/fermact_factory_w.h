// The two process-wide factories of the four-dimensional actions on
// four-spin fermions, each made on first use: TheFermionActionFactory
// (products FermionAction, the one the propagator measurements use) and
// TheWilsonTypeFermActFactory (products WilsonTypeFermAct). Both take
// (reader, path of the FermionAction group); an unknown key prints the
// factory's listing and throws its text.
//
// Every Wilson-type action has a namespace NameEnv (VELTRA_FERMACT_ENV)
// holding its key `name`, createFermAct4D(xml, path) (the state creator
// of CreateFermStateEnv::reader first, then the parameter record, then the
// action), createFermAct (the same as a FermionAction) and registerAll(),
// which the first time registers the key in the FermionAction factory and
// then in the Wilson-type one and returns the AND of the two; later calls
// return true. VELTRA_FERMACT_REGISTRATION(KEY, ACTION, PARAMS) defines
// them for an action made from (creator Handle, PARAMS(xml, path)).
#ifndef VELTRA_FERMACT_FACTORY_W_H
#define VELTRA_FERMACT_FACTORY_W_H

#include <string>

#include "actions/ferm/fermacts/fermact.h"
#include "actions/ferm/fermstates/ferm_createstate_aggregate.h"
#include "actions/gauge/gaugebcs/kind_registration.h"
#include "core/objfactory.h"
#include "core/singleton.h"
#include "core/typelist.h"

namespace Veltra {

typedef XMLFactory<WilsonFermionAction> TheFermionActionFactory;

typedef XMLFactory<WilsonTypeFermAction> TheWilsonTypeFermActFactory;

// A four-dimensional action's registration in both factories: the first
// call registers (name, createFermAct) and (name, createFermAct4D) and sets
// the flag; later calls return true.
inline bool registerFermAct(bool& registered, const std::string& name,
                            WilsonFermionAction* (*createFermAct)(ZAM::XMLReader&,
                                                                  const std::string&),
                            WilsonTypeFermAction* (*createFermAct4D)(ZAM::XMLReader&,
                                                                     const std::string&)) {
  return registerKind<TheFermionActionFactory, TheWilsonTypeFermActFactory>(
      registered, name, createFermAct, createFermAct4D);
}

}  // namespace Veltra

#define VELTRA_FERMACT_ENV(NS)                                                                \
  namespace NS {                                                                              \
  extern const std::string name;                                                              \
  WilsonTypeFermAction* createFermAct4D(ZAM::XMLReader& xml, const std::string& path);        \
  WilsonFermionAction* createFermAct(ZAM::XMLReader& xml, const std::string& path);           \
  bool registerAll();                                                                         \
  }

#define VELTRA_FERMACT_REGISTRATION(KEY, ACTION, PARAMS)                                      \
  VELTRA_KIND_NAME(KEY)                                                                       \
  WilsonTypeFermAction* createFermAct4D(ZAM::XMLReader& xml, const std::string& path) {       \
    Handle<CreateWilsonTypeFermState> cfs = CreateFermStateEnv::reader(xml, path);           \
    const PARAMS params(xml, path);                                                           \
    return new ACTION(cfs, params);                                                           \
  }                                                                                           \
  WilsonFermionAction* createFermAct(ZAM::XMLReader& xml, const std::string& path) {          \
    return createFermAct4D(xml, path);                                                        \
  }                                                                                           \
  bool registerAll() { return registerFermAct(registered, name, createFermAct, createFermAct4D); }

#endif
