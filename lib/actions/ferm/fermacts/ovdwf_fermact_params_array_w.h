// The parameter records of the overlap-domain-wall actions "OVDWF" and
// "UNPRECONDITIONED_OVDWF", declared records (core/param_record.h).
//
// OvDWFermActArrayParams  OverMass (the domain-wall height, the operators'
//   WilsonMass), Mass (the quark mass m_q), a5 (1; kept, the operators use
//   1) and N5 (the number of fifth-dimension slices), read from the action
//   group in the order OverMass, Mass, N5 (required) and a5 (when
//   present), and written in that order. No anisotropy, no
//   version.
//   Refused where read, each ending the job (code 1) with the record's
//   "RECORD: Invalid value for TAG. Should be ...  but is V" line: an
//   OverMass outside the magnitude rule (domainWallMass) or 5 (the
//   diagonal 5 - OverMass of D+ then vanishes and the even-odd operator
//   divides by it); a quark mass that domainWallQuarkMass() refuses (beyond
//   the magnitude rule, or 1); an N5 below 2 (the boundary slices name
//   slices 1 and N5-2) or beyond what memory holds (fifthDimensionFits); an
//   a5 that is not finite.
//   Reader failures (a missing element, text that is no number) pass to
//   the caller as the reader's text.
// EvenOddPrecOvDWFermActArrayParams, UnprecOvDWFermActArrayParams  these
//   members and this form under their own names, with (xml, path)
//   construction and the free read and write of VELTRA_RECORD_IO; reading
//   is collective.
#ifndef VELTRA_OVDWF_FERMACT_PARAMS_ARRAY_W_H
#define VELTRA_OVDWF_FERMACT_PARAMS_ARRAY_W_H

#include <string>

#include "core/param_record.h"
#include "zam.h"

namespace Veltra {

struct OvDWFermActArrayParams {
  ZAM::Real OverMass = ZAM::Real(0.0);
  ZAM::Real Mass = ZAM::Real(0.0);
  ZAM::Real a5 = ZAM::Real(1.0);
  int N5 = 0;
};

struct EvenOddPrecOvDWFermActArrayParams : OvDWFermActArrayParams {
  EvenOddPrecOvDWFermActArrayParams() {}
  EvenOddPrecOvDWFermActArrayParams(ZAM::XMLReader& xml, const std::string& path) {
    readRecord(xml, path, *this);
  }
  static const RecordLayout<EvenOddPrecOvDWFermActArrayParams>& layout();
};
VELTRA_RECORD_IO(EvenOddPrecOvDWFermActArrayParams)

struct UnprecOvDWFermActArrayParams : OvDWFermActArrayParams {
  UnprecOvDWFermActArrayParams() {}
  UnprecOvDWFermActArrayParams(ZAM::XMLReader& xml, const std::string& path) {
    readRecord(xml, path, *this);
  }
  static const RecordLayout<UnprecOvDWFermActArrayParams>& layout();
};
VELTRA_RECORD_IO(UnprecOvDWFermActArrayParams)

}  // namespace Veltra

#endif
