// What the two site-by-site forms of exp(iQ) = f0 + f1 Q + f2 Q^2 share
// (eesu3 in expmat.cc and the stout coefficients in stout_coeffs.cc), with
// c0 = tr(Q^3)/3 and c1 = tr(Q^2)/2. Each is evaluated in the one order
// that fixes its rounding, so both callers give the values they always did.
//
//  expSeriesCoeffs(c0, c1, f)  f[0], f[1], f[2] from the series truncated
//      in c0 and c1, the form for small c1.
//  sinOverWSeries(w2)  sin(w)/w from its series in w2 = w^2, the form for
//      small |w|.
//  reflectCoeffs(f)  the coefficients of -c0 from those of c0: f[0] and
//      f[2] conjugated, f[1] conjugated and negated.
//  kOneThird, kOneSixth, kOne42nd  the constants they use, as rounded here.
#ifndef VELTRA_EXP_SU3_COEFFS_H
#define VELTRA_EXP_SU3_COEFFS_H

#include "util/site/site_complex.h"

namespace Veltra {
namespace ExpSU3 {

const double kOneThird = 0.3333333333333333;
const double kOneSixth = 0.16666666666666666;
const double kOne42nd = 0.023809523809523808;

inline void expSeriesCoeffs(double c0, double c1, SiteMath::Cplx f[3]) {
  const double c02 = c0 * c0;
  f[0] = {1.0 - c02 / 720.0, (c0 / (-6.0)) * (1.0 - (c1 / 20.0) * (1.0 - c1 / 42.0))};
  f[1] = {(c0 / 24.0) * (1.0 - (c1 / 15.0) * (1.0 - (3.0 * c1) / 112.0)),
          (1.0 - (c1 / 6.0) * (1.0 - (c1 / 20.0) * (1.0 - c1 / 42.0))) - c02 / 5040.0};
  f[2] = {0.5 * (((c1 / 12.0) * (1.0 - (c1 / 30.0) * (1.0 - c1 / 56.0)) - 1.0) + c02 / 20160.0),
          0.5 * ((c0 / 60.0) * (1.0 - (c1 / 21.0) * (1.0 - c1 / 48.0)))};
}

inline double sinOverWSeries(double w2) {
  double t = 1.0 - w2 * kOne42nd;
  t = 1.0 - (w2 * 0.05) * t;
  return 1.0 - (w2 * kOneSixth) * t;
}

inline void reflectCoeffs(SiteMath::Cplx f[3]) {
  f[0] = SiteMath::conj(f[0]);
  f[1] = -SiteMath::conj(f[1]);
  f[2] = SiteMath::conj(f[2]);
}

}  // namespace ExpSU3
}  // namespace Veltra

#endif
