// The continued-fraction coefficients (see contfrac_coeffs_w.h).
#include "actions/ferm/fermacts/contfrac_coeffs_w.h"

#include <cmath>
#include <memory>

#include "actions/ferm/fermacts/zolotarev.h"

namespace Veltra {

namespace {

using Approximation = std::unique_ptr<zolotarev_data, void (*)(zolotarev_data*)>;

// Ties the C-style result to zolotarev_free, so it is released on every return. A null pointer is
// a valid value here, since unique_ptr skips its deleter then; contFracCoeffs starts from one and
// tests for it after the switch.
Approximation hold(zolotarev_data* z) { return Approximation(z, zolotarev_free); }

}  // namespace

ContFracCoeffs contFracCoeffs(CoeffType type, double approxMin, double approxMax, int ratPolyDeg,
                              int N5) {
  ContFracCoeffs c;
  Approximation rdata = hold(nullptr);
  switch (type) {
    case COEFF_TYPE_ZOLOTAREV:
      // Only the ratio of the bounds enters the approximation; scale_fac carries the overall size.
      // For bounds 0.5 and 2, eps is 0.25 and scale_fac 0.5.
      c.eps = approxMin / approxMax;
      ZARIR::cout << "Initing Linop with Zolotarev Coefficients: epsilon = " << c.eps << std::endl;
      rdata = hold(zolotarev(static_cast<float>(c.eps), ratPolyDeg, 0));
      c.scale_fac = ZAM::Real(1.0 / approxMax);
      break;
    case COEFF_TYPE_TANH_UNSCALED:
      c.eps = approxMin;
      ZARIR::cout << "Initing Linop with Higham Rep tanh Coefficients" << std::endl;
      rdata = hold(higham(static_cast<float>(c.eps), ratPolyDeg));
      c.scale_fac = ZAM::Real(1.0);
      break;
    default:
      ZAM::fatal("Unknown coefficient type: ", int(type));
  }
  if (!rdata)
    ZAM::fatal("No rational approximation of degree ", ratPolyDeg, " on [", c.eps, ", 1]");
  c.maxerr = rdata->max_error;
  // This must precede the loops below, which index contfrac up to N5 - 1.
  if (rdata->n_contfrac != N5)
    ZAM::fatal("Mismatch between N5 and N5 from Coefficient Code\nN5 = ", N5,
               " rdata->db=", rdata->n_contfrac);

  c.beta.resize(N5);
  for (int s = 0; s < N5; ++s) c.beta[s] = ZAM::Real(rdata->contfrac[s]);
  c.alpha.resize(N5 - 1);
  c.alpha = ZAM::Real(1.0);
  // Rescale every slice but the last so that its weight becomes 1; the
  // couplings take the factors of the two slices they join.
  ZAM::multi1d<ZAM::Real> f(N5 - 1);
  // The last weight is left out because it is 0 for an even degree, where the inverse root would
  // be infinite.
  for (int s = 0; s < N5 - 1; ++s) f[s] = ZAM::Real(1.0 / std::sqrt(rdata->contfrac[s]));
  for (int s = 0; s < N5 - 1; ++s) c.beta[s] = (c.beta[s] * f[s]) * f[s];
  // With N5 = 3 and weights 4, 16, w, f is 0.5, 0.25; beta becomes 1, 1, w and alpha becomes
  // 0.125, 0.25.
  for (int s = 0; s < N5 - 2; ++s) c.alpha[s] = c.alpha[s] * (f[s] * f[s + 1]);
  // The last coupling joins a rescaled slice to the untouched one, so it takes a single factor.
  // With N5 = 1 there are no couplings, and the index would be -1.
  if (N5 >= 2) c.alpha[N5 - 2] = c.alpha[N5 - 2] * f[N5 - 2];
  return c;
}

void printContFracApproximation(const ContFracCoeffs& c, CoeffType type) {
  ZARIR::cout << "Approximation on [-1,eps] U [eps,1] with eps = " << c.eps << std::endl;
  ZARIR::cout << "Maximum error | R(x) - sgn(x) | <= Delta = " << c.maxerr << std::endl;
  if (type == COEFF_TYPE_ZOLOTAREV) {
    ZARIR::cout << "Coefficients from Zolotarev" << std::endl;
    ZARIR::cout << "Approximation type " << 0 << " with R(0) = 0" << std::endl;
  } else {
    ZARIR::cout << "Coefficients from Unscaled Higham Tanh representation" << std::endl;
  }
}

}  // namespace Veltra
