// The parameter records of the ovext actions "OVEXT" and
// "UNPRECONDITIONED_OVEXT", declared records (core/param_record.h) of one
// content: OverMass, b5, c5, Mass (numbers), RatPolyDeg (integer),
// ApproximationType (ZOLOTAREV or TANH_UNSCALED), ApproxMin and ApproxMax
// (read with ZOLOTAREV only, else both 0) and the TuningStrategy group,
// kept as text with its factory key Name (tuningStrategy). All required;
// read and written in that order, ApproxMin and ApproxMax written with
// ZOLOTAREV only, the group as its own XML.
//
// Refused where read, each ending the job (code 1) with the record's
// "RECORD: Invalid value for TAG. Should be ...  but is V" line:
// an OverMass outside the magnitude rule (domainWallMass); b5 or c5 not
// finite; a quark mass outside the magnitude rule or 1 (the propagator
// divides by 1 - Mass: domainWallQuarkMass); RatPolyDeg below 2 (at least
// one pole) or one whose N5 slices do not fit in memory
// (fifthDimensionFits, dwf_fermact_params_array_w.h); the type TANH, for
// which these actions have no coefficients ("Should be ZOLOTAREV or
// TANH_UNSCALED"); with ZOLOTAREV an ApproxMin not above 0 or not below
// ApproxMax, or an ApproxMax that is not finite (an ApproxMax of 0
// included: the approximation is made on [ApproxMin/ApproxMax, 1]).
// Any reader failure (a missing element, text that is no number) ends the
// job with "Caught Exception while reading XML: " and the reader's text; a
// missing ApproximationType or a name that is no CoeffType with the
// enumeration reader's "Caught Exception parsing XML: " and its text, a
// TuningStrategy without Name with readXMLGroup's refusal.
//
// Each record has (xml, path) construction and the free read and write of
// VELTRA_RECORD_IO; reading is collective.
#ifndef VELTRA_OVEXT_FERMACT_PARAMS_ARRAY_W_H
#define VELTRA_OVEXT_FERMACT_PARAMS_ARRAY_W_H

#include <string>

#include "core/enum_io/enum_coeffs_io.h"
#include "core/param_record.h"
#include "core/xml_group_reader.h"
#include "zam.h"

namespace Veltra {

struct OvExtFermActArrayParams {
  ZAM::Real OverMass = ZAM::Real(0.0);
  ZAM::Real b5 = ZAM::Real(0.0);
  ZAM::Real c5 = ZAM::Real(0.0);
  ZAM::Real Mass = ZAM::Real(0.0);
  int RatPolyDeg = 0;
  ZAM::Real ApproxMin = ZAM::Real(0.0);
  ZAM::Real ApproxMax = ZAM::Real(0.0);
  CoeffType approximation_type = COEFF_TYPE_ZOLOTAREV;
  GroupXML_t tuningStrategy;
};

struct EvenOddPrecOvExtFermActArrayParams : OvExtFermActArrayParams {
  EvenOddPrecOvExtFermActArrayParams() {}
  EvenOddPrecOvExtFermActArrayParams(ZAM::XMLReader& xml, const std::string& path) {
    readRecord(xml, path, *this);
  }
  static const RecordLayout<EvenOddPrecOvExtFermActArrayParams>& layout();
};
VELTRA_RECORD_IO(EvenOddPrecOvExtFermActArrayParams)

struct UnprecOvExtFermActArrayParams : OvExtFermActArrayParams {
  UnprecOvExtFermActArrayParams() {}
  UnprecOvExtFermActArrayParams(ZAM::XMLReader& xml, const std::string& path) {
    readRecord(xml, path, *this);
  }
  static const RecordLayout<UnprecOvExtFermActArrayParams>& layout();
};
VELTRA_RECORD_IO(UnprecOvExtFermActArrayParams)

}  // namespace Veltra

#endif
