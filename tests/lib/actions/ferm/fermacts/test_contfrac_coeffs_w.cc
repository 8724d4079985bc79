// The continued-fraction coefficients of the five-dimensional overlap
// actions: sizes, scale and eps by approximation type, the weights that
// the rescaling makes 1, the zero last weight of an even degree, and the
// rescaled fraction evaluated at sample points against the approximation
// R(x) in its factored form.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "actions/ferm/fermacts/contfrac_coeffs_w.h"
#include "actions/ferm/fermacts/zolotarev.h"
#include "core/param_record.h"

namespace Veltra {
namespace {

using record_detail::asDouble;

typedef std::unique_ptr<zolotarev_data, void (*)(zolotarev_data*)> Zolo;

double factored(const zolotarev_data& z, double x) {
  const double y = x * x;
  double N = 1, D = 1;
  for (int i = 0; i < z.n_num_roots; ++i) N *= y - z.num_roots[i];
  for (int i = 0; i < z.n_den_roots; ++i) D *= y - z.den_roots[i];
  return z.factor * x * N / D;
}

// x (t_L + a_(L-1)/(t_(L-1) + a_(L-2)/(... + a_0/t_0))) with a_j =
// alpha_j^2 and t_j = beta_j times y = x^2 on the slices L-1, L-3, ... and
// times 1 on the others: the Schur complement onto the last slice of the
// tridiagonal matrix with diagonal t and couplings alpha, which the
// symmetric rescaling D T D (D = diag(f), f_L = 1) leaves unchanged.
double rescaled(const ContFracCoeffs& c, double x) {
  const int L = c.beta.size() - 1;
  auto t = [&](int j) { return asDouble(c.beta[j]) * ((L - j) % 2 == 1 ? x * x : 1.0); };
  double v = t(0);
  for (int j = 1; j <= L; ++j) v = t(j) + asDouble(c.alpha[j - 1]) * asDouble(c.alpha[j - 1]) / v;
  return x * v;
}

struct Case {
  CoeffType type;
  double approx_min, approx_max;
  int degree, n5;
};

TEST(ContFracCoeffs, RepresentTheApproximationAfterRescaling) {
  const Case cases[] = {
      {COEFF_TYPE_ZOLOTAREV, 0.1, 2.0, 5, 5},     {COEFF_TYPE_ZOLOTAREV, 0.1, 2.0, 6, 7},
      {COEFF_TYPE_ZOLOTAREV, 0.02, 1.5, 9, 9},    {COEFF_TYPE_TANH_UNSCALED, 0.0, 0.0, 4, 5},
      {COEFF_TYPE_TANH_UNSCALED, 0.0, 0.0, 7, 7}, {COEFF_TYPE_TANH_UNSCALED, 0.2, 0.0, 3, 3},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "type " << int(k.type) << " degree " << k.degree);
    const ContFracCoeffs c = contFracCoeffs(k.type, k.approx_min, k.approx_max, k.degree, k.n5);
    const bool zolo = k.type == COEFF_TYPE_ZOLOTAREV;
    const double eps = zolo ? k.approx_min / k.approx_max : k.approx_min;
    EXPECT_EQ(c.eps, eps);
    EXPECT_EQ(asDouble(c.scale_fac), zolo ? 1.0 / k.approx_max : 1.0);
    ASSERT_EQ(c.beta.size(), k.n5);
    ASSERT_EQ(c.alpha.size(), k.n5 - 1);
    for (int s = 0; s < k.n5 - 1; ++s) EXPECT_NEAR(asDouble(c.beta[s]), 1.0, 1e-14);
    if (k.degree % 2 == 0) {
      EXPECT_EQ(asDouble(c.beta[k.n5 - 1]), 0.0);
    }

    Zolo z(zolo ? zolotarev(float(eps), k.degree, 0) : higham(float(eps), k.degree),
           zolotarev_free);
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(c.maxerr, z->max_error);
    for (double x : {0.03, 0.1, 0.37, 0.8, 1.0, 1.7})
      EXPECT_NEAR(rescaled(c, x), factored(*z, x), 1e-12 * (1 + std::fabs(factored(*z, x))))
          << "x = " << x;
  }
}

// The tanh form is defined down to eps = 0, where R(0) = 0 makes the
// largest error 1.
TEST(ContFracCoeffs, TanhAtZeroEpsHasErrorOne) {
  const ContFracCoeffs c = contFracCoeffs(COEFF_TYPE_TANH_UNSCALED, 0.0, 0.0, 5, 5);
  EXPECT_EQ(c.eps, 0.0);
  EXPECT_EQ(c.maxerr, 1.0);
  EXPECT_NEAR(rescaled(c, 0.5), std::tanh(5 * std::atanh(0.5)), 1e-13);
}

}  // namespace
}  // namespace Veltra
