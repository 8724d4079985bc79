// The continued-fraction coefficients of a rational approximation R of the
// sign function, as the five-dimensional continued-fraction and HT actions
// put them on their slices.
//
// contFracCoeffs(type, approxMin, approxMax, ratPolyDeg, N5)  makes the
//   approximation of degree ratPolyDeg:
//     ZOLOTAREV: prints "Initing Linop with Zolotarev Coefficients: epsilon
//       = E" with E = approxMin/approxMax; Zolotarev's approximation (form
//       0) on [E, 1], E taken in single precision; scale_fac = 1/approxMax;
//     TANH_UNSCALED: prints "Initing Linop with Higham Rep tanh
//       Coefficients"; the tanh form for E = approxMin in single precision;
//       scale_fac = 1;
//     any other type: "Unknown coefficient type: T", end of the job (code 1).
//   Its continued fraction must have N5 coefficients (2 floor(deg/2) + 1):
//   otherwise "Mismatch between N5 and N5 from Coefficient Code" and "N5 =
//   N rdata->db=D" end the job (code 1). beta takes the N5 coefficients and
//   alpha N5-1 ones; slice s < N5-1 is rescaled by f_s = 1/sqrt(beta_s), so
//   that beta_s becomes 1 (to rounding), alpha_s = f_s f_(s+1) for s <
//   N5-2 and alpha_(N5-2) = f_(N5-2); beta_(N5-1) keeps the routine's value
//   (exactly 0 for an even degree). eps is the E printed, maxerr the
//   approximation's largest error. An approximation that cannot be made
//   (E outside its range) ends the job naming the interval. Collective only
//   through its fatal paths; prints on the primary node.
// contFracN5(ratPolyDeg)  the slices of the continued fraction of a degree:
//   2 floor(deg/2) + 1, the degree itself when it is odd and one more (the
//   last weight 0) when it is even.
// printContFracApproximation(c, type)  the report lines every summary ends
//   with: "Approximation on [-1,eps] U [eps,1] with eps = E", "Maximum error
//   | R(x) - sgn(x) | <= Delta = M", then for ZOLOTAREV "Coefficients from
//   Zolotarev" and "Approximation type 0 with R(0) = 0", for TANH_UNSCALED
//   "Coefficients from Unscaled Higham Tanh representation".
#ifndef VELTRA_CONTFRAC_COEFFS_W_H
#define VELTRA_CONTFRAC_COEFFS_W_H

#include "core/enum_io/enum_coeffs_io.h"
#include "zam.h"

namespace Veltra {

struct ContFracCoeffs {
  ZAM::Real scale_fac = ZAM::Real(1.0);
  ZAM::multi1d<ZAM::Real> alpha;  // N5-1 couplings
  ZAM::multi1d<ZAM::Real> beta;   // N5 weights
  double eps = 0;
  double maxerr = 0;
};

inline int contFracN5(int ratPolyDeg) { return 2 * (ratPolyDeg / 2) + 1; }

ContFracCoeffs contFracCoeffs(CoeffType type, double approxMin, double approxMax, int ratPolyDeg,
                              int N5);

void printContFracApproximation(const ContFracCoeffs& c, CoeffType type);

}  // namespace Veltra

#endif
