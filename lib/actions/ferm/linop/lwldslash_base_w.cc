// The gauge force of the Wilson hopping term and the anisotropy weights of
// its links (see lwldslash_base_w.h).
#include "actions/ferm/linop/lwldslash_base_w.h"

namespace Veltra {

double anisoFactor(const AnisoParam_t& a) {
  if (!a.anisoP) return 1.0;
  if (a.xi_0 == 0.0) ZAM::fatal("Wilson hopping term: anisotropic links with xi_0 = 0");
  return a.nu / a.xi_0;
}

// With nu = 1, xi_0 = 4 and t_dir = 3 the weights are 0.25, 0.25, 0.25, 1.
void anisoWeights(const AnisoParam_t& a, double w[ZAM::Nd]) {
  const double ff = anisoFactor(a);
  for (int mu = 0; mu < ZAM::Nd; ++mu) w[mu] = (a.anisoP && mu != a.t_dir) ? ff : 1.0;
}

void wilsonHoppingForce(LinkFields& dU, const ZAM::LatticeFermion& chi,
                        const ZAM::LatticeFermion& psi, PlusMinus isign, int cb,
                        const AnisoParam_t& aniso, const WilsonTypeFermBC& bc) {
  using namespace ZAM;
  // Without this check any other value would silently take the MINUS sign below.
  if (isign != PLUS && isign != MINUS) ZAM_error_exit("unknown case");
  dU.resize(Nd);
  double w[Nd];
  anisoWeights(aniso, w);
  const Real s(isign == PLUS ? 1.0 : -1.0);
  for (int mu = 0; mu < Nd; ++mu) {
    // v = (1 - s gamma_mu) psi, taken from the forward neighbour.
    LatticeFermion v = psi - s * (Gamma(1 << mu) * psi);
    // The shift brings v from x + mu to x, and the spin trace of the outer product leaves a colour
    // matrix. The link itself does not appear because the derivative is taken with respect to it;
    // w[mu] stays as the factor that scaled it.
    dU[mu][rb[cb]] = Real(w[mu]) * traceSpin(outerProduct(shift(v, FORWARD, mu), chi));
    // The other half must be set explicitly: callers add whole fields, so leftover values there
    // would enter the sum.
    dU[mu][rb[1 - cb]] = zero;
  }
  // The boundary condition acts last, on the finished force, so the assignments above cannot
  // refill what it clears.
  bc.zero(dU);
}

void WilsonDslashBase::deriv(LinkFields& dU, const ZAM::LatticeFermion& chi,
                             const ZAM::LatticeFermion& psi, PlusMinus isign, int cb) const {
  wilsonHoppingForce(dU, chi, psi, isign, cb, getAnisoParam(), getFermBC());
}

// Each call fills one checkerboard and zeroes the other, so the second needs its own field;
// reusing dU would wipe out the first half.
void WilsonDslashBase::deriv(LinkFields& dU, const ZAM::LatticeFermion& chi,
                             const ZAM::LatticeFermion& psi, PlusMinus isign) const {
  dU.resize(ZAM::Nd);
  deriv(dU, chi, psi, isign, 0);
  LinkFields dUtmp;
  deriv(dUtmp, chi, psi, isign, 1);
  dU += dUtmp;
}

// Only rb[cb] is scaled, since apply leaves the other half of chi as the caller had it and that
// must survive.
void halfHopping(const WilsonDslashBase& D, ZAM::LatticeFermion& chi,
                 const ZAM::LatticeFermion& psi, PlusMinus isign, int cb) {
  D.apply(chi, psi, isign, cb);
  chi[ZAM::rb[cb]] *= ZAM::Real(-0.5);
}

// Scaling whole fields is enough here, because the force is zero on the other checkerboard.
void halfHoppingForce(const WilsonDslashBase& D, LinkFields& dU, const ZAM::LatticeFermion& chi,
                      const ZAM::LatticeFermion& psi, PlusMinus isign, int cb) {
  dU.resize(ZAM::Nd);
  D.deriv(dU, chi, psi, isign, cb);
  for (int mu = 0; mu < ZAM::Nd; ++mu) dU[mu] *= ZAM::Real(-0.5);
}

void halfHoppingForce(const WilsonDslashBase& D, LinkFields& dU, const ZAM::LatticeFermion& chi,
                      const ZAM::LatticeFermion& psi, PlusMinus isign) {
  D.deriv(dU, chi, psi, isign);
  for (int mu = 0; mu < ZAM::Nd; ++mu) dU[mu] *= ZAM::Real(-0.5);
}

void zeroForce(LinkFields& dU) {
  dU.resize(ZAM::Nd);
  for (int mu = 0; mu < ZAM::Nd; ++mu) dU[mu] = ZAM::zero;
}

}  // namespace Veltra
