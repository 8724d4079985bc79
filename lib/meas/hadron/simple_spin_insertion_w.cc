// The gamma spin insertions (see simple_spin_insertion_w.h).
#include "meas/hadron/simple_spin_insertion_w.h"

#include "actions/gauge/gaugebcs/param_checks.h"
#include "meas/smear/field_kinds.h"
#include "zam.h"

namespace Veltra {

namespace SimpleSpinInsertionEnv {

namespace {
bool registered = false;
}

bool registerAll() {
  if (registered) return true;
  bool success = true;
  success &= ThePropSpinInsertionFactory::Instance().registerObject("LEFT_GAMMA_INSERTION",
                                                                     leftSpinProp);
  success &= ThePropSpinInsertionFactory::Instance().registerObject("RIGHT_GAMMA_INSERTION",
                                                                     rightSpinProp);
  success &= TheFermSpinInsertionFactory::Instance().registerObject("GAMMA_INSERTION",
                                                                     leftSpinFerm);
  registered = true;
  return success;
}

Params::Params(ZAM::XMLReader& xml, const std::string& path) {
  ZAM::XMLReader paramtop(xml, path);
  ZAM::read(paramtop, "gamma", gamma);
  if (gamma < 0 || gamma >= ZAM::Ns * ZAM::Ns)
    ZAM::fatal(invalidParamText("SpinInsertion", "value for gamma", "between 0 and 15", gamma));
}

void Params::writeXML(ZAM::XMLWriter& xml, const std::string& path) const {
  ZAM::push(xml, path);
  ZAM::write(xml, "gamma", gamma);
  ZAM::pop(xml);
}

VELTRA_PARAMS_READ_WRITE()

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

template class LeftSpinInsert<ZAM::LatticePropagator>;
template class LeftSpinInsert<ZAM::LatticeFermion>;
template class RightSpinInsert<ZAM::LatticePropagator>;

SpinInsertion<ZAM::LatticePropagator>* leftSpinProp(ZAM::XMLReader& xml, const std::string& path) {
  return new LeftSpinInsert<ZAM::LatticePropagator>(Params(xml, path));
}
SpinInsertion<ZAM::LatticePropagator>* rightSpinProp(ZAM::XMLReader& xml,
                                                     const std::string& path) {
  return new RightSpinInsert<ZAM::LatticePropagator>(Params(xml, path));
}
SpinInsertion<ZAM::LatticeFermion>* leftSpinFerm(ZAM::XMLReader& xml, const std::string& path) {
  return new LeftSpinInsert<ZAM::LatticeFermion>(Params(xml, path));
}

}  // namespace SimpleSpinInsertionEnv

}  // namespace Veltra
