// The parameter records of the NEF-type actions, declared records
// (core/param_record.h): "NEF" and "UNPRECONDITIONED_NEF" (constant b5,
// c5), "KNO" (per-slice coefficients from coefs and a5) and "ZOLO_NEF" and
// "UNPRECONDITIONED_ZOLO_NEF" (per-slice coefficients from a rational
// approximation of the sign function of degree N5). Every quark mass is
// checked by domainWallQuarkMass() (the magnitude rule, not 1), every
// OverMass by domainWallMass() (the magnitude rule), every N5 by
// fifthDimensionFits() (dwf_fermact_params_array_w.h); the refusals end the
// job (code 1) with the record's "RECORD: Invalid value for TAG. Should be
// ...  but is V" line (sizes: "Invalid size for TAG").
//
// NEFFermActArrayParams  OverMass, b5, c5, Mass, N5, read in the order
//   OverMass, Mass, N5, b5, c5, all required, and written in that order.
//   Refused: b5 or c5 not finite; N5 below 2 (the boundary slices name
//   slices 1 and N5-2). Reader failures (a missing element,
//   text that is no number) pass to the caller as the reader's text.
//   EvenOddPrecNEFFermActArrayParams, UnprecNEFFermActArrayParams: this
//   record under its two names.
//
// EvenOddPrecKNOFermActArrayParams  OverMass, Mass, a5 (required numbers)
//   and coefs (required, one element of blank-separated numbers), read in
//   that order; N5 is the number of values in coefs (no element of its
//   own, not written). Refused: a5 not finite, a coefs entry
//   not finite ("coefs[k]"), a coefs of fewer than 2 values (an empty one
//   included: N5 below 2).
//
// ZoloNEFFermActArrayParams  OverMass, Mass, b5, c5, N5 (required, read in
//   that order), then approximation_type from ApproximationType when
//   exactly one such element stands there (else TANH_UNSCALED); with
//   ZOLOTAREV ApproxMin and ApproxMax are read (required), with
//   TANH_UNSCALED both are 0. Written in the same order, ApproxMin and
//   ApproxMax only with ZOLOTAREV.
//   Refused: b5 or c5 not finite; N5 below 2; the type TANH,
//   for which these actions have no coefficients ("Should be ZOLOTAREV
//   or TANH_UNSCALED"); with ZOLOTAREV an ApproxMin not above 0 or an
//   ApproxMax not above ApproxMin (the approximation is made on
//   [ApproxMin/ApproxMax, 1]: "Invalid value for ApproxMin. Should be
//   above 0 and below ApproxMax ...").
//   EvenOddPrecZoloNEFFermActArrayParams, UnprecZoloNEFFermActArrayParams:
//   this record under its two names.
//
// In the KNO and Zolotarev records any reader failure, the lookup of the
// group included (a missing element, text that is no number, a type name
// that is no CoeffType), ends the job (ZAM::fatal, code 1) with "Caught
// Exception : " and the reader's text: nothing is built from values that
// were never read.
//
// Each record has (xml, path) construction and the free read and write of
// VELTRA_RECORD_IO; reading is collective.
#ifndef VELTRA_NEF_FERMACT_PARAMS_ARRAY_W_H
#define VELTRA_NEF_FERMACT_PARAMS_ARRAY_W_H

#include <string>

#include "core/enum_io/enum_coeffs_io.h"
#include "core/param_record.h"
#include "zam.h"

namespace Veltra {

struct NEFFermActArrayParams {
  ZAM::Real OverMass = ZAM::Real(0.0);
  ZAM::Real b5 = ZAM::Real(0.0);
  ZAM::Real c5 = ZAM::Real(0.0);
  ZAM::Real Mass = ZAM::Real(0.0);
  int N5 = 0;
};

struct EvenOddPrecNEFFermActArrayParams : NEFFermActArrayParams {
  EvenOddPrecNEFFermActArrayParams() {}
  EvenOddPrecNEFFermActArrayParams(ZAM::XMLReader& xml, const std::string& path) {
    readRecord(xml, path, *this);
  }
  static const RecordLayout<EvenOddPrecNEFFermActArrayParams>& layout();
};
VELTRA_RECORD_IO(EvenOddPrecNEFFermActArrayParams)

struct UnprecNEFFermActArrayParams : NEFFermActArrayParams {
  UnprecNEFFermActArrayParams() {}
  UnprecNEFFermActArrayParams(ZAM::XMLReader& xml, const std::string& path) {
    readRecord(xml, path, *this);
  }
  static const RecordLayout<UnprecNEFFermActArrayParams>& layout();
};
VELTRA_RECORD_IO(UnprecNEFFermActArrayParams)

struct EvenOddPrecKNOFermActArrayParams {
  ZAM::Real OverMass = ZAM::Real(0.0);
  ZAM::Real Mass = ZAM::Real(0.0);
  ZAM::Real a5 = ZAM::Real(0.0);
  ZAM::multi1d<ZAM::Real> coefs;
  int N5 = 0;

  EvenOddPrecKNOFermActArrayParams() {}
  EvenOddPrecKNOFermActArrayParams(ZAM::XMLReader& xml, const std::string& path) {
    readRecord(xml, path, *this);
  }
  static const RecordLayout<EvenOddPrecKNOFermActArrayParams>& layout();
};
VELTRA_RECORD_IO(EvenOddPrecKNOFermActArrayParams)

struct ZoloNEFFermActArrayParams {
  ZAM::Real OverMass = ZAM::Real(0.0);
  ZAM::Real Mass = ZAM::Real(0.0);
  ZAM::Real b5 = ZAM::Real(0.0);
  ZAM::Real c5 = ZAM::Real(0.0);
  int N5 = 0;
  CoeffType approximation_type = COEFF_TYPE_TANH_UNSCALED;
  ZAM::Real ApproxMin = ZAM::Real(0.0);
  ZAM::Real ApproxMax = ZAM::Real(0.0);
};

struct EvenOddPrecZoloNEFFermActArrayParams : ZoloNEFFermActArrayParams {
  EvenOddPrecZoloNEFFermActArrayParams() {}
  EvenOddPrecZoloNEFFermActArrayParams(ZAM::XMLReader& xml, const std::string& path) {
    readRecord(xml, path, *this);
  }
  static const RecordLayout<EvenOddPrecZoloNEFFermActArrayParams>& layout();
};
VELTRA_RECORD_IO(EvenOddPrecZoloNEFFermActArrayParams)

struct UnprecZoloNEFFermActArrayParams : ZoloNEFFermActArrayParams {
  UnprecZoloNEFFermActArrayParams() {}
  UnprecZoloNEFFermActArrayParams(ZAM::XMLReader& xml, const std::string& path) {
    readRecord(xml, path, *this);
  }
  static const RecordLayout<UnprecZoloNEFFermActArrayParams>& layout();
};
VELTRA_RECORD_IO(UnprecZoloNEFFermActArrayParams)

}  // namespace Veltra

#endif
