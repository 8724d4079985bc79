// The even-odd preconditioned ovext operator EvenOddPrecOvExtLinOpArray:
// the five-dimensional form of the partial-fraction overlap operator
// (ovext_slices_w.h: the matrix M = A + H D on N5 = 2 Npoles + 1 slices)
// in checkerboard blocks, D the array Wilson hopping term
// (VEKWilsonDslashArray, isotropic, all slices in one call):
//   evenEven / oddOdd = applyDiag on 0 / 1: A (A^T for MINUS);
//   evenEvenInv = applyDiagInv on 0: the exact inverse of A (of A^T);
//   evenOdd / oddEven = applyOffDiag on 0 / 1: H D psi from the other
//     checkerboard (D^dag H^T psi for MINUS).
// Each block writes only checkerboard cb of every slice of chi (resized to
// N5 slices when its length differs); chi and psi distinct.
//
// EvenOddPrecOvExtLinOpArray(state, Npoles, coeffP, resP, rootQ, beta,
//     OverMass, Mass, b5, c5)  the tables of OvExtSlices::create (its
//     refusals, named "EvenOddPrecOvExtLinOpArray") and D for N5 slices.
// operator()(chi, psi, isign)  the Schur complement A_oo - D_oe A_ee^-1
//     D_eo on the odd sites (its adjoint for MINUS), then the BC on rb[1]:
//     two hopping applications and the fused site passes between them
//     (PLUS: A^-1 H on the even sites, A psi - H of the hopped field on the
//     odd ones; MINUS: H^T on the odd sites, H^T A^-T on the even ones, A^T
//     psi minus the hopped field), in the operator's own scratch arrays, so
//     an application allocates nothing. The even sites of chi are not
//     written.
// applyDerivOffDiag, deriv, derivUnprecLinOp: the forces are not provided
//     ("Not yet implemented ", code 1); the diagonal block forces are Nd
//     zero fields.
// size() N5, getFermBC() the hopping term's; the flop counts per half
//     lattice Vh = sitesOnNode()/2: diagonal blocks Vh (120 N5 - 96),
//     hopping blocks Vh (1440 N5 - 96), inverse Vh (180 N5 - 156), and
//     nFlops() their sum along the Schur complement plus 24 N5 Vh.
#ifndef VELTRA_EOPREC_OVEXT_LINOP_ARRAY_W_H
#define VELTRA_EOPREC_OVEXT_LINOP_ARRAY_W_H

#include "actions/ferm/fermstates/ferm_createstate_factory.h"
#include "actions/ferm/linop/eoprec_dwflike_linop_base_array_w.h"
#include "actions/ferm/linop/lwldslash_array_vek_w.h"
#include "actions/ferm/linop/ovext_slices_w.h"
#include "core/handle.h"

namespace Veltra {

class EvenOddPrecOvExtLinOpArray
    : public EvenOddPrecConstDetLinearOperatorArray<ZAM::LatticeFermion, LinkFields, LinkFields> {
 public:
  typedef ZAM::LatticeFermion T;
  typedef ZAM::multi1d<T> A;

  EvenOddPrecOvExtLinOpArray(Handle<WilsonTypeFermState> state, int Npoles,
                             const ZAM::Real& coeffP, const ZAM::multi1d<ZAM::Real>& resP,
                             const ZAM::multi1d<ZAM::Real>& rootQ,
                             const ZAM::multi1d<ZAM::Real>& beta, const ZAM::Real& OverMass,
                             const ZAM::Real& Mass, const ZAM::Real& b5, const ZAM::Real& c5);
  ~EvenOddPrecOvExtLinOpArray() override {}

  int size() const override { return slices.size(); }
  using LinearOperatorArray<T>::operator();
  void operator()(A& chi, const A& psi, PlusMinus isign) const override;
  const WilsonTypeFermBC& getFermBC() const override { return D.getFermBC(); }

  VELTRA_DWFLIKE_BLOCKS(A)
  VELTRA_DWFLIKE_BLOCK_FORCES(A)

  unsigned long nFlops() const override;
  unsigned long evenEvenNFlops() const override { return diagonalFlops(); }
  unsigned long oddOddNFlops() const override { return diagonalFlops(); }
  unsigned long evenOddNFlops() const override { return hoppingFlops(); }
  unsigned long oddEvenNFlops() const override { return hoppingFlops(); }
  unsigned long evenEvenInvNFlops() const override;

 private:
  unsigned long diagonalFlops() const;
  unsigned long hoppingFlops() const;

  OvExtSlices slices;
  VEKWilsonDslashArray D;
  mutable A scratch1, scratch2;
};

}  // namespace Veltra

#endif
