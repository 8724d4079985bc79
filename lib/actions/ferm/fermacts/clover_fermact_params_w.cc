// The clover action parameters (see clover_fermact_params_w.h).
#include "actions/ferm/fermacts/clover_fermact_params_w.h"

#include <ostream>

#include "actions/ferm/fermacts/wilson_fermact_params_w.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

CloverFermActParams::CloverFermActParams() : Mass(0.0), clovCoeffR(0.0), clovCoeffT(0.0), u0(1.0) {}

CloverFermActParams::CloverFermActParams(ZAM::XMLReader& xml, const std::string& path)
    : CloverFermActParams() {
  ZAM::XMLReader paramtop(xml, path);

  const MassRule rule = readMassRule(paramtop);
  Mass = rule.Mass;
  if (rule.fromKappa) ZARIR::cout << "Kappa is " << rule.Kappa << "  Mass is " << Mass << std::endl;

  if (paramtop.count("u0") != 0) {
    ZAM::read(paramtop, "u0", u0);
  } else {
    u0 = 1.0;
    ZARIR::cout << "u0 is " << u0 << std::endl;
  }

  if (paramtop.count("AnisoParam") != 0) read(paramtop, "AnisoParam", anisoParam);

  if (anisoParam.anisoP) {
    ZAM::read(paramtop, "clovCoeffR", clovCoeffR);
    ZAM::read(paramtop, "clovCoeffT", clovCoeffT);
  } else {
    ZAM::Real clovCoeff;
    ZAM::read(paramtop, "clovCoeff", clovCoeff);
    clovCoeffR = clovCoeff;
    clovCoeffT = clovCoeff;
    ZARIR::cout << "clovCoeff=" << clovCoeff << std::endl;
    ZARIR::cout << "clovCoeffR=" << clovCoeffR << std::endl;
    ZARIR::cout << "clovCOeffT=" << clovCoeffT << std::endl;
  }
}

void read(ZAM::XMLReader& xml, const std::string& path, CloverFermActParams& param) {
  CloverFermActParams tmp(xml, path);
  param = tmp;
}

void write(ZAM::XMLWriter& xml, const std::string& name, const CloverFermActParams& param) {
  ZAM::push(xml, name);
  ZAM::write(xml, "Mass", param.Mass);
  ZAM::write(xml, "u0", param.u0);
  if (param.anisoParam.anisoP) {
    ZAM::write(xml, "clovCoeffR", param.clovCoeffR);
    ZAM::write(xml, "clovCoeffT", param.clovCoeffT);
    write(xml, "AnisoParam", param.anisoParam);
  } else {
    ZAM::write(xml, "clovCoeff", param.clovCoeffR);
  }
  ZAM::pop(xml);
}

}  // namespace Veltra
