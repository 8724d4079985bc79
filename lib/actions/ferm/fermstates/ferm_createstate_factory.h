// The fermion-state creator factory: one process-wide table from a key to
// the creation function of a CreateFermState kind (LatticeFermion), made on
// first use. A creation function takes the reader and the path of the
// fermion action's element (or of its FermState group) and returns a new
// creator that the caller owns. An unknown key takes the factory's error
// path.
//
// VELTRA_FERMSTATE_ENV(NS) declares the namespace NS of a kind: its key
// `name`, createFerm(xml, path) and registerAll().
#ifndef VELTRA_FERM_CREATESTATE_FACTORY_H
#define VELTRA_FERM_CREATESTATE_FACTORY_H

#include <string>

#include "actions/ferm/fermstates/fermstate.h"
#include "core/objfactory.h"
#include "core/singleton.h"
#include "core/typelist.h"
#include "zam_xml_reader.h"

namespace Veltra {

typedef FermState<ZAM::LatticeFermion, LinkFields, LinkFields> WilsonTypeFermState;
typedef CreateFermState<ZAM::LatticeFermion, LinkFields, LinkFields> CreateWilsonTypeFermState;

typedef XMLFactory<CreateWilsonTypeFermState> TheCreateFermStateFactory;

}  // namespace Veltra

#define VELTRA_FERMSTATE_ENV(NS)                                                       \
  namespace NS {                                                                       \
  extern const std::string name;                                                       \
  CreateWilsonTypeFermState* createFerm(ZAM::XMLReader& xml, const std::string& path); \
  bool registerAll();                                                                  \
  }

#endif
