// The Wilson action parameters (see wilson_fermact_params_w.h).
#include "actions/ferm/fermacts/wilson_fermact_params_w.h"

#include "actions/ferm/fermacts/fermact_mass_io.h"
#include "io/param_io.h"

namespace Veltra {

WilsonFermActParams::WilsonFermActParams(ZAM::XMLReader& xml, const std::string& path) {
  ZAM::XMLReader paramtop(xml, path);
  ZAM::Real kappa;
  readMassOrKappa(paramtop, Mass, kappa);
  if (paramtop.count("AnisoParam") != 0) read(paramtop, "AnisoParam", anisoParam);
}

void read(ZAM::XMLReader& xml, const std::string& path, WilsonFermActParams& p) {
  p = WilsonFermActParams(xml, path);
}

void write(ZAM::XMLWriter& xml, const std::string& name, const WilsonFermActParams& p) {
  ZAM::push(xml, name);
  ZAM::write(xml, "Mass", p.Mass);
  if (p.anisoParam.anisoP) write(xml, "AnisoParam", p.anisoParam);
  ZAM::pop(xml);
}

}  // namespace Veltra
