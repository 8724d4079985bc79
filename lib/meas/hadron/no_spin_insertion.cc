// The spin insertion "NONE" (see no_spin_insertion.h).
#include "meas/hadron/no_spin_insertion.h"

#include "actions/gauge/gaugebcs/kind_registration.h"
#include "meas/smear/field_kinds.h"

namespace Veltra {

namespace NoSpinInsertionEnv {

VELTRA_KIND_NAME("NONE")

bool registerAll() {
  return registerKind<ThePropSpinInsertionFactory, TheFermSpinInsertionFactory>(
      registered, name, createProp, createFerm);
}

Params::Params(ZAM::XMLReader&, const std::string&) {}

void Params::writeXML(ZAM::XMLWriter& xml, const std::string& path) const {
  ZAM::push(xml, path);
  ZAM::write(xml, "SpinInsertionType", name);
  ZAM::pop(xml);
}

VELTRA_PARAMS_READ_WRITE()

SpinInsertion<ZAM::LatticePropagator>* createProp(ZAM::XMLReader&, const std::string&) {
  return new SpinInsert<ZAM::LatticePropagator>();
}
SpinInsertion<ZAM::LatticeFermion>* createFerm(ZAM::XMLReader&, const std::string&) {
  return new SpinInsert<ZAM::LatticeFermion>();
}

}  // namespace NoSpinInsertionEnv

}  // namespace Veltra
