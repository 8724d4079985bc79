// The Hamber-Wu operator on all sites: the Wilson operator with its
// nearest-neighbour term weighted by -2/(3 u0) and a next-nearest-neighbour
// term two sites along each axis weighted by 1/(12 u0^2). With s = +1 for
// PLUS and -1 otherwise and U the state's links,
//
//   (M psi)(x) = (Nd + Mass) psi(x) - 2/(3 u0) (D psi)(x)
//     + 1/(12 u0^2) sum_mu [ (2 - s gamma_mu) U_mu(x) U_mu(x+mu) psi(x+2mu)
//                 + (2 + s gamma_mu) U_mu(x-mu)^dag U_mu(x-2mu)^dag psi(x-2mu) ];
//
// MINUS gives the adjoint of PLUS. The hopping term is isotropic.
//
// UnprecHamberWuLinOpT<Dslash> holds its hopping term by value
// (UnprecHamberWuLinOp: a VEKWilsonDslash).
//  create(state, Mass, u0)  u0 = 0 (or not a number) would divide every link
//      by zero: it ends the job with "UnprecHamberWuLinOp: u0 must not be
//      zero but is U". Otherwise D.create(state), twoLinks[mu](x) = U_mu(x)
//      U_mu(x + mu) from the state's links, fact = Nd + Mass, nnCoeff =
//      -2/(3 u0), nnnGammaCoeff = 1/((12 u0) u0), nnnCoeff = 2 nnnGammaCoeff.
//  operator()  chi = fact psi + nnCoeff D psi, plus nnnCoeff times the sum S
//      of the two-site terms and +/- nnnGammaCoeff times their gamma_mu parts
//      G (gathered over all directions, so the sign is applied once), then
//      the boundary condition on all sites.
//  deriv  not provided: the fatal error "Hamber-Wu deriv not correct yet".
//  nFlops()  sitesOnNode (D.nFlops() + 4608).
#ifndef VELTRA_UNPREC_HAMBERWU_LINOP_W_H
#define VELTRA_UNPREC_HAMBERWU_LINOP_W_H

#include <cmath>

#include "actions/ferm/fermstates/ferm_createstate_factory.h"
#include "actions/ferm/linop/linearop.h"
#include "actions/ferm/linop/lwldslash_w_vek.h"
#include "core/handle.h"
#include "util/gauge/subset_sites.h"

namespace Veltra {

template <class Dslash>
class UnprecHamberWuLinOpT
    : public UnprecLinearOperator<ZAM::LatticeFermion, LinkFields, LinkFields> {
  typedef ZAM::LatticeFermion T;

 public:
  UnprecHamberWuLinOpT() {}
  UnprecHamberWuLinOpT(Handle<WilsonTypeFermState> state, const ZAM::Real& Mass_,
                       const ZAM::Real& u0_) {
    create(state, Mass_, u0_);
  }
  ~UnprecHamberWuLinOpT() override {}

  void create(Handle<WilsonTypeFermState> state, const ZAM::Real& Mass_, const ZAM::Real& u0_) {
    Mass = Mass_;
    u0 = u0_;
    const double w = toDouble(u0);
    if (!(std::fabs(w) > 0))
      ZAM::fatal("UnprecHamberWuLinOp: u0 must not be zero but is ", w);
    D.create(state);
    const LinkFields& u = state->getLinks();
    twoLinks.resize(u.size());
    for (int mu = 0; mu < u.size(); ++mu) twoLinks[mu] = u[mu] * ZAM::shift(u[mu], ZAM::FORWARD, mu);
    fact = ZAM::Nd + toDouble(Mass);
    nnCoeff = -2 / (3 * w);
    nnnGammaCoeff = 1 / ((12 * w) * w);
    nnnCoeff = 2 * toDouble(nnnGammaCoeff);
  }

  using LinearOperator<T>::operator();
  void operator()(T& chi, const T& psi, PlusMinus isign) const override {
    using namespace ZAM;
    T t;
    D(t, psi, isign);
    chi = fact * psi + nnCoeff * t;
    T S = zero, G = zero;
    for (int mu = 0; mu < Nd; ++mu) {
      const T p2 = shift(shift(psi, FORWARD, mu), FORWARD, mu);
      const T f = twoLinks[mu] * p2;  // U_mu(x) U_mu(x+mu) psi(x+2mu)
      S += f;
      G -= Gamma(1 << mu) * f;
      const T a = adj(twoLinks[mu]) * psi;
      const T b = shift(shift(a, BACKWARD, mu), BACKWARD, mu);
      S += b;
      G += Gamma(1 << mu) * b;
    }
    chi += nnnCoeff * S;
    if (isign == PLUS)
      chi += nnnGammaCoeff * G;
    else
      chi -= nnnGammaCoeff * G;
    getFermBC().modifyF(chi);
  }

  using DiffLinearOperator<T, LinkFields, LinkFields>::deriv;
  void deriv(LinkFields&, const T&, const T&, PlusMinus) const override {
    ZAM::ZAM_error_exit("Hamber-Wu deriv not correct yet");
  }

  unsigned long nFlops() const override {
    return static_cast<unsigned long>(ZAM::Layout::sitesOnNode()) * (D.nFlops() + 4608);
  }
  const FermBC<T, LinkFields, LinkFields>& getFermBC() const override { return D.getFermBC(); }

 private:
  ZAM::Real Mass;
  ZAM::Real u0;
  ZAM::Real fact;
  ZAM::Real nnCoeff;
  ZAM::Real nnnCoeff;
  ZAM::Real nnnGammaCoeff;
  LinkFields twoLinks;
  Dslash D;
};

// The program's operator, on the kernel-backed hopping term (compiled once,
// in unprec_hamberwu_linop_w.cc).
extern template class UnprecHamberWuLinOpT<VEKWilsonDslash>;
typedef UnprecHamberWuLinOpT<VEKWilsonDslash> UnprecHamberWuLinOp;

}  // namespace Veltra

#endif
