// The gamma insertion (see gamma_displacement.h).
#include "meas/smear/gamma_displacement.h"

#include "actions/gauge/gaugebcs/kind_registration.h"
#include "actions/gauge/gaugebcs/param_checks.h"
#include "meas/smear/field_kinds.h"
#include "zam.h"

namespace Veltra {

namespace GammaDisplacementEnv {

VELTRA_KIND_NAME("GAMMA_INSERTION")

bool registerAll() {
  return registerKind<ThePropDisplacementFactory, TheFermDisplacementFactory>(
      registered, name, createProp, createFerm);
}

QuarkDisplacement<ZAM::LatticePropagator>* createProp(ZAM::XMLReader& xml,
                                                      const std::string& path) {
  return new QuarkDisplace<ZAM::LatticePropagator>(Params(xml, path));
}
QuarkDisplacement<ZAM::LatticeFermion>* createFerm(ZAM::XMLReader& xml, const std::string& path) {
  return new QuarkDisplace<ZAM::LatticeFermion>(Params(xml, path));
}

Params::Params(ZAM::XMLReader& xml, const std::string& path) {
  ZAM::XMLReader paramtop(xml, path);
  ZAM::read(paramtop, "gamma", gamma);
  if (gamma < 0 || gamma >= ZAM::Ns * ZAM::Ns)
    ZAM::fatal(invalidParamText(name, "value for gamma", "between 0 and 15", gamma));
}

void Params::writeXML(ZAM::XMLWriter& xml, const std::string& path) const {
  ZAM::push(xml, path);
  ZAM::write(xml, "gamma", gamma);
  ZAM::pop(xml);
}

VELTRA_PARAMS_READ_WRITE()

template <class T>
void QuarkDisplace<T>::operator()(T& obj, const ZAM::multi1d<ZAM::LatticeColorMatrix>&,
                                  PlusMinus) const {
  const T tmp = ZAM::Gamma(params.gamma) * obj;
  obj = tmp;
}

template class QuarkDisplace<ZAM::LatticePropagator>;
template class QuarkDisplace<ZAM::LatticeFermion>;

}  // namespace GammaDisplacementEnv

}  // namespace Veltra
