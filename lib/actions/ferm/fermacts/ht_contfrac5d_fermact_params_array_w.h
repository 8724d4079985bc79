// The parameter records of the HT continued-fraction actions, declared
// records (core/param_record.h): EvenOddPrecHtContFrac5DFermActParams
// ("HT_CONTINUED_FRACTION_5D") and UnprecHTContFrac5DFermActParams
// ("UNPRECONDITIONED_HT_CONTINUED_FRACTION_5D"), the same members:
//
//   Mass (quark mass), OverMass (D_W is taken at mass -OverMass),
//   RatPolyDeg (degree of the rational approximation of the sign
//   function), approximation_type from ApproximationType with ApproxMin and
//   ApproxMax (sign_approx_record.h: exactly one ApproximationType, else
//   TANH_UNSCALED; the bounds only with ZOLOTAREV, else 0), b5 and c5: when
//   neither stands there "b5 and c5 not specified. Using Shamir values: b5=1
//   c5=0" is printed and b5 = 1, c5 = 0, otherwise both are required.
//
// Read and written in the order Mass, OverMass (the unpreconditioned
// record: OverMass, Mass), RatPolyDeg, the approximation, b5, c5. Refused,
// each with its "RECORD: Invalid value for TAG. Should be ...  but is V"
// line and code 1: a Mass outside the magnitude rule or 1 (the
// four-dimensional solution is divided by 1 - Mass: domainWallQuarkMass);
// an OverMass outside the magnitude rule (domainWallMass); b5 or c5 not
// finite; a RatPolyDeg below 2 (the fifth dimension needs two slices for
// its couplings) or one whose N5 slices do not fit in memory
// (fifthDimensionFits, dwf_fermact_params_array_w.h); the type TANH or
// any but ZOLOTAREV and TANH_UNSCALED; with ZOLOTAREV an ApproxMin not
// above 0 or an ApproxMax not above it. Any reader failure, the lookup of
// the group included, ends the job (code 1) with "Caught Exception reading
// HT ContFrac Fermact params: " ("Caught Exception reading Unprec HT
// ContFrac Fermact params: ") and the reader's text.
//
// Each record has (xml, path) construction and the free read and write of
// VELTRA_RECORD_IO; reading is collective.
#ifndef VELTRA_HT_CONTFRAC5D_FERMACT_PARAMS_ARRAY_W_H
#define VELTRA_HT_CONTFRAC5D_FERMACT_PARAMS_ARRAY_W_H

#include <string>

#include "core/enum_io/enum_coeffs_io.h"
#include "core/param_record.h"
#include "zam.h"

namespace Veltra {

struct HtContFrac5DFermActParams {
  ZAM::Real Mass = ZAM::Real(0.0);
  ZAM::Real OverMass = ZAM::Real(0.0);
  int RatPolyDeg = 0;
  CoeffType approximation_type = COEFF_TYPE_TANH_UNSCALED;
  ZAM::Real ApproxMin = ZAM::Real(0.0);
  ZAM::Real ApproxMax = ZAM::Real(0.0);
  ZAM::Real b5 = ZAM::Real(1.0);
  ZAM::Real c5 = ZAM::Real(0.0);
};

struct EvenOddPrecHtContFrac5DFermActParams : HtContFrac5DFermActParams {
  EvenOddPrecHtContFrac5DFermActParams() {}
  EvenOddPrecHtContFrac5DFermActParams(ZAM::XMLReader& xml, const std::string& path) {
    readRecord(xml, path, *this);
  }
  static const RecordLayout<EvenOddPrecHtContFrac5DFermActParams>& layout();
};
VELTRA_RECORD_IO(EvenOddPrecHtContFrac5DFermActParams)

struct UnprecHTContFrac5DFermActParams : HtContFrac5DFermActParams {
  UnprecHTContFrac5DFermActParams() {}
  UnprecHTContFrac5DFermActParams(ZAM::XMLReader& xml, const std::string& path) {
    readRecord(xml, path, *this);
  }
  static const RecordLayout<UnprecHTContFrac5DFermActParams>& layout();
};
VELTRA_RECORD_IO(UnprecHTContFrac5DFermActParams)


}  // namespace Veltra

#endif
