// SIMPLE_DISPLACEMENT (see simple_quark_displacement.h).
#include "meas/smear/simple_quark_displacement.h"

#include "actions/gauge/gaugebcs/param_checks.h"
#include "meas/smear/displacement.h"
#include "zam_init.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace SimpleQuarkDisplacementEnv {

VELTRA_FIELD_KIND(QuarkDisplacement, TheQuarkDisplacementFactory, QuarkDisplace,
                  "SIMPLE_DISPLACEMENT")

Params::Params(ZAM::XMLReader& xml, const std::string& path) {
  ZAM::XMLReader paramtop(xml, path);
  ZAM::read(paramtop, "disp_length", disp_length);
  ZAM::read(paramtop, "disp_dir", disp_dir);
  checkDirection(name, "disp_dir", disp_dir);
}

void Params::writeXML(ZAM::XMLWriter& xml, const std::string& path) const {
  ZAM::push(xml, path);
  ZAM::write(xml, "disp_length", disp_length);
  ZAM::write(xml, "disp_dir", disp_dir);
  ZAM::pop(xml);
}

template <class T>
void QuarkDisplace<T>::operator()(T& tmp, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                                  PlusMinus isign) const {
  switch (isign) {
    case MINUS:
      displacement(u, tmp, -params.disp_length, params.disp_dir);
      break;
    case PLUS:
      displacement(u, tmp, params.disp_length, params.disp_dir);
      break;
    default:
      ZAM::ZAM_error_exit("illegal isign in QuarkDisplace");
  }
}

template class QuarkDisplace<ZAM::LatticePropagator>;
template class QuarkDisplace<ZAM::LatticeFermion>;
template class QuarkDisplace<ZAM::LatticeColorVector>;

}  // namespace SimpleQuarkDisplacementEnv

}  // namespace Veltra
