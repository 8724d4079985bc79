// The even-odd preconditioned clover operators. Both represent
// M = A - D/2, A the clover term (clover_term_zam_w.h) and D the Wilson
// hopping term, through its Schur complement on the odd sites,
//
//   S = A_oo - (1/4) D_oe A_ee^-1 D_eo,
//
// with a gauge-dependent even-even determinant (the log-det kind of
// eoprec_linop.h).
//
// EvenOddPrecCloverBaseLinOp  what the clover and SLIC kinds share: the
//   hopping blocks of eoprec_hopping_linop_w.h (D, its blocks and their
//   forces, the scratch field), the parameters, the term clov (A) and
//   invclov, a copy of it whose even blocks hold A^-1 and whose per-site
//   log determinant holds ln det A(x) on the even sites (made once, at
//   creation).
//  Blocks, each writing only its target checkerboard of chi (isign passed
//   on; A is hermitian, D(MINUS) = D(PLUS)^dag): evenEvenLinOp A_ee,
//   evenEvenInvLinOp A_ee^-1, oddOddLinOp A_oo, evenOddLinOp -D_eo/2,
//   oddEvenLinOp -D_oe/2.
//  operator()(chi, psi, isign)  chi_o = S psi_o (S^dag for MINUS) in four
//   passes: D_eo psi into the scratch field, A_ee^-1 of it in place, D_oe of
//   that into chi, then chi_o = A_oo psi_o - chi_o / 4 in one pass of the
//   clover site loop; the boundary condition reaches chi through the
//   components (every kind of BC here masks sites, which commutes with the
//   sums). The even sites of chi are not written. It allocates nothing.
//  It is a FusedCGSteps: applyNorm2 and applyAxpyNorm2 run the first three
//   passes of operator() and then its last pass block by block
//   (ZAMCloverTerm::applyAddInBlocks), each block's output reduced, or
//   added to the solver's residual and reduced, while it is in cache, with
//   the partial sums of norm2 carried from block to block: the bits of
//   operator() followed by the solver's step. applyAxpyNorm2 keeps D_oe
//   A_ee^-1 D_eo psi in work and stores S psi nowhere. fusesCGSteps()
//   holds when the clover term's boundary condition leaves fermion fields
//   alone (one that sets sites after the last pass is left to operator()).
//  logDetEvenEvenLinOp()  ln det A_ee = the sum over the even sites of
//   ln det A(x), the same on every node (collective).
//  nFlops()  (2 (D.nFlops() + clov.nFlops()) + 48) (sitesOnNode / 2).
//  getFermBC()  the hopping term's.
//  unprecLinOp, the four-argument deriv (the Schur-complement force
//   including the diagonal blocks) and derivUnprecLinOp come from the
//   log-det base over the block forces of the kinds.
//
// EvenOddPrecCloverLinOp
//  create(fs, param)  the term on fs's links with fs's BC, its inverse copy
//   (the Cholesky factorisation ends the job when A_ee is not positive
//   definite, see ZAMCloverTerm::choles), then D on fs with param's
//   anisotropy.
//  derivEvenEvenLinOp, derivOddOddLinOp  the clover-term force on
//   checkerboard 0 and 1; the hopping forces of the base (dU resized to
//   Nd); derivLogDetEvenEvenLinOp(dU, isign)  the force of ln det A_ee, from the
//   inverse even blocks. All forces are with respect to fs's links.
#ifndef VELTRA_EOPREC_CLOVER_LINOP_W_H
#define VELTRA_EOPREC_CLOVER_LINOP_W_H

#include "actions/ferm/fermacts/clover_fermact_params_w.h"
#include "actions/ferm/fermstates/ferm_createstate_factory.h"
#include "actions/ferm/linop/clover_term_zam_w.h"
#include "actions/ferm/linop/eoprec_hopping_linop_w.h"
#include "actions/ferm/linop/eoprec_linop.h"
#include "actions/ferm/linop/fused_cg_steps.h"
#include "actions/ferm/linop/lwldslash_w_vek.h"
#include "core/handle.h"

namespace Veltra {

class EvenOddPrecCloverBaseLinOp
    : public EvenOddHoppingBlocks<
          EvenOddPrecLogDetLinearOperator<ZAM::LatticeFermion, LinkFields, LinkFields>,
          VEKWilsonDslash>,
      public FusedCGSteps<ZAM::LatticeFermion> {
 public:
  using LinearOperator<T>::operator();
  void operator()(T& chi, const T& psi, PlusMinus isign) const override;
  unsigned long nFlops() const override;

  bool fusesCGSteps() const override { return clov.bcLeavesFermions(); }
  double applyNorm2(T& chi, const T& psi, PlusMinus isign) const override;
  double applyAxpyNorm2(T& r, const ZAM::Real& a, T& work, const T& psi,
                        PlusMinus isign) const override;

  void evenEvenLinOp(T& chi, const T& psi, PlusMinus isign) const override {
    clov.apply(chi, psi, isign, 0);
  }
  void evenEvenInvLinOp(T& chi, const T& psi, PlusMinus isign) const override {
    invclov.apply(chi, psi, isign, 0);
  }
  void oddOddLinOp(T& chi, const T& psi, PlusMinus isign) const override {
    clov.apply(chi, psi, isign, 1);
  }

  ZAM::Real logDetEvenEvenLinOp() const override { return invclov.cholesDet(0); }

 protected:
  // clov on the links of clovState, invclov from it, D on hopState.
  void makeComponents(Handle<WilsonTypeFermState> clovState, Handle<WilsonTypeFermState> hopState);
  // chi_o = D_oe A_ee^-1 D_eo psi_o: the passes before the last one.
  void hoppingPasses(T& chi, const T& psi, PlusMinus isign) const;

  CloverFermActParams param;
  ZAMCloverTerm clov;
  ZAMCloverTerm invclov;
};

class EvenOddPrecCloverLinOp : public EvenOddPrecCloverBaseLinOp {
 public:
  EvenOddPrecCloverLinOp() {}
  EvenOddPrecCloverLinOp(Handle<WilsonTypeFermState> fs, const CloverFermActParams& p) {
    create(fs, p);
  }
  ~EvenOddPrecCloverLinOp() override {}

  void create(Handle<WilsonTypeFermState> fs, const CloverFermActParams& p);

  void derivEvenEvenLinOp(LinkFields& dU, const T& chi, const T& psi,
                          PlusMinus isign) const override {
    clov.deriv(dU, chi, psi, isign, 0);
  }
  void derivOddOddLinOp(LinkFields& dU, const T& chi, const T& psi,
                        PlusMinus isign) const override {
    clov.deriv(dU, chi, psi, isign, 1);
  }
  void derivLogDetEvenEvenLinOp(LinkFields& dU, PlusMinus isign) const override {
    invclov.derivTrLn(dU, isign, 0);
  }
};

}  // namespace Veltra

#endif
