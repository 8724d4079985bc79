// GAUGE_INV_GAUSSIAN quark smearing (see gaus_quark_smearing.h).
#include "meas/smear/gaus_quark_smearing.h"

#include "actions/gauge/gaugebcs/param_checks.h"
#include "meas/smear/gaus_smear.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace GausQuarkSmearingEnv {

VELTRA_FIELD_KIND(QuarkSmearing, TheQuarkSmearingFactory, QuarkSmear, "GAUGE_INV_GAUSSIAN")

Params::Params(ZAM::XMLReader& xml, const std::string& path) {
  ZAM::XMLReader paramtop(xml, path);
  ZAM::read(paramtop, "wvf_param", wvf_param);
  ZAM::read(paramtop, "wvfIntPar", wvfIntPar);
  ZAM::read(paramtop, "no_smear_dir", no_smear_dir);
  if (no_smear_dir < 0)
    ZAM::fatal(invalidParamText(name, "value for no_smear_dir", "at least 0", no_smear_dir));
}

void Params::writeXML(ZAM::XMLWriter& xml, const std::string& path) const {
  ZAM::push(xml, path);
  ZAM::write(xml, "wvf_kind", name);
  ZAM::write(xml, "wvf_param", wvf_param);
  ZAM::write(xml, "wvfIntPar", wvfIntPar);
  ZAM::write(xml, "no_smear_dir", no_smear_dir);
  ZAM::pop(xml);
}

template <class T>
void QuarkSmear<T>::operator()(T& quark, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u) const {
  gausSmear(u, quark, params.wvf_param, params.wvfIntPar, params.no_smear_dir);
}

template class QuarkSmear<ZAM::LatticePropagator>;
template class QuarkSmear<ZAM::LatticeFermion>;
template class QuarkSmear<ZAM::LatticeColorVector>;

}  // namespace GausQuarkSmearingEnv

}  // namespace Veltra
