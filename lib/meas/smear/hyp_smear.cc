// HYP smearing (see hyp_smear.h).
#include "meas/smear/hyp_smear.h"

#include <ostream>

#include "meas/smear/staples.h"
#include "util/gauge/subset_sites.h"
#include "zam.h"
#include "zam_init.h"
#include "zam_stdio.h"

namespace Veltra {

using ZAM::LatticeColorMatrix;
using ZAM::multi1d;
using ZAM::Nd;

namespace {

// The slot of the ordered pair (mu, nu), mu != nu, among the twelve.
int pairSlot(int mu, int nu) { return mu * (Nd - 1) + (nu < mu ? nu : nu - 1); }

// The direction that is none of the three distinct directions a, b, c.
int remaining(int a, int b, int c) {
  int d = 0;
  while (d == a || d == b || d == c) ++d;
  return d;
}

// St_nu[B, A]: both staples of A (direction mu) decorated by B (direction nu).
LatticeColorMatrix staple(const LatticeColorMatrix& B, const LatticeColorMatrix& A, int mu,
                          int nu) {
  LatticeColorMatrix upper, lower;
  stapleTerms(B, A, mu, nu, 0, upper, lower);
  return upper + lower;
}

// Proj((1 - alpha) U + (alpha / terms) staples), from U.
LatticeColorMatrix decorate(const LatticeColorMatrix& U, const ZAM::Real& alpha, double terms,
                            const LatticeColorMatrix& staples, const ZAM::Real& BlkAccu,
                            int BlkMax) {
  const double a = toDouble(alpha);
  LatticeColorMatrix sum = U * (1.0 - a);
  sum += staples * (a / terms);
  projectSum(sum, U, BlkAccu, BlkMax);
  return sum;
}

// Level 1 for the ordered pair (mu, nu): U_mu decorated in direction nu.
LatticeColorMatrix levelOne(const multi1d<LatticeColorMatrix>& u, int mu, int nu,
                            const ZAM::Real& alpha3, const ZAM::Real& BlkAccu, int BlkMax) {
  return decorate(u[mu], alpha3, 2.0, staple(u[nu], u[mu], mu, nu), BlkAccu, BlkMax);
}

// Makes smearedField hold as many fields as u.
void sizeLike(const multi1d<LatticeColorMatrix>& u, multi1d<LatticeColorMatrix>& smearedField) {
  if (smearedField.size() != u.size()) smearedField.resize(u.size());
}

}  // namespace

void Hyp_Smear(const multi1d<LatticeColorMatrix>& u, multi1d<LatticeColorMatrix>& smearedField,
               const ZAM::Real& alpha1, const ZAM::Real& alpha2, const ZAM::Real& alpha3,
               const ZAM::Real& BlkAccu, int BlkMax) {
  sizeLike(u, smearedField);
  const int pairs = Nd * (Nd - 1);

  multi1d<LatticeColorMatrix> v1(pairs);
  for (int mu = 0; mu < Nd; ++mu)
    for (int nu = 0; nu < Nd; ++nu)
      if (nu != mu) v1[pairSlot(mu, nu)] = levelOne(u, mu, nu, alpha3, BlkAccu, BlkMax);

  // Level 2: U_mu decorated in the two directions other than nu.
  multi1d<LatticeColorMatrix> v2(pairs);
  for (int mu = 0; mu < Nd; ++mu) {
    for (int nu = 0; nu < Nd; ++nu) {
      if (nu == mu) continue;
      LatticeColorMatrix staples;
      staples = ZAM::zero;
      for (int rho = 0; rho < Nd; ++rho) {
        if (rho == mu || rho == nu) continue;
        const int sigma = remaining(mu, nu, rho);
        staples += staple(v1[pairSlot(rho, sigma)], v1[pairSlot(mu, sigma)], mu, rho);
      }
      v2[pairSlot(mu, nu)] = decorate(u[mu], alpha2, 4.0, staples, BlkAccu, BlkMax);
    }
  }

  // Level 3: U_mu decorated in all other directions.
  for (int mu = 0; mu < Nd; ++mu) {
    LatticeColorMatrix staples;
    staples = ZAM::zero;
    for (int nu = 0; nu < Nd; ++nu) {
      if (nu == mu) continue;
      staples += staple(v2[pairSlot(nu, mu)], v2[pairSlot(mu, nu)], mu, nu);
    }
    smearedField[mu] = decorate(u[mu], alpha1, 6.0, staples, BlkAccu, BlkMax);
  }
}

void Hyp_Smear3d(const multi1d<LatticeColorMatrix>& u, multi1d<LatticeColorMatrix>& smearedField,
                 const ZAM::Real& /*alpha1*/, const ZAM::Real& alpha2, const ZAM::Real& alpha3,
                 const ZAM::Real& BlkAccu, int BlkMax, int j_decay) {
  if (j_decay < 0 || j_decay >= Nd)
    ZAM::fatal("Hyp_Smear3d: j_decay = ", j_decay, " is not a direction");
  ZARIR::cout << "HYP-smearing-3D only involving spatial links!" << std::endl;
  sizeLike(u, smearedField);
  for (int mu = 0; mu < u.size(); ++mu) smearedField[mu] = u[mu];

  // Level 1 over the six ordered pairs of directions other than j_decay.
  multi1d<LatticeColorMatrix> v1(Nd * (Nd - 1));
  for (int mu = 0; mu < Nd; ++mu)
    for (int nu = 0; nu < Nd; ++nu)
      if (nu != mu && mu != j_decay && nu != j_decay)
        v1[pairSlot(mu, nu)] = levelOne(u, mu, nu, alpha3, BlkAccu, BlkMax);

  for (int mu = 0; mu < Nd; ++mu) {
    if (mu == j_decay) continue;
    LatticeColorMatrix staples;
    staples = ZAM::zero;
    for (int nu = 0; nu < Nd; ++nu) {
      if (nu == mu || nu == j_decay) continue;
      const int sigma = remaining(mu, nu, j_decay);
      staples += staple(v1[pairSlot(nu, sigma)], v1[pairSlot(mu, sigma)], mu, nu);
    }
    smearedField[mu] = decorate(u[mu], alpha2, 4.0, staples, BlkAccu, BlkMax);
  }
}

}  // namespace Veltra
