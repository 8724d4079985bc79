// The Wilson action parameters.
//
// WilsonFermActParams   Mass (0), anisoParam (the isotropic default).
//  WilsonFermActParams(xml, path), read(xml, path, p)  the mass rule
//      (readMassOrKappa, fermact_mass_io.h) on the group at path, then
//      AnisoParam when present. Reader failures (a missing group, text
//      that is no number) pass to the caller.
//  write(xml, name, p)   the group name: Mass, and AnisoParam only when
//      anisotropic.
#ifndef VELTRA_WILSON_FERMACT_PARAMS_W_H
#define VELTRA_WILSON_FERMACT_PARAMS_W_H

#include <string>

#include "io/aniso_io.h"
#include "zam.h"

namespace Veltra {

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
