// The spin insertion "NONE" (see no_spin_insertion.h).
#include "meas/hadron/no_spin_insertion.h"

#include "actions/gauge/gaugebcs/kind_registration.h"

namespace Veltra {

namespace NoSpinInsertionEnv {

// Registers, under the kind name given here, a spin insertion that returns its argument unchanged.
// One creation function serves propagators and another fermions, and registerAll hands both to
// their factories.
VELTRA_KIND_NAME("NONE")

bool registerAll() {
  return registerKind<ThePropSpinInsertionFactory, TheFermSpinInsertionFactory>(
      registered, name, createProp, createFerm);
}

const RecordLayout<Params>& Params::layout() {
  static const RecordLayout<Params> l =
      RecordLayout<Params>("NoSpinInsertion").constant("SpinInsertionType", name);
  return l;
}

// The reader and path are ignored, since the insertion has no parameters to read.
SpinInsertion<ZAM::LatticePropagator>* createProp(ZAM::XMLReader&, const std::string&) {
  return new SpinInsert<ZAM::LatticePropagator>();
}
SpinInsertion<ZAM::LatticeFermion>* createFerm(ZAM::XMLReader&, const std::string&) {
  return new SpinInsert<ZAM::LatticeFermion>();
}

}  // namespace NoSpinInsertionEnv

}  // namespace Veltra
