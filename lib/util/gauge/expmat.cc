// Exponentials of colour matrices (see expmat.h).
//
// eesu3 works site by site: it computes the invariants, then only the
// branch (closed form or series) that the site selects; the values are
// those of the whole-field formulation, which evaluates both branches and
// discards one. expsu3 and expm12 are whole-field expressions in the order
// that fixes the rounding.
#include "util/gauge/expmat.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "util/gauge/exp_su3_coeffs.h"
#include "util/gauge/time_spent.h"
#include "util/site/site_complex.h"
#include "zam.h"
#include "zam_init.h"

namespace Veltra {

namespace ExpMatEnv {
double time_spent = 0.0;
double getTime() { return time_spent; }
}  // namespace ExpMatEnv

namespace {

using ExpSU3::kOneThird;
using SiteMath::Cplx;
using SiteMath::Mat3;

const double kInvFact11 = 2.505210838544172e-08;
const double kInvFact12 = 2.08767569878681e-09;

// exp(a) of one traceless antihermitian matrix.
void eesu3Site(SiteMath::SiteMatrix& site) {
  const Mat3 a = SiteMath::fromSite(site);
  Mat3 q;  // Q = -i a
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) q.m[i][j] = {a.m[i][j].im, -a.m[i][j].re};
  const Mat3 q2 = SiteMath::mul(q, q);

  const double c0 = kOneThird * SiteMath::realTraceMul(q, q2);
  const double c1 = 0.5 * ((q2.m[0][0].re + q2.m[1][1].re) + q2.m[2][2].re);

  Cplx f[3];
  if (c1 > 1.0e-4) {
    const double c0max = 2.0 * std::pow(c1 / 3.0, 1.5);
    // |c0| cannot exceed c0max but for rounding; the ratio is taken at
    // most 1 so that theta stays a number.
    const double ratio = std::min(std::fabs(c0) / c0max, 1.0);
    const double theta = std::acos(ratio);
    const double u = std::sqrt(c1 / 3.0) * std::cos(theta / 3.0);
    const double w = std::sqrt(c1) * std::sin(theta / 3.0);
    const double u2 = u * u;
    const double w2 = w * w;
    const double cu = std::cos(u), su = std::sin(u), cw = std::cos(w);

    const Cplx e2iu = {2.0 * cu * cu - 1.0, 2.0 * cu * su};
    const Cplx emiu = {cu, -su};
    const double den = 9.0 * u2 - w2;
    const double xi0 = (std::fabs(w) > 0.05) ? std::sin(w) / w : ExpSU3::sinOverWSeries(w2);

    f[0] = ((u2 - w2) * e2iu + emiu * Cplx{8.0 * u2 * cw, (2.0 * u) * (3.0 * u2 + w2) * xi0}) / den;
    f[1] = ((2.0 * u) * e2iu - emiu * Cplx{(2.0 * u) * cw, (w2 - 3.0 * u2) * xi0}) / den;
    f[2] = (e2iu - emiu * Cplx{cw, (3.0 * u) * xi0}) / den;

    // The closed form was computed from |c0|.
    if (c0 < 0.0) ExpSU3::reflectCoeffs(f);
  } else {
    ExpSU3::expSeriesCoeffs(c0, c1, f);
  }

  Mat3 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      Cplx e = f[1] * q.m[i][j];
      if (i == j) e = f[0] + e;
      r.m[i][j] = e + f[2] * q2.m[i][j];
    }
  SiteMath::toSite(r, site);
}

// c[0] u^(n-1) + c[1] u^(n-2) + ... + c[n-1] at every site, by Horner's
// rule: p = u c[0] + c[1], then p = u p + c[k] for each further k (n >= 2).
ZAM::LatticeReal horner(const ZAM::LatticeReal& u, std::initializer_list<double> c) {
  const double* k = c.begin();
  ZAM::LatticeReal p = u * k[0] + k[1];
  for (k += 2; k != c.end(); ++k) p = u * p + *k;
  return p;
}

}  // namespace

void eesu3(ZAM::LatticeColorMatrix& a) {
  const int n = ZAM::Layout::sitesOnNode();
  for (int i = 0; i < n; ++i) eesu3Site(a.elem(i).elem());
}

void expsu3(ZAM::LatticeColorMatrix& a, Reunitarize mode) {
  using ZAM::LatticeReal;
  const ZAM::LatticeColorMatrix A2 = a * a;
  const LatticeReal u = (-0.5) * real(trace(A2));
  const ZAM::LatticeColorMatrix A3 = A2 * a;
  const LatticeReal w = -imag(trace(A3)) / 3.0;
  const LatticeReal w2 = w * w;

  LatticeReal t, re, im;
  ZAM::LatticeComplex f0, f1, f2;

  re = (w2 * (horner(u, {4.0, -396, 23760, -665280}) + w2) + 479001600) * kInvFact12;
  t = horner(u, {-3.0, 110}) * w2;
  im = (w * (horner(u, {-1.0, 110, -7920, 332640, -6652800}) + t)) * kInvFact11;
  f0 = cmplx(re, im);

  t = horner(u, {-6.0, 330, -7920}) * w2;
  re = (t + horner(u, {-1.0, 110, -7920, 332640, -6652800, 39916800})) * kInvFact11;
  t = horner(u, {-4.0, 132}) * w2;
  im = (w * (t + horner(u, {-5.0, 528, -35640, 1330560, -19958400}))) * kInvFact12;
  f1 = cmplx(re, im);

  t = horner(u, {-6.0, 396, -11880}) * w2;
  re = kInvFact12 * (t + horner(u, {-1.0, 132, -11880, 665280, -19958400, 239500800}));
  im = kInvFact11 * (w * (horner(u, {4.0, -330, 15840, -332640}) + w2));
  f2 = cmplx(re, im);

  ZAM::LatticeColorMatrix R = a * f1;
  R = R + A2 * f2;
  R = R + f0;

  if (mode == REUNIT_LABEL) {
    ZAM::LatticeBoolean bad;
    int numbad;
    reunit(R, bad, numbad, REUNIT_LABEL);
    if (numbad > 0) ZAM::ZAM_error_exit("found some matrices violating unitarity");
  }
  a = R;
}

void expm12(ZAM::LatticeColorMatrix& a) {
  const ZAM::LatticeColorMatrix S = a;
  ZAM::LatticeColorMatrix T = a;
  a = S + 1.0;
  for (int k = 2; k <= 12; ++k) {
    const double d = 1.0 / k;
    T = (T * S) * d;
    a = a + T;
  }
}

void expmat(ZAM::LatticeColorMatrix& a, ExpMat_t method) {
  addTimeSpent(ExpMatEnv::time_spent, [&] {
    switch (method) {
      case EXPMAT_EXACT:
        eesu3(a);
        break;
      case EXPMAT_SERIES:
        expsu3(a, REUNIT_LABEL);
        break;
      default:
        ZAM::ZAM_error_exit("unknown option");
    }
  });
}

}  // namespace Veltra
