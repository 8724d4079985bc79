// The coefficients of exp(iQ) = f0 + f1 Q + f2 Q^2 and their derivatives
// with respect to the invariants, site by site (see stout_utils.h).
//
// With c0 = tr(Q^3)/3, c1 = tr(Q^2)/2, theta = acos(|c0|/c0max),
// c0max = 2 (c1/3)^(3/2), u = sqrt(c1/3) cos(theta/3) and
// w = sqrt(c1) sin(theta/3), f_j = h_j / (9u^2 - w^2) (the closed form, for
// c0 >= 0; negative c0 follows by symmetry). Where c1 < 0.004 (or is not a
// number) a truncated series in c0 and c1 replaces it; where |c0| is within
// a relative 1e-3 of c0max, theta comes from the series of acos(1 - eps);
// where |w| < 0.05, sin(w)/w and its derivative come from their series.
#include <cmath>

#include "util/gauge/exp_su3_coeffs.h"
#include "util/gauge/stout_utils.h"
#include "util/gauge/time_spent.h"
#include "util/site/site_complex.h"
#include "zam_layout.h"

namespace Veltra {

namespace StoutLinkTimings {
double smearing_secs = 0.0;
double force_secs = 0.0;
double functions_secs = 0.0;
double getSmearingTime() { return smearing_secs; }
double getForceTime() { return force_secs; }
double getFunctionsTime() { return functions_secs; }
}  // namespace StoutLinkTimings

namespace Stouting {

namespace {

using ExpSU3::kOneSixth;
using ExpSU3::kOneThird;
using SiteMath::Cplx;

const double kOneTwelfth = 0.08333333333333333;
const double k3Over160 = 0.01875;
const double k5Over896 = 0.005580357142857143;
const double k35Over18432 = 0.0018988715277777778;
const double k63Over90112 = 0.0006991299715909091;
// Nested coefficients of the small-w series of xi1. Multiplied out they give xi1 = -1/3 + w^2/30 -
// w^4/840 + w^6/45360, where 840 = 30 * 28 and 45360 = 840 * 54.
const double kOne30th = 0.03333333333333333;
const double kOne28th = 0.03571428571428571;
const double kOne54th = 0.018518518518518517;
const double kSqrt2 = 1.4142135623730951;

// Coefficients at one site, the array index being the power of Q. b1 is the derivative by c1 and
// b2 the derivative by c0; both stay unset here unless derivatives were asked for.
struct Coeffs {
  Cplx f[3], b1[3], b2[3];
};

// Since Q is traceless, Q^3 = c0 + c1 Q reduces every higher power in exp(iQ) to 1, Q and Q^2, and
// the b lines differentiate the resulting polynomials. At c0 = c1 = 0 they leave b1[1] = b2[0] =
// -i/6, b1[2] = b2[1] = 1/24 and b2[2] = i/120, the bare Taylor coefficients.
void seriesCoeffs(double c0, double c1, bool compute_b, Coeffs& r) {
  ExpSU3::expSeriesCoeffs(c0, c1, r.f);
  if (!compute_b) return;
  r.b1[0] = {0.0, (c0 / 120.0) * (1.0 - c1 / 21.0)};
  r.b1[1] = {(c0 / (-360.0)) * (1.0 - (3.0 * c1) / 56.0),
             -kOneSixth * (1.0 - (c1 / 10.0) * (1.0 - c1 / 28.0))};
  r.b1[2] = {0.5 * (kOneTwelfth * (1.0 - ((c1 + c1) / 30.0) * (1.0 - (3.0 * c1) / 112.0))),
             0.5 * ((c0 / (-1260.0)) * (1.0 - c1 / 24.0))};
  r.b2[0] = {c0 / (-360.0), -kOneSixth * (1.0 - (c1 / 20.0) * (1.0 - c1 / 42.0))};
  r.b2[1] = {(1.0 / 24.0) * (1.0 - (c1 / 15.0) * (1.0 - (3.0 * c1) / 112.0)), c0 / (-2520.0)};
  r.b2[2] = {(0.5 * c0) / 10080.0, 0.5 * ((1.0 / 60.0) * (1.0 - (c1 / 21.0) * (1.0 - c1 / 48.0)))};
}

// Needs c1 > 0, because c0max and den are divisors that vanish with c1. The caller guarantees it
// by sending c1 below 0.004 to the series.
void closedCoeffs(double c0, double c1, bool compute_b, Coeffs& r) {
  const double c0max = 2.0 * std::pow(c1 / 3.0, 1.5);
  const double c0abs = std::fabs(c0);
  // Relative distance of |c0| from its maximum. For c1 = 3, c0max is 2: |c0| = 1.9 gives eps =
  // 0.05 and the library acos, |c0| = 1.999 gives 0.0005 and the series. A NaN fails both tests
  // below and passes through the series as NaN.
  const double eps = (c0max - c0abs) / c0max;
  const bool neg = (c0 < 0.0);

  double theta;
  if (eps < 0.0) {
    theta = 0.0;  // |c0| above its maximum through rounding
  } else if (eps >= 0.001) {
    theta = std::acos(c0abs / c0max);
  } else {
    // acos(1 - eps) = sqrt(2 eps) (1 + eps/12 + 3 eps^2/160 + 5 eps^3/896
    //                 + 35 eps^4/18432 + 63 eps^5/90112)
    const double s = std::sqrt(eps) * kSqrt2;
    // Horner form of the bracket without its leading 1. That 1 enters last, as the separate + s,
    // so the small correction is added to the dominant term. The series is used because acos has
    // infinite slope at 1 and would magnify rounding in the ratio.
    double p = eps * k63Over90112 + k35Over18432;
    p = p * eps + k5Over896;
    p = p * eps + k3Over160;
    p = p * eps + kOneTwelfth;
    p = p * eps;
    theta = p * s + s;
  }

  // The eigenvalues of Q are 2u, -u + w and -u - w. With c1 = 3 and c0 = 2, theta is 0, u = 1 and
  // w = 0, so they are 2, -1 and -1, and c1 = 3u^2 + w^2 holds.
  const double u = std::sqrt(c1 / 3.0) * std::cos(theta / 3.0);
  const double w = std::sqrt(c1) * std::sin(theta / 3.0);
  const double u2 = u * u;
  const double w2 = w * w;
  // One flag selects the branch for both xi0 and xi1, so the two come from the same side of the
  // threshold.
  const bool wbig = std::fabs(w) >= 0.05;

  double xi0;
  if (wbig) {
    xi0 = std::sin(w) / w;
  } else {
    xi0 = ExpSU3::sinOverWSeries(w2);
  }

  const double cu = std::cos(u), su = std::sin(u), cw = std::cos(w);
  const double c2u = std::cos(u + u), s2u = std::sin(u + u);
  // Equals c1 (4 cos^2(theta/3) - 1). Working from |c0| keeps theta within 0..pi/2, so den stays
  // between 2 c1 and 3 c1; a negative c0 taken directly could push theta to pi, where den
  // vanishes.
  const double den = 9.0 * u2 - w2;

  // Real and imaginary parts of (u^2 - w^2) e^(2iu) + e^(-iu) (8 u^2 cos w + 2iu (3u^2 + w^2)
  // xi0), multiplied out by hand; h1 and h2 are expanded the same way.
  const Cplx h0 = {
      ((u * su) + (u * su)) * ((3.0 * u2 + w2) * xi0) + (cu * ((8.0 * u2) * cw) + (u2 - w2) * c2u),
      ((u * cu) + (u * cu)) * ((3.0 * u2 + w2) * xi0) + ((u2 - w2) * s2u - su * ((8.0 * u2) * cw))};
  const Cplx h1 = {((3.0 * u2 - w2) * xi0) * su + 2.0 * (u * c2u - (u * cu) * cw),
                   ((3.0 * u2 - w2) * xi0) * cu + 2.0 * ((u * su) * cw + u * s2u)};
  const Cplx h2 = {(c2u - cu * cw) - (u * su) * (3.0 * xi0),
                   (su * cw + s2u) - (u * cu) * (3.0 * xi0)};
  r.f[0] = h0 / den;
  r.f[1] = h1 / den;
  r.f[2] = h2 / den;

  if (compute_b) {
    double xi1;
    if (wbig) {
      // xi1 is (1/w) d(xi0)/dw. Its two terms each grow like 1/w^2 while their difference tends to
      // -1/3, so for small w the subtraction would lose its digits.
      xi1 = std::cos(w) / w2 - std::sin(w) / (w2 * w);
    } else {
      double t = 1.0 - w2 * kOne54th;
      t = 1.0 - (w2 * kOne28th) * t;
      xi1 = -(kOneThird - (w2 * kOne30th) * t);
    }
    const Cplx e2iu = {c2u, s2u};
    const Cplx emiu = {cu, -su};
    const Cplx iu = {0.0, u};
    const Cplx I = {0.0, 1.0};

    // r1[j] is dh_j/du and r2[j] is (1/w) dh_j/dw; the factor 1/w keeps r2 finite at w = 0. The r2
    // forms use w^2 xi1 = cos w - xi0 to absorb the terms in w^2.
    Cplx r1[3], r2[3];
    r1[0] = 2.0 * (Cplx{u, u2 - w2} * e2iu) +
            2.0 * (emiu * ((4.0 * u) * (Cplx{2.0, -u} * cw) +
                           I * ((Cplx{9.0 * u2 + w2, 0.0} - iu * (3.0 * u2 + w2)) * xi0)));
    r1[1] = 2.0 * (Cplx{1.0, 2.0 * u} * e2iu) +
            emiu * ((-2.0) * (Cplx{1.0, -u} * cw) + I * (Cplx{6.0 * u, w2 - 3.0 * u2} * xi0));
    r1[2] = Cplx{0.0, 2.0} * e2iu + I * (emiu * (Cplx{cw, 0.0} - 3.0 * (Cplx{1.0, -u} * xi0)));
    r2[0] =
        (-2.0) * e2iu +
        Cplx{0.0, 2.0 * u} * (emiu * ((Cplx{cw, 0.0} + Cplx{1.0, 4.0 * u} * xi0) + 3.0 * u2 * xi1));
    r2[1] =
        Cplx{0.0, -1.0} * (emiu * ((Cplx{cw, 0.0} + Cplx{1.0, 2.0 * u} * xi0) - 3.0 * u2 * xi1));
    r2[2] = emiu * (Cplx{xi0, 0.0} - Cplx{0.0, 3.0 * u} * xi1);

    // The chain rule through c1 = 3u^2 + w^2 and c0 = 2u (u^2 - w^2) gives du/dc1 = u/den and
    // du/dc0 = 1/(2 den). The r.f terms come from differentiating den itself, so r.f must still
    // belong to |c0| here.
    const double D = (den + den) * den;
    for (int j = 0; j < 3; ++j) {
      r.b1[j] =
          ((r1[j] * (2.0 * u) + r2[j] * (3.0 * u2 - w2)) - r.f[j] * (2.0 * (15.0 * u2 + w2))) / D;
      r.b2[j] = ((r1[j] - r2[j] * (3.0 * u)) - r.f[j] * (24.0 * u)) / D;
    }
  }

  // The closed forms were computed from |c0|: restore the sign.
  if (neg) {
    // f_j(-c0) = (-1)^j conj(f_j(c0)), and b1 follows the same rule. This has to come after the
    // derivatives, which read the unreflected r.f.
    ExpSU3::reflectCoeffs(r.f);
    if (compute_b) {
      ExpSU3::reflectCoeffs(r.b1);
      // Differentiating by c0 brings one more factor -1, so the signs for j = 0, 1, 2 are -, +, -
      // instead of +, -, +.
      r.b2[0] = -SiteMath::conj(r.b2[0]);
      r.b2[1] = SiteMath::conj(r.b2[1]);
      r.b2[2] = -SiteMath::conj(r.b2[2]);
    }
  }
}

inline void store(ZAM::LatticeComplex& field, int i, const Cplx& z) {
  field.elem(i).elem().elem() = ZAM::RComplex<double>(z.re, z.im);
}

}  // namespace

void getFsAndBs(const ZAM::LatticeColorMatrix& Q, const ZAM::LatticeColorMatrix& QQ,
                ZAM::multi1d<ZAM::LatticeComplex>& f, ZAM::multi1d<ZAM::LatticeComplex>& b1,
                ZAM::multi1d<ZAM::LatticeComplex>& b2, bool compute_b) {
  addTimeSpent(StoutLinkTimings::functions_secs, [&] {
    f.resize(3);
    if (compute_b) {
      b1.resize(3);
      b2.resize(3);
    }

    const int n = ZAM::Layout::sitesOnNode();
    for (int i = 0; i < n; ++i) {
      const SiteMath::Mat3 q = SiteMath::fromSite(Q.elem(i).elem());
      const SiteMath::Mat3 qq = SiteMath::fromSite(QQ.elem(i).elem());
      const SiteMath::Mat3 p = SiteMath::mul(qq, q);
      const double c0 = ((p.m[0][0].re + p.m[1][1].re) + p.m[2][2].re) * kOneThird;
      const double c1 = ((qq.m[0][0].re + qq.m[1][1].re) + qq.m[2][2].re) * 0.5;

      Coeffs r{};
      // A vanishing Q has c1 = 0, where the closed form would divide zero by zero. The explicit
      // NaN test is needed because a NaN compares false with 0.004.
      if (c1 < 0.004 || std::isnan(c1))
        seriesCoeffs(c0, c1, compute_b, r);
      else
        closedCoeffs(c0, c1, compute_b, r);

      for (int j = 0; j < 3; ++j) store(f[j], i, r.f[j]);
      if (compute_b)
        for (int j = 0; j < 3; ++j) {
          store(b1[j], i, r.b1[j]);
          store(b2[j], i, r.b2[j]);
        }
    }
  });
}

}  // namespace Stouting
}  // namespace Veltra
