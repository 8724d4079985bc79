// The Wilson action parameters and the mass rule of every Wilson-type
// parameter record.
//
// readMassRule(paramtop)  collective, on a reader positioned on the action
//   group: with Mass, its value (and Kappa too prints "Error: found both a
//   Kappa and a Mass tag" and ends the job through ZAM::fatal); otherwise with
//   Kappa, Mass = 1/(2 Kappa) - 4 (kappaToMass), where a Kappa that is 0
//   or not finite prints "Error: Kappa must be a finite number other than
//   0 but is K" and ends the job through ZAM::fatal; with neither, "Error:
//   neither Mass or Kappa found" and code 1. The result says which it was.
// MassEntry<R>  the mass rule as an entry of a declared record R with a
//   member Mass (core/param_record.h): .step(MassEntry<R>::read,
//   MassEntry<R>::write) reads r.Mass by readMassRule and writes Mass.
// anisotropic<R>(r)  r.anisoParam.anisoP: the writeIf of the records that
//   write their AnisoParam only when anisotropic.
//
// WilsonFermActParams   Mass (0), anisoParam (the isotropic default); a
//   declared record.
//  WilsonFermActParams(xml, path), read(xml, path, p)  the mass rule on the
//      group at path, then AnisoParam when present (else the isotropic
//      default). Reader failures (a missing group, text that is no number)
//      pass to the caller.
//  write(xml, name, p)   the group name: Mass, and AnisoParam only when
//      anisotropic.
#ifndef VELTRA_WILSON_FERMACT_PARAMS_W_H
#define VELTRA_WILSON_FERMACT_PARAMS_W_H

#include <string>

#include "core/param_record.h"
#include "io/aniso_io.h"
#include "zam.h"

namespace Veltra {

struct MassRule {
  ZAM::Real Mass = ZAM::Real(0.0);
  bool fromKappa = false;
  ZAM::Real Kappa = ZAM::Real(0.0);  // set when fromKappa
};

MassRule readMassRule(ZAM::XMLReader& paramtop);

template <class R>
struct MassEntry {
  static void read(ZAM::XMLReader& xml, R& r, int) { r.Mass = readMassRule(xml).Mass; }
  static void write(ZAM::XMLWriter& xml, const R& r) { ZAM::write(xml, "Mass", r.Mass); }
};

template <class R>
bool anisotropic(const R& r) {
  return r.anisoParam.anisoP;
}

struct WilsonFermActParams {
  WilsonFermActParams() {}
  WilsonFermActParams(ZAM::XMLReader& xml, const std::string& path) {
    readRecord(xml, path, *this);
  }

  ZAM::Real Mass = ZAM::Real(0.0);
  AnisoParam_t anisoParam;

  static const RecordLayout<WilsonFermActParams>& layout();
};
VELTRA_RECORD_IO(WilsonFermActParams)

}  // namespace Veltra

#endif
