// The gamma spin insertions (see simple_spin_insertion_w.h).
#include "meas/hadron/simple_spin_insertion_w.h"

#include "zam.h"

namespace Veltra {

namespace SimpleSpinInsertionEnv {

namespace {
// Multiplies the spin index of a propagator or a fermion by a constant gamma matrix. registerAll()
// enters three creation functions in the propagator and fermion factories; each reads a Params,
// whose gamma is range-checked during the read, and returns a new insertion that applies the
// matrix from its side on every call.
bool registered = false;
}

bool registerAll() {
  if (registered) return true;
  bool success = true;
  // The operator &= evaluates its right side even after a false answer, so one key already taken
  // does not keep the later ones out.
  success &= ThePropSpinInsertionFactory::Instance().registerObject("LEFT_GAMMA_INSERTION",
                                                                     leftSpinProp);
  success &= ThePropSpinInsertionFactory::Instance().registerObject("RIGHT_GAMMA_INSERTION",
                                                                     rightSpinProp);
  success &= TheFermSpinInsertionFactory::Instance().registerObject("GAMMA_INSERTION",
                                                                     leftSpinFerm);
  registered = true;
  return success;
}

const RecordLayout<Params>& Params::layout() {
  static const RecordLayout<Params> l = RecordLayout<Params>("SpinInsertion")
                                            .member("gamma", &Params::gamma)
                                            .check(checks::inRange(0, ZAM::Ns * ZAM::Ns - 1));
  return l;
}

template <class T>
T LeftSpinInsert<T>::operator()(const T& obj) const {
  T r = ZAM::Gamma(params.gamma) * obj;
  return r;
}

template <class T>
T RightSpinInsert<T>::operator()(const T& obj) const {
  T r = obj * ZAM::Gamma(params.gamma);
  return r;
}

// The operator() bodies are defined in this source file, so other files can link only to the
// instances listed here. A fermion has a single spin index, multiplied from the left, hence no
// right insertion for it.
template class LeftSpinInsert<ZAM::LatticePropagator>;
template class LeftSpinInsert<ZAM::LatticeFermion>;
template class RightSpinInsert<ZAM::LatticePropagator>;

SpinInsertion<ZAM::LatticePropagator>* leftSpinProp(ZAM::XMLReader& xml, const std::string& path) {
  return new LeftSpinInsert<ZAM::LatticePropagator>(readRecord<Params>(xml, path));
}
SpinInsertion<ZAM::LatticePropagator>* rightSpinProp(ZAM::XMLReader& xml,
                                                     const std::string& path) {
  return new RightSpinInsert<ZAM::LatticePropagator>(readRecord<Params>(xml, path));
}
SpinInsertion<ZAM::LatticeFermion>* leftSpinFerm(ZAM::XMLReader& xml, const std::string& path) {
  return new LeftSpinInsert<ZAM::LatticeFermion>(readRecord<Params>(xml, path));
}

}  // namespace SimpleSpinInsertionEnv

}  // namespace Veltra
