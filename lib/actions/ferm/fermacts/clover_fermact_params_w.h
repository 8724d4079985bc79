// The parameters of the clover and SLIC actions and of their operators.
//
// CloverFermActParams  Mass (bare quark mass, 0), clovCoeffR (the clover
//     coefficient of the planes without the anisotropy direction t_dir, and
//     of every plane when isotropic; 0), clovCoeffT (of the planes holding
//     t_dir when anisotropic; 0), u0 (tadpole factor, 1), anisoParam (the
//     AnisoParam_t defaults: isotropic). A plain value: copies copy every
//     field.
//  A declared record (core/param_record.h).
//  CloverFermActParams(xml, path), read(xml, path, p)  reads the group at
//     path (collective): the mass rule (readMassRule; a mass from Kappa
//     prints "Kappa is K  Mass is M"); u0 when present, else u0 = 1 and
//     "u0 is 1" is printed; AnisoParam when present (else the isotropic
//     default); then, when anisotropic, clovCoeffR and clovCoeffT (both
//     required), otherwise clovCoeff (required) into both, printing
//     "clovCoeff=", "clovCoeffR=" and "clovCOeffT=" lines. Text errors of
//     the reader (a missing group or element, a value that is not a number)
//     pass to the caller; the mass rule's errors end the job.
//  write(xml, name, p)  the group name with Mass and u0, then clovCoeffR,
//     clovCoeffT and AnisoParam when anisotropic, else clovCoeff (the value
//     of clovCoeffR). Reading it back gives the same record.
#ifndef VELTRA_CLOVER_FERMACT_PARAMS_W_H
#define VELTRA_CLOVER_FERMACT_PARAMS_W_H

#include <string>

#include "core/param_record.h"
#include "io/aniso_io.h"
#include "zam_types.h"

namespace Veltra {

struct CloverFermActParams {
  CloverFermActParams() {}
  CloverFermActParams(ZAM::XMLReader& xml, const std::string& path) {
    readRecord(xml, path, *this);
  }

  ZAM::Real Mass = ZAM::Real(0.0);
  ZAM::Real clovCoeffR = ZAM::Real(0.0);
  ZAM::Real clovCoeffT = ZAM::Real(0.0);
  ZAM::Real u0 = ZAM::Real(1.0);
  AnisoParam_t anisoParam;

  static const RecordLayout<CloverFermActParams>& layout();
};
VELTRA_RECORD_IO(CloverFermActParams)

}  // namespace Veltra

#endif
