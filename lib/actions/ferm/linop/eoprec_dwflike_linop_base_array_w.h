// The base of the even-odd preconditioned domain-wall-like operators on
// arrays of N5 slices: an even-odd operator whose diagonal blocks do not
// depend on the links (EvenOddPrecConstDetLinearOperatorArray) that also
// gives the four-dimensional D-minus factor of one slice.
//
// Dminus(chi, psi, isign, s5)  chi = D-minus of slice s5 applied to the
//     four-dimensional psi (its adjoint for MINUS); each kind says what it
//     is, and a kind without one ends the job.
//
// The block interface of a kind, in its class body (A its array type):
//  VELTRA_DWFLIKE_BLOCKS(A)  declares the kind's block members, each on
//      checkerboard cb of every slice: applyDiag, applyDiagInv and
//      applyOffDiag (chi, psi, isign, cb) and applyDerivOffDiag(dU, chi,
//      psi, isign, cb) (the kind defines them); and makes the blocks of
//      them: evenEven / oddOdd = applyDiag on 0 / 1,
//      evenEvenInv = applyDiagInv on 0, evenOdd / oddEven = applyOffDiag on
//      0 / 1;
//  VELTRA_DWFLIKE_BLOCK_FORCES(A)  the diagonal block forces Nd zero fields
//      (the diagonal blocks hold no links), the hopping ones
//      applyDerivOffDiag on 0 / 1.
#ifndef VELTRA_EOPREC_DWFLIKE_LINOP_BASE_ARRAY_W_H
#define VELTRA_EOPREC_DWFLIKE_LINOP_BASE_ARRAY_W_H

#include "actions/ferm/linop/linearop_array.h"

namespace Veltra {

template <class T, class P, class Q>
class EvenOddPrecDWLikeLinOpBaseArray : public EvenOddPrecConstDetLinearOperatorArray<T, P, Q> {
 public:
  ~EvenOddPrecDWLikeLinOpBaseArray() override {}
  virtual void Dminus(T& chi, const T& psi, PlusMinus isign, int s5) const = 0;
};

}  // namespace Veltra

#define VELTRA_DWFLIKE_BLOCKS(A)                                                   \
  void applyDiag(A& chi, const A& psi, PlusMinus isign, int cb) const;             \
  void applyDiagInv(A& chi, const A& psi, PlusMinus isign, int cb) const;          \
  void applyOffDiag(A& chi, const A& psi, PlusMinus isign, int cb) const;          \
  void applyDerivOffDiag(LinkFields& dU, const A& chi, const A& psi, PlusMinus isign, \
                         int cb) const;                                            \
  void evenEvenLinOp(A& chi, const A& psi, PlusMinus isign) const override {       \
    applyDiag(chi, psi, isign, 0);                                                 \
  }                                                                                \
  void evenEvenInvLinOp(A& chi, const A& psi, PlusMinus isign) const override {    \
    applyDiagInv(chi, psi, isign, 0);                                              \
  }                                                                                \
  void evenOddLinOp(A& chi, const A& psi, PlusMinus isign) const override {        \
    applyOffDiag(chi, psi, isign, 0);                                              \
  }                                                                                \
  void oddEvenLinOp(A& chi, const A& psi, PlusMinus isign) const override {        \
    applyOffDiag(chi, psi, isign, 1);                                              \
  }                                                                                \
  void oddOddLinOp(A& chi, const A& psi, PlusMinus isign) const override {         \
    applyDiag(chi, psi, isign, 1);                                                 \
  }

#define VELTRA_DWFLIKE_BLOCK_FORCES(A)                                             \
  void derivEvenEvenLinOp(LinkFields& dU, const A&, const A&, PlusMinus) const override { \
    zeroForce(dU);                                                                 \
  }                                                                                \
  void derivEvenOddLinOp(LinkFields& dU, const A& chi, const A& psi,              \
                         PlusMinus isign) const override {                         \
    applyDerivOffDiag(dU, chi, psi, isign, 0);                                     \
  }                                                                                \
  void derivOddEvenLinOp(LinkFields& dU, const A& chi, const A& psi,              \
                         PlusMinus isign) const override {                         \
    applyDerivOffDiag(dU, chi, psi, isign, 1);                                     \
  }                                                                                \
  void derivOddOddLinOp(LinkFields& dU, const A&, const A&, PlusMinus) const override {   \
    zeroForce(dU);                                                                 \
  }

#endif
