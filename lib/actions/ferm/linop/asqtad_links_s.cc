// The fat and Naik links of the asqtad operator (see asqtad_links_s.h).
#include "actions/ferm/linop/asqtad_links_s.h"

namespace Veltra {

namespace {

using ZAM::BACKWARD;
using ZAM::FORWARD;
using ZAM::LatticeColorMatrix;
typedef ZAM::multi1d<LatticeColorMatrix> Links;

// U_nu(x) X(x + nu) U_nu^dag(x + mu): the staple of X on the forward side
// of direction nu.
LatticeColorMatrix forwardStaple(const Links& u, const LatticeColorMatrix& X, int mu, int nu) {
  LatticeColorMatrix t = u[nu] * ZAM::shift(X, FORWARD, nu);
  LatticeColorMatrix s = t * adj(ZAM::shift(u[nu], FORWARD, mu));
  return s;
}

// U_nu^dag(x - nu) X(x - nu) U_nu(x - nu + mu): the staple on the backward
// side, formed at x - nu and shifted once.
LatticeColorMatrix backwardStaple(const Links& u, const LatticeColorMatrix& X, int mu, int nu) {
  LatticeColorMatrix w = X * ZAM::shift(u[nu], FORWARD, mu);
  LatticeColorMatrix t = adj(u[nu]) * w;
  LatticeColorMatrix s = ZAM::shift(t, BACKWARD, nu);
  return s;
}

LatticeColorMatrix bothStaples(const Links& u, const LatticeColorMatrix& X, int mu, int nu) {
  LatticeColorMatrix s = forwardStaple(u, X, mu, nu);
  s += backwardStaple(u, X, mu, nu);
  return s;
}

}  // namespace

void Fat7_Links(const Links& u, Links& fat, const ZAM::Real& u0) {
  const ZAM::Real c1 = ZAM::Real(5.0) / ZAM::Real(8.0);
  const ZAM::Real c3 = ZAM::Real(-1.0) / (u0 * u0 * ZAM::Real(16.0));
  const ZAM::Real c5 = -c3 / (u0 * u0 * ZAM::Real(4.0));
  const ZAM::Real c7 = -c5 / (u0 * u0 * ZAM::Real(6.0));
  const ZAM::Real cL = c3 / (u0 * u0);

  for (int mu = 0; mu < ZAM::Nd; ++mu) {
    LatticeColorMatrix& F = fat[mu];
    F = c1 * u[mu];
    for (int nu = 0; nu < ZAM::Nd; ++nu) {
      if (nu == mu) continue;
      const LatticeColorMatrix S3up = forwardStaple(u, u[mu], mu, nu);
      F += cL * forwardStaple(u, S3up, mu, nu);
      const LatticeColorMatrix S3dn = backwardStaple(u, u[mu], mu, nu);
      LatticeColorMatrix S3 = S3up + S3dn;
      F += c3 * S3;
      F += cL * backwardStaple(u, S3dn, mu, nu);
      for (int rho = 0; rho < ZAM::Nd; ++rho) {
        if (rho == mu || rho == nu) continue;
        const LatticeColorMatrix S5 = bothStaples(u, S3, mu, rho);
        F += c5 * S5;
        for (int sigma = 0; sigma < ZAM::Nd; ++sigma) {
          if (sigma == mu || sigma == nu || sigma == rho) continue;
          F += c7 * bothStaples(u, S5, mu, sigma);
        }
      }
    }
  }
}

void Triple_Links(const Links& u, Links& tri, const ZAM::Real& u0) {
  const ZAM::Real cN = ZAM::Real(-1.0) / (u0 * u0 * ZAM::Real(24.0));
  for (int mu = 0; mu < ZAM::Nd; ++mu) {
    LatticeColorMatrix v = u[mu] * ZAM::shift(u[mu], FORWARD, mu);
    LatticeColorMatrix t = u[mu] * ZAM::shift(v, FORWARD, mu);
    tri[mu] = cN * t;
  }
}

}  // namespace Veltra
