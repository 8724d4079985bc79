// The parameters of the clover and SLIC actions and of their operators.
//
// CloverFermActParams  Mass (bare quark mass, 0), clovCoeffR (the clover
//     coefficient of the planes without the anisotropy direction t_dir, and
//     of every plane when isotropic; 0), clovCoeffT (of the planes holding
//     t_dir when anisotropic; 0), u0 (tadpole factor, 1), anisoParam (the
//     AnisoParam_t defaults: isotropic). A plain value: copies copy every
//     field.
//  CloverFermActParams(xml, path)  reads the group at path (collective):
//     the mass rule (readMassRule; a mass from Kappa prints "Kappa is K
//     Mass is M"); u0 when present, else u0 = 1 and "u0 is 1" is printed;
//     AnisoParam when present; then, when anisotropic, clovCoeffR and
//     clovCoeffT (both required), otherwise clovCoeff (required) into both,
//     printing "clovCoeff=", "clovCoeffR=" and "clovCOeffT=" lines. Text
//     errors of the reader (a missing group or element, a value that is not
//     a number) pass to the caller; the mass rule's errors end the job.
//  read(xml, path, p)   p = CloverFermActParams(xml, path).
//  write(xml, name, p)  the group name with Mass and u0, then clovCoeffR,
//     clovCoeffT and AnisoParam when anisotropic, else clovCoeff (the value
//     of clovCoeffR). Reading it back gives the same record.
#ifndef VELTRA_CLOVER_FERMACT_PARAMS_W_H
#define VELTRA_CLOVER_FERMACT_PARAMS_W_H

#include <string>

#include "io/aniso_io.h"
#include "zam_types.h"
#include "zam_xml_reader.h"
#include "zam_xml_writer.h"

namespace Veltra {

struct CloverFermActParams {
  CloverFermActParams();
  CloverFermActParams(ZAM::XMLReader& xml, const std::string& path);

  ZAM::Real Mass;
  ZAM::Real clovCoeffR;
  ZAM::Real clovCoeffT;
  ZAM::Real u0;
  AnisoParam_t anisoParam;
};

void read(ZAM::XMLReader& xml, const std::string& path, CloverFermActParams& param);
void write(ZAM::XMLWriter& xml, const std::string& name, const CloverFermActParams& param);

}  // namespace Veltra

#endif
