// The even-odd preconditioned Wilson operator. The Wilson matrix is
// M = fact - D/2 with D the Wilson hopping term and
// fact = 1 + (Nd - 1) ff + Mass (ff = nu / xi_0 when anisotropic, else 1,
// so fact = 4 + Mass without anisotropy); the operator a solver sees is its
// Schur complement on the odd sites,
//
//   S psi_o = fact psi_o - (1 / (4 fact)) D_oe D_eo psi_o.
//
// EvenOddPrecWilsonLinOpT<Dslash>, an EvenOddPrecHoppingLinOp, holds its
// hopping term by value: Dslash is a WilsonDslashBase with create(state,
// aniso) (EvenOddPrecWilsonLinOp, the program's operator, holds a
// VEKWilsonDslash).
//  create(state, Mass, aniso)  D.create(state, aniso) (the links scaled by ff
//      off t_dir when anisotropic), fact and invfact = 1 / fact. A fact of 0
//      (Mass = -4 without anisotropy) would divide by zero: it ends the job
//      with "EvenOddPrecWilsonLinOp: the diagonal factor 1 + 3 ff + Mass must
//      not be zero but is F (Mass = M)" (also for a fact that is not a
//      number).
//  create(state, Mass)  the same with the default (isotropic) record.
//  Diagonal blocks, each writing only its target checkerboard of chi:
//      A_ee = A_oo = fact, A_ee^-1 = invfact (they ignore isign). The
//      hopping blocks, the block forces and getFermBC are the base's.
//  operator()  the fused Schur complement: two hopping applications and one
//      pass chi_o = fact psi_o + c D_oe D_eo psi_o (c = -invfact / 4), then
//      the boundary condition on the odd sites; even sites are not written.
//      It works in the base's scratch field and allocates nothing.
//  nFlops()  (sitesOnNode / 2) (2 D.nFlops() + 72).
//  It is a FusedCGSteps: applyNorm2 and applyAxpyNorm2 run the two hopping
//      applications and then the last pass with the solver's norm (or its
//      residual update and norm) in one pass, the bits of operator()
//      followed by the solver's step. fusesCGSteps() holds when the
//      boundary condition lives on the links only (one that sets fermion
//      sites after the last pass is left to operator()).
#ifndef VELTRA_EOPREC_WILSON_LINOP_W_H
#define VELTRA_EOPREC_WILSON_LINOP_W_H

#include <cmath>

#include "actions/ferm/fermstates/ferm_createstate_factory.h"
#include "actions/ferm/linop/eoprec_hopping_linop_w.h"
#include "actions/ferm/linop/fused_cg_steps.h"
#include "actions/ferm/linop/lwldslash_w_vek.h"
#include "core/handle.h"
#include "util/gauge/subset_sites.h"

namespace Veltra {

template <class Dslash>
class EvenOddPrecWilsonLinOpT
    : public EvenOddPrecHoppingLinOp<Dslash>, public FusedCGSteps<ZAM::LatticeFermion> {
  typedef ZAM::LatticeFermion T;
  using EvenOddPrecHoppingLinOp<Dslash>::D;

 public:
  EvenOddPrecWilsonLinOpT() {}
  EvenOddPrecWilsonLinOpT(Handle<WilsonTypeFermState> state, const ZAM::Real& Mass_,
                          const AnisoParam_t& aniso) {
    create(state, Mass_, aniso);
  }
  EvenOddPrecWilsonLinOpT(Handle<WilsonTypeFermState> state, const ZAM::Real& Mass_) {
    create(state, Mass_);
  }
  ~EvenOddPrecWilsonLinOpT() override {}

  void create(Handle<WilsonTypeFermState> state, const ZAM::Real& Mass_,
              const AnisoParam_t& aniso) {
    D.create(state, aniso);
    Mass = Mass_;
    const double ff = anisoFactor(aniso);
    const double f = (1 + 3 * ff) + toDouble(Mass);
    if (!(std::fabs(f) > 0))
      ZAM::fatal("EvenOddPrecWilsonLinOp: the diagonal factor 1 + 3 ff + Mass must not be zero "
                 "but is ", f, " (Mass = ", toDouble(Mass), ")");
    fact = f;
    invfact = 1 / f;
  }
  void create(Handle<WilsonTypeFermState> state, const ZAM::Real& Mass_) {
    create(state, Mass_, AnisoParam_t());
  }

  using LinearOperator<T>::operator();
  void operator()(T& chi, const T& psi, PlusMinus isign) const override {
    const T& t = hoppingTwice(psi, isign);
    chi[ZAM::rb[1]] = fact * psi + hoppingFactor() * t;
    this->getFermBC().modifyF(chi, ZAM::rb[1]);
  }

  bool fusesCGSteps() const override {
    return dynamic_cast<const LinkOnlyFermBC<T>*>(&this->getFermBC()) != nullptr;
  }
  double applyNorm2(T& chi, const T& psi, PlusMinus isign) const override {
    const T& t = hoppingTwice(psi, isign);
    return toDouble(ZAM::axpbyNorm2(chi, fact, psi, hoppingFactor(), t, ZAM::rb[1]));
  }
  double applyAxpyNorm2(T& r, const ZAM::Real& a, T&, const T& psi,
                        PlusMinus isign) const override {
    const T& t = hoppingTwice(psi, isign);
    return toDouble(ZAM::axpbyAxpyNorm2(r, a, fact, psi, hoppingFactor(), t, ZAM::rb[1]));
  }

  unsigned long nFlops() const override {
    return static_cast<unsigned long>(ZAM::Layout::sitesOnNode() / 2) * (2 * D.nFlops() + 72);
  }

  void evenEvenLinOp(T& chi, const T& psi, PlusMinus) const override {
    chi[ZAM::rb[0]] = fact * psi;
  }
  void evenEvenInvLinOp(T& chi, const T& psi, PlusMinus) const override {
    chi[ZAM::rb[0]] = invfact * psi;
  }
  void oddOddLinOp(T& chi, const T& psi, PlusMinus) const override {
    chi[ZAM::rb[1]] = fact * psi;
  }


 private:
  // D_oe D_eo psi on the odd sites of the scratch field, and the factor
  // -invfact / 4 the last pass gives it.
  const T& hoppingTwice(const T& psi, PlusMinus isign) const {
    T& t = this->scratch;
    D.apply(t, psi, isign, 0);
    D.apply(t, t, isign, 1);
    return t;
  }
  ZAM::Real hoppingFactor() const { return ZAM::Real(-0.25 * toDouble(invfact)); }

  ZAM::Real fact;
  ZAM::Real invfact;
  ZAM::Real Mass;
};

// The program's operator, on the kernel-backed hopping term (compiled once,
// in eoprec_wilson_linop_w.cc).
extern template class EvenOddPrecWilsonLinOpT<VEKWilsonDslash>;
typedef EvenOddPrecWilsonLinOpT<VEKWilsonDslash> EvenOddPrecWilsonLinOp;

}  // namespace Veltra

#endif
