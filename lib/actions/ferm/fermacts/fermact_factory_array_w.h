// The process-wide factory of the five-dimensional actions,
// TheWilsonTypeFermAct5DFactory (products WilsonTypeFermAct5D, made on
// first use), beside the FermionAction factory that the propagator
// measurements use (fermact_factory_w.h); both take (reader, path of the
// FermionAction group), and an unknown key prints the factory's listing and
// throws its text.
//
// Every five-dimensional action has a namespace NameEnv
// (VELTRA_FERMACT5D_ENV) holding its key `name`, createFermAct5D(xml,
// path) (the state creator of CreateFermStateEnv::reader first, then the
// parameter record, then the action), createFermAct (the same as a
// FermionAction) and registerAll(), which the first time registers the key
// in the FermionAction factory and then in the five-dimensional one and
// returns the AND of the two; later calls return true.
// VELTRA_FERMACT5D_REGISTRATION(KEY, ACTION, PARAMS) defines them for an
// action made from (creator Handle, PARAMS(xml, path)).
#ifndef VELTRA_FERMACT_FACTORY_ARRAY_W_H
#define VELTRA_FERMACT_FACTORY_ARRAY_W_H

#include <string>

#include "actions/ferm/fermacts/fermact_array.h"
#include "actions/ferm/fermacts/fermact_factory_w.h"

namespace Veltra {

typedef XMLFactory<WilsonTypeFermAct5D> TheWilsonTypeFermAct5DFactory;

}  // namespace Veltra

#define VELTRA_FERMACT5D_ENV(NS)                                                              \
  namespace NS {                                                                              \
  extern const std::string name;                                                              \
  WilsonTypeFermAct5D* createFermAct5D(ZAM::XMLReader& xml, const std::string& path);         \
  WilsonFermionAction* createFermAct(ZAM::XMLReader& xml, const std::string& path);           \
  bool registerAll();                                                                         \
  }

#define VELTRA_FERMACT5D_REGISTRATION(KEY, ACTION, PARAMS)                                    \
  VELTRA_KIND_NAME(KEY)                                                                       \
  WilsonTypeFermAct5D* createFermAct5D(ZAM::XMLReader& xml, const std::string& path) {        \
    Handle<CreateWilsonTypeFermState> cfs = CreateFermStateEnv::reader(xml, path);           \
    const PARAMS params(xml, path);                                                           \
    return new ACTION(cfs, params);                                                           \
  }                                                                                           \
  WilsonFermionAction* createFermAct(ZAM::XMLReader& xml, const std::string& path) {          \
    return createFermAct5D(xml, path);                                                        \
  }                                                                                           \
  bool registerAll() {                                                                        \
    return registerKind<TheFermionActionFactory, TheWilsonTypeFermAct5DFactory>(             \
        registered, name, createFermAct, createFermAct5D);                                    \
  }

#endif
