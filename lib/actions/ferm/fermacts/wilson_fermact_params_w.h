// The Wilson action parameters and the mass rule of every Wilson-type
// parameter reader.
//
// readMassRule(paramtop)  collective, on a reader positioned on the action
//   group: with Mass, its value (and Kappa too prints "Error: found both a
//   Kappa and a Mass tag" and ends the job through ZAM::fatal); otherwise with
//   Kappa, Mass = 1/(2 Kappa) - 4 (kappaToMass), where a Kappa that is 0
//   or not finite prints "Error: Kappa must be a finite number other than
//   0 but is K" and ends the job through ZAM::fatal; with neither, "Error:
//   neither Mass or Kappa found" and code 1. The result says which it was.
//
// WilsonFermActParams   Mass (0), anisoParam (the isotropic default).
//  WilsonFermActParams(xml, path), read(xml, path, p)  the mass rule on the
//      group at path, then AnisoParam when present. Reader failures (a
//      missing group, text that is no number) pass to the caller.
//  write(xml, name, p)   the group name: Mass, and AnisoParam only when
//      anisotropic.
#ifndef VELTRA_WILSON_FERMACT_PARAMS_W_H
#define VELTRA_WILSON_FERMACT_PARAMS_W_H

#include <string>

#include "io/aniso_io.h"
#include "zam.h"

namespace Veltra {

struct MassRule {
  ZAM::Real Mass = ZAM::Real(0.0);
  bool fromKappa = false;
  ZAM::Real Kappa = ZAM::Real(0.0);  // set when fromKappa
};

MassRule readMassRule(ZAM::XMLReader& paramtop);

struct WilsonFermActParams {
  WilsonFermActParams() {}
  WilsonFermActParams(ZAM::XMLReader& xml, const std::string& path);

  ZAM::Real Mass = ZAM::Real(0.0);
  AnisoParam_t anisoParam;
};

void read(ZAM::XMLReader& xml, const std::string& path, WilsonFermActParams& p);
void write(ZAM::XMLWriter& xml, const std::string& name, const WilsonFermActParams& p);

}  // namespace Veltra

#endif
