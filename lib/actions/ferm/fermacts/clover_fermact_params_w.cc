// The clover action parameters (see clover_fermact_params_w.h).
#include "actions/ferm/fermacts/clover_fermact_params_w.h"

#include <ostream>

#include "actions/ferm/fermacts/wilson_fermact_params_w.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace {

typedef CloverFermActParams P;

// The mass rule, with a line for a mass from Kappa.
void readMass(ZAM::XMLReader& xml, P& p, int) {
  const MassRule rule = readMassRule(xml);
  p.Mass = rule.Mass;
  if (rule.fromKappa)
    ZARIR::cout << "Kappa is " << rule.Kappa << "  Mass is " << p.Mass << std::endl;
}

// u0, or 1 with a line saying so.
void readU0(ZAM::XMLReader& xml, P& p, int) {
  if (xml.count("u0") != 0) {
    ZAM::read(xml, "u0", p.u0);
  } else {
    p.u0 = 1.0;
    ZARIR::cout << "u0 is " << p.u0 << std::endl;
  }
}

// The coefficients depend on the anisotropy, which is therefore read first
// and written after them: AnisoParam, then clovCoeffR and clovCoeffT, or
// the one clovCoeff of both.
void readCoefficients(ZAM::XMLReader& xml, P& p, int) {
  p.anisoParam = AnisoParam_t();
  if (xml.count("AnisoParam") != 0) read(xml, "AnisoParam", p.anisoParam);
  if (p.anisoParam.anisoP) {
    ZAM::read(xml, "clovCoeffR", p.clovCoeffR);
    ZAM::read(xml, "clovCoeffT", p.clovCoeffT);
    return;
  }
  ZAM::Real clovCoeff;
  ZAM::read(xml, "clovCoeff", clovCoeff);
  p.clovCoeffR = clovCoeff;
  p.clovCoeffT = clovCoeff;
  ZARIR::cout << "clovCoeff=" << clovCoeff << std::endl;
  ZARIR::cout << "clovCoeffR=" << p.clovCoeffR << std::endl;
  ZARIR::cout << "clovCOeffT=" << p.clovCoeffT << std::endl;
}

void writeCoefficients(ZAM::XMLWriter& xml, const P& p) {
  if (p.anisoParam.anisoP) {
    ZAM::write(xml, "clovCoeffR", p.clovCoeffR);
    ZAM::write(xml, "clovCoeffT", p.clovCoeffT);
    write(xml, "AnisoParam", p.anisoParam);
  } else {
    ZAM::write(xml, "clovCoeff", p.clovCoeffR);
  }
}

}  // namespace

const RecordLayout<CloverFermActParams>& CloverFermActParams::layout() {
  static const RecordLayout<P> l =
      RecordLayout<P>("CloverFermActParams")
          .step(readMass, MassEntry<P>::write)
          .step(readU0, [](ZAM::XMLWriter& xml, const P& p) { ZAM::write(xml, "u0", p.u0); })
          .step(readCoefficients, writeCoefficients);
  return l;
}

}  // namespace Veltra
