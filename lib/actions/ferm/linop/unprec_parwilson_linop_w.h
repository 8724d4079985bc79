// The parity-Wilson operator on all sites (see eoprec_parwilson_linop_w.h):
//
//   M psi = (Nd + Mass) psi + s i H gamma5 psi - D(psi, isign) / 2,
//
// s = +1 for PLUS, -1 otherwise, with an isotropic hopping term.
//
// UnprecParWilsonLinOpT<Dslash> holds its hopping term by value
// (UnprecParWilsonLinOp: a VEKWilsonDslash).
//  create(state, Mass, H)  keeps Mass and H; D.create(state). Nothing is
//      divided, so every Mass and H are taken.
//  operator()  chi = (Nd + Mass) psi - D psi / 2, then chi +/- gamma5 (H (i
//      psi)), then the boundary condition on all sites.
//  deriv  -1/2 times the force of the whole hopping term.
//  nFlops()  0 (not counted).
#ifndef VELTRA_UNPREC_PARWILSON_LINOP_W_H
#define VELTRA_UNPREC_PARWILSON_LINOP_W_H

#include "actions/ferm/fermstates/ferm_createstate_factory.h"
#include "actions/ferm/linop/linearop.h"
#include "actions/ferm/linop/lwldslash_w_vek.h"
#include "core/handle.h"
#include "util/gauge/subset_sites.h"

namespace Veltra {

template <class Dslash>
class UnprecParWilsonLinOpT
    : public UnprecLinearOperator<ZAM::LatticeFermion, LinkFields, LinkFields> {
  typedef ZAM::LatticeFermion T;
  typedef ZAM::GammaConst<ZAM::Ns, 15> G5;

 public:
  UnprecParWilsonLinOpT() {}
  UnprecParWilsonLinOpT(Handle<WilsonTypeFermState> state, const ZAM::Real& Mass_,
                        const ZAM::Real& H_) {
    create(state, Mass_, H_);
  }
  ~UnprecParWilsonLinOpT() override {}

  void create(Handle<WilsonTypeFermState> state, const ZAM::Real& Mass_, const ZAM::Real& H_) {
    Mass = Mass_;
    H = H_;
    D.create(state);
  }

  using LinearOperator<T>::operator();
  void operator()(T& chi, const T& psi, PlusMinus isign) const override {
    const ZAM::Real diag(ZAM::Nd + toDouble(Mass)), mhalf(-0.5);
    T t;
    D(t, psi, isign);
    chi = diag * psi + mhalf * t;
    if (isign == PLUS)
      chi += H * (G5() * timesI(psi));
    else
      chi -= H * (G5() * timesI(psi));
    getFermBC().modifyF(chi);
  }

  using DiffLinearOperator<T, LinkFields, LinkFields>::deriv;
  void deriv(LinkFields& dU, const T& chi, const T& psi, PlusMinus isign) const override {
    halfHoppingForce(D, dU, chi, psi, isign);
  }

  const FermBC<T, LinkFields, LinkFields>& getFermBC() const override { return D.getFermBC(); }

 private:
  ZAM::Real Mass;
  ZAM::Real H;
  Dslash D;
};

// The program's operator, on the kernel-backed hopping term (compiled once,
// in unprec_parwilson_linop_w.cc).
extern template class UnprecParWilsonLinOpT<VEKWilsonDslash>;
typedef UnprecParWilsonLinOpT<VEKWilsonDslash> UnprecParWilsonLinOp;

}  // namespace Veltra

#endif
