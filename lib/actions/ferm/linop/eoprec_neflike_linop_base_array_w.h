// The common body of the even-odd preconditioned NEF-type operators on N5
// slices (EvenOddPrecNEFDWLinOpArray, EvenOddPrecGenNEFDWLinOpArray,
// EvenOddPrecOvDWLinOpArray): the operator M = A + D B of nef_slices_w.h
// in checkerboard blocks, with D the array Wilson hopping term
// (VEKWilsonDslashArray, isotropic) and the fifth-dimension blocks A and B
// acting site by site:
//   evenEven / oddOdd = applyDiag on 0 / 1: A (A^T for MINUS);
//   evenEvenInv = applyDiagInv on 0: the exact inverse of A (of A^T), by
//     one forward and one backward sweep over the slices with the mass
//     corner eliminated (no solver);
//   evenOdd / oddEven = applyOffDiag on 0 / 1: D B psi from the other
//     checkerboard (B^T D^dag psi for MINUS).
// Each block writes only its target checkerboard of every slice of chi
// (resized to N5 slices when its length differs); chi and psi distinct.
//
// create(owner, state, WilsonMass, b5, c5, m_q, N5)  (for the kinds'
//     constructors) the coefficient tables of NEFSlices::create (its
//     refusals, named by owner, with the exact inverse required) and D
//     from the state for N5 slices.
// operator()(chi, psi, isign)  the Schur complement A_oo - D_oe A_ee^-1
//     D_eo on the odd sites (its adjoint for MINUS), then the BC on rb[1]:
//     two hopping applications (one kernel call each for all slices) and
//     the fifth-dimension passes between them (PLUS: B on the odd sites,
//     B A^-1 on the even ones, A psi minus the hopped field; MINUS: A^-T
//     B^T, then A^T psi - B^T of the hopped field; B A^-1 and A^-T B^T are
//     one pass each where NEFSlices folds them), in the operator's own
//     scratch fields, so an application allocates nothing. The even sites
//     of chi are not written.
// applyDerivOffDiag(dU, chi, psi, isign, cb)  the force of chi^dag (block
//     from 1 - cb to cb) psi: D's array force of sink checkerboard cb
//     between chi and B psi (PLUS), or between B chi and psi (MINUS).
//     The kinds that have forces make their hopping-block forces of it.
// Dminus(chi, psi, isign, s5)  (1 - c5[s5] D_W) psi on all sites, D^dag
//     for MINUS (the single-field hopping term on both checkerboards).
// size() N5, getFermBC() the hopping term's, nFlops() 0 (the kinds count
//     nothing); the base's unprecLinOp assembles M from the blocks.
#ifndef VELTRA_EOPREC_NEFLIKE_LINOP_BASE_ARRAY_W_H
#define VELTRA_EOPREC_NEFLIKE_LINOP_BASE_ARRAY_W_H

#include <string>
#include <vector>

#include "actions/ferm/fermstates/ferm_createstate_factory.h"
#include "actions/ferm/linop/eoprec_dwflike_linop_base_array_w.h"
#include "actions/ferm/linop/lwldslash_array_vek_w.h"
#include "actions/ferm/linop/nef_slices_w.h"
#include "core/handle.h"

namespace Veltra {

class EvenOddPrecNEFLikeLinOpBaseArray
    : public EvenOddPrecDWLikeLinOpBaseArray<ZAM::LatticeFermion, LinkFields, LinkFields> {
 public:
  typedef ZAM::LatticeFermion T;
  typedef ZAM::multi1d<T> A;
  ~EvenOddPrecNEFLikeLinOpBaseArray() override {}

  int size() const override { return slices.size(); }
  using LinearOperatorArray<T>::operator();
  void operator()(A& chi, const A& psi, PlusMinus isign) const override;
  const WilsonTypeFermBC& getFermBC() const override { return D.getFermBC(); }

  VELTRA_DWFLIKE_BLOCKS(A)

  void Dminus(T& chi, const T& psi, PlusMinus isign, int s5) const override;

 protected:
  EvenOddPrecNEFLikeLinOpBaseArray() {}
  void create(const std::string& owner, Handle<WilsonTypeFermState> state, double WilsonMass,
              const std::vector<double>& b5, const std::vector<double>& c5, double m_q, int N5);

 private:
  NEFSlices slices;
  VEKWilsonDslashArray D;
  mutable A scratch1, scratch2, scratch3;
};

}  // namespace Veltra

#endif
