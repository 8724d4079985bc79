// The gauge forces of clover terms (see clover_term_base_w.h).
#include "actions/ferm/linop/clover_term_base_w.h"

#include "util/gauge/subset_sites.h"
#include "zam.h"
#include "zam_map.h"

namespace Veltra {

using ZAM::BACKWARD;
using ZAM::FORWARD;
using ZAM::LatticeColorMatrix;
using ZAM::rb;

template <class Weight>
void CloverTermBase::planeForces(LinkFields& dU, int cb, const Weight& S) const {
  if (dU.size() != ZAM::Nd) dU.resize(ZAM::Nd);
  LatticeColorMatrix B, ds;
  for (int mu = 0; mu < ZAM::Nd; ++mu) {
    dU[mu] = ZAM::zero;
    for (int nu = 0; nu < ZAM::Nd; ++nu) {
      if (nu == mu) continue;
      const double c = toDouble(getCloverCoeff(mu, nu)) / 8;
      S(B, mu, nu, ZAM::Real(nu < mu ? c : -c));
      deriv_loops(mu, nu, cb, ds, B);
      dU[mu] += ds;
    }
  }
  getFermBC().zero(dU);
}

void CloverTermBase::deriv(LinkFields& dU, const T& chi, const T& psi, PlusMinus, int cb) const {
  planeForces(dU, cb, [&](LatticeColorMatrix& B, int mu, int nu, const ZAM::Real& factor) {
    const ZAM::LatticeFermion t = ZAM::Gamma((1 << mu) + (1 << nu)) * psi;
    B = factor * traceSpin(outerProduct(t, chi));
  });
}

void CloverTermBase::deriv(LinkFields& dU, const T& chi, const T& psi, PlusMinus isign) const {
  deriv(dU, chi, psi, isign, 0);
  LinkFields dU1;
  deriv(dU1, chi, psi, isign, 1);
  dU += dU1;
}

void CloverTermBase::derivTrLn(LinkFields& dU, PlusMinus, int cb) const {
  planeForces(dU, cb, [&](LatticeColorMatrix& B, int mu, int nu, const ZAM::Real& factor) {
    B = ZAM::zero;
    triacntr(B, (1 << mu) + (1 << nu), cb);
    B[rb[cb]] = factor * B;
  });
}

// The terms of the staples of U_mu(x), read from x + mu back to x, with B
// at one corner on rb[cb]:
//   on rb[cb]:    + U_nu(x+mu) B(x+mu+nu) U_mu(x+nu)^dag U_nu(x)^dag
//                 - U_nu(x+mu-nu)^dag B(x+mu-nu) U_mu(x-nu)^dag U_nu(x-nu)
//                 + W_up(x) B(x) - W_dn(x) B(x)
//   on rb[1-cb]:  + U_nu(x+mu) U_mu(x+nu)^dag B(x+nu) U_nu(x)^dag
//                 - U_nu(x+mu-nu)^dag U_mu(x-nu)^dag B(x-nu) U_nu(x-nu)
//                 + B(x+mu) W_up(x) - B(x+mu) W_dn(x)
// with W_up(x) = U_nu(x+mu) U_mu(x+nu)^dag U_nu(x)^dag and
// W_dn(x) = U_nu(x+mu-nu)^dag U_mu(x-nu)^dag U_nu(x-nu). Every product
// holding B is formed only on the checkerboard where it is needed.
void CloverTermBase::deriv_loops(int mu, int nu, int cb, LatticeColorMatrix& ds,
                                 const LatticeColorMatrix& B) const {
  const LinkFields& u = getU();
  const ZAM::OrderedSubset& here = rb[cb];
  const ZAM::OrderedSubset& there = rb[1 - cb];
  const LatticeColorMatrix P = ZAM::shift(u[nu], FORWARD, mu);  // U_nu(x+mu)
  const LatticeColorMatrix Q = ZAM::shift(u[mu], FORWARD, nu);  // U_mu(x+nu)
  LatticeColorMatrix T0, T1, T2, T3, T4;
  T2 = adj(Q) * adj(u[nu]);
  T0 = P * T2;                // W_up
  T3 = adj(u[mu]) * u[nu];
  T1 = adj(P) * T3;           // ZAM::shift(T1, BACKWARD, nu) = W_dn
  const LatticeColorMatrix Bup = ZAM::shift(B, FORWARD, nu);

  T4[there] = u[nu] * Bup;
  ds[here] = ZAM::shift(T4, FORWARD, mu) * T2;
  T4[there] = Bup * adj(u[nu]);
  ds[there] = (P * adj(Q)) * T4;

  T2[here] = adj(u[nu]) * B;
  T4[there] = ZAM::shift(T2, FORWARD, mu) * T3;
  T4[here] = ((adj(P) * adj(u[mu])) * B) * u[nu];
  ds -= ZAM::shift(T4, BACKWARD, nu);

  const LatticeColorMatrix Bmu = ZAM::shift(B, FORWARD, mu);
  const LatticeColorMatrix Wdn = ZAM::shift(T1, BACKWARD, nu);
  ds[here] += T0 * B;
  ds[there] += Bmu * T0;
  ds[here] -= Wdn * B;
  ds[there] -= Bmu * Wdn;
}

}  // namespace Veltra
