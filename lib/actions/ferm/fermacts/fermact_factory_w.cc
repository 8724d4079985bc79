// Registration of a four-dimensional action in both factories (see
// fermact_factory_w.h).
#include "actions/ferm/fermacts/fermact_factory_w.h"

namespace Veltra {

// Enters one action name in two factories, pairing it with a creator for each product type, so the
// same action can be requested through either; the caller's flag limits this to the first call.
bool registerFermAct(bool& registered, const std::string& name,
                     WilsonFermionAction* (*createFermAct)(ZAM::XMLReader&, const std::string&),
                     WilsonTypeFermAction* (*createFermAct4D)(ZAM::XMLReader&,
                                                              const std::string&)) {
  if (registered) return true;
  bool success = TheFermionActionFactory::Instance().registerObject(name, createFermAct);
  // The &= still evaluates its right side when success is already false, so a refused first
  // registration does not keep the name out of this factory.
  success &= TheWilsonTypeFermActFactory::Instance().registerObject(name, createFermAct4D);
  registered = true;
  return success;
}

}  // namespace Veltra
