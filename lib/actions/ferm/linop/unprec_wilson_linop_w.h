// The unpreconditioned Wilson operator on all sites,
//
//   M psi = fact psi - (1/2) D psi,
//
// D the Wilson hopping term, fact = 1 + (Nd - 1) ff + Mass (ff = nu / xi_0
// when anisotropic, else 1: fact = 4 + Mass without anisotropy).
//
// UnprecWilsonLinOpT<Dslash> holds its hopping term by value (Dslash as for
// EvenOddPrecWilsonLinOpT; UnprecWilsonLinOp holds a VEKWilsonDslash).
//  create(state, Mass, aniso)  D.create(state, aniso) and fact. Nothing is
//      divided by fact, so every Mass is taken.
//  create(state, Mass)  the default (isotropic) record: unscaled links.
//  operator()(chi, psi, isign)  chi = fact psi - D(psi, isign)/2 on all sites
//      in one pass, then the boundary condition on all sites. Every isign
//      other than PLUS gives the adjoint. D psi goes to a work field the
//      operator keeps (it is applied by one caller at a time), so an
//      application allocates nothing.
//  deriv(dU, chi, psi, isign)  -1/2 times the force of the whole hopping
//      term (which already applied the boundary condition's zero).
//  nFlops()  (D.nFlops() + 48) sitesOnNode.
//  getFermBC()  the hopping term's, the state's.
#ifndef VELTRA_UNPREC_WILSON_LINOP_W_H
#define VELTRA_UNPREC_WILSON_LINOP_W_H

#include "actions/ferm/fermstates/ferm_createstate_factory.h"
#include "actions/ferm/linop/linearop.h"
#include "actions/ferm/linop/lwldslash_w_vek.h"
#include "core/handle.h"
#include "util/gauge/subset_sites.h"

namespace Veltra {

template <class Dslash>
class UnprecWilsonLinOpT
    : public UnprecLinearOperator<ZAM::LatticeFermion, LinkFields, LinkFields> {
  typedef ZAM::LatticeFermion T;

 public:
  UnprecWilsonLinOpT() {}
  UnprecWilsonLinOpT(Handle<WilsonTypeFermState> state, const ZAM::Real& Mass_,
                     const AnisoParam_t& aniso) {
    create(state, Mass_, aniso);
  }
  UnprecWilsonLinOpT(Handle<WilsonTypeFermState> state, const ZAM::Real& Mass_) {
    create(state, Mass_);
  }
  ~UnprecWilsonLinOpT() override {}

  void create(Handle<WilsonTypeFermState> state, const ZAM::Real& Mass_,
              const AnisoParam_t& aniso) {
    D.create(state, aniso);
    Mass = Mass_;
    fact = (1 + 3 * anisoFactor(aniso)) + toDouble(Mass);
  }
  void create(Handle<WilsonTypeFermState> state, const ZAM::Real& Mass_) {
    create(state, Mass_, AnisoParam_t());
  }

  using LinearOperator<T>::operator();
  void operator()(T& chi, const T& psi, PlusMinus isign) const override {
    const ZAM::Real mhalf(-0.5);
    D(scratch, psi, isign);
    chi = fact * psi + mhalf * scratch;
    getFermBC().modifyF(chi);
  }

  using DiffLinearOperator<T, LinkFields, LinkFields>::deriv;
  void deriv(LinkFields& dU, const T& chi, const T& psi, PlusMinus isign) const override {
    halfHoppingForce(D, dU, chi, psi, isign);
  }

  unsigned long nFlops() const override {
    return (D.nFlops() + 48) * static_cast<unsigned long>(ZAM::Layout::sitesOnNode());
  }
  const FermBC<T, LinkFields, LinkFields>& getFermBC() const override { return D.getFermBC(); }

 private:
  ZAM::Real fact;
  ZAM::Real Mass;
  Dslash D;
  mutable T scratch;  // D psi, so that an application allocates nothing
};

// The program's operator, on the kernel-backed hopping term (compiled once,
// in unprec_wilson_linop_w.cc).
extern template class UnprecWilsonLinOpT<VEKWilsonDslash>;
typedef UnprecWilsonLinOpT<VEKWilsonDslash> UnprecWilsonLinOp;

}  // namespace Veltra

#endif
