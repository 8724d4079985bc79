// The clover operator on all sites, M = A - D/2, A the clover term
// (clover_term_zam_w.h) and D the Wilson hopping term.
//
// UnprecCloverLinOp
//  create(fs, param)  the term on fs's links with fs's BC, then D on fs with
//   param's anisotropy.
//  operator()(chi, psi, isign)  chi = M psi (M^dag for MINUS) on all sites,
//   with the boundary condition on all sites. Per checkerboard D psi goes
//   into chi and one pass of the clover site loop makes it A psi - chi / 2,
//   each ending with the BC on that checkerboard (every kind of BC here
//   masks sites, which commutes with the sums); it allocates nothing.
//  deriv(dU, chi, psi, isign)  the clover-term force of both checkerboards
//   minus 1/2 the hopping-term force, then the BC's zero.
//  nFlops()  (D.nFlops() + clov.nFlops() + 48) sitesOnNode.
//  getFermBC()  the hopping term's.
#ifndef VELTRA_UNPREC_CLOVER_LINOP_W_H
#define VELTRA_UNPREC_CLOVER_LINOP_W_H

#include "actions/ferm/fermacts/clover_fermact_params_w.h"
#include "actions/ferm/fermstates/ferm_createstate_factory.h"
#include "actions/ferm/linop/clover_term_zam_w.h"
#include "actions/ferm/linop/linearop.h"
#include "actions/ferm/linop/lwldslash_w_vek.h"
#include "core/handle.h"

namespace Veltra {

class UnprecCloverLinOp
    : public UnprecLinearOperator<ZAM::LatticeFermion, LinkFields, LinkFields> {
  typedef ZAM::LatticeFermion T;

 public:
  UnprecCloverLinOp() {}
  UnprecCloverLinOp(Handle<WilsonTypeFermState> fs, const CloverFermActParams& p) {
    create(fs, p);
  }
  ~UnprecCloverLinOp() override {}

  void create(Handle<WilsonTypeFermState> fs, const CloverFermActParams& p);

  using LinearOperator<T>::operator();
  void operator()(T& chi, const T& psi, PlusMinus isign) const override;

  using DiffLinearOperator<T, LinkFields, LinkFields>::deriv;
  void deriv(LinkFields& dU, const T& chi, const T& psi, PlusMinus isign) const override;

  unsigned long nFlops() const override;
  const FermBC<T, LinkFields, LinkFields>& getFermBC() const override { return D.getFermBC(); }

 private:
  CloverFermActParams param;
  VEKWilsonDslash D;
  ZAMCloverTerm clov;
};

}  // namespace Veltra

#endif
