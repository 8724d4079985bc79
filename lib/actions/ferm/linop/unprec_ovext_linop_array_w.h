// The unpreconditioned ovext operator UnprecOvExtLinOpArray: the matrix M =
// A + H D of ovext_slices_w.h on all sites of every slice, D the
// four-dimensional Wilson hopping term (VEKWilsonDslash, isotropic)
// applied slice by slice on both checkerboards. It is the operator whose
// checkerboard blocks EvenOddPrecOvExtLinOpArray holds.
//
// UnprecOvExtLinOpArray(state, Npoles, coeffP, resP, rootQ, beta,
//     OverMass, Mass, b5, c5)  the tables of OvExtSlices::create (its
//     refusals, named "UnprecOvExtLinOpArray"), D from the state, the
//     state's BC.
// operator()(chi, psi, isign)  PLUS: chi = A psi + H (D psi); MINUS: chi =
//     A^T psi + D^dag (H^T psi); then the BC's modifyF on the whole array;
//     chi resized to N5 slices. One hopping application per slice and one
//     or two site passes, in the operator's own scratch arrays.
// deriv  not provided ("Not yet implemented ", code 1).
// size() N5, subset() all, getFermBC() the state's, nFlops() 0.
#ifndef VELTRA_UNPREC_OVEXT_LINOP_ARRAY_W_H
#define VELTRA_UNPREC_OVEXT_LINOP_ARRAY_W_H

#include "actions/ferm/fermstates/ferm_createstate_factory.h"
#include "actions/ferm/linop/linearop_array.h"
#include "actions/ferm/linop/lwldslash_w_vek.h"
#include "actions/ferm/linop/ovext_slices_w.h"
#include "core/handle.h"

namespace Veltra {

class UnprecOvExtLinOpArray
    : public UnprecLinearOperatorArray<ZAM::LatticeFermion, LinkFields, LinkFields> {
 public:
  typedef ZAM::LatticeFermion T;
  typedef ZAM::multi1d<T> A;

  UnprecOvExtLinOpArray(Handle<WilsonTypeFermState> state, int Npoles, const ZAM::Real& coeffP,
                        const ZAM::multi1d<ZAM::Real>& resP, const ZAM::multi1d<ZAM::Real>& rootQ,
                        const ZAM::multi1d<ZAM::Real>& beta, const ZAM::Real& OverMass,
                        const ZAM::Real& Mass, const ZAM::Real& b5, const ZAM::Real& c5);
  ~UnprecOvExtLinOpArray() override {}

  int size() const override { return slices.size(); }
  using LinearOperatorArray<T>::operator();
  void operator()(A& chi, const A& psi, PlusMinus isign) const override;
  const WilsonTypeFermBC& getFermBC() const override { return *fbc; }
  using DiffLinearOperatorArray<T, LinkFields, LinkFields>::deriv;
  void deriv(LinkFields&, const A&, const A&, PlusMinus) const override;

 private:
  OvExtSlices slices;
  VEKWilsonDslash D;
  Handle<WilsonTypeFermBC> fbc;
  mutable A scratch1, scratch2;
};

}  // namespace Veltra

#endif
