// What the even-odd Wilson-type operators share: off-diagonal blocks that
// are -D/2, D a Wilson hopping term held by value.
//
// EvenOddHoppingBlocks<Base, Dslash>  (Base an even-odd operator interface
//   of eoprec_linop.h, Dslash a WilsonDslashBase kind)
//  evenOddLinOp, oddEvenLinOp  -1/2 times D.apply on checkerboard 0 and 1;
//      each writes only its target checkerboard of chi.
//  derivEvenOddLinOp, derivOddEvenLinOp  -1/2 times the hopping-term force
//      on checkerboard 0 and 1.
//  getFermBC()  the hopping term's, the state's.
//  scratch  one fermion field of work space for the kinds' fused Schur
//      complements (the operator is applied by one caller at a time).
// EvenOddPrecHoppingLinOp<Dslash>  the blocks on a const-det even-odd
//   operator (diagonal blocks that do not depend on the links), the base of
//   the even-odd Wilson and parity-Wilson operators: derivEvenEvenLinOp,
//   derivOddOddLinOp Nd zero fields; deriv is the Schur-complement force of
//   the const-det base.
// The kinds supply the diagonal blocks, create (which creates D) and, if
// they fuse it, operator().
#ifndef VELTRA_EOPREC_HOPPING_LINOP_W_H
#define VELTRA_EOPREC_HOPPING_LINOP_W_H

#include "actions/ferm/fermstates/ferm_createstate_factory.h"
#include "actions/ferm/linop/eoprec_linop.h"
#include "actions/ferm/linop/lwldslash_base_w.h"
#include "core/handle.h"
#include "util/gauge/subset_sites.h"

namespace Veltra {

template <class Base, class Dslash>
class EvenOddHoppingBlocks : public Base {
 protected:
  typedef ZAM::LatticeFermion T;

 public:
  const FermBC<T, LinkFields, LinkFields>& getFermBC() const override { return D.getFermBC(); }

  void evenOddLinOp(T& chi, const T& psi, PlusMinus isign) const override {
    halfHopping(D, chi, psi, isign, 0);
  }
  void oddEvenLinOp(T& chi, const T& psi, PlusMinus isign) const override {
    halfHopping(D, chi, psi, isign, 1);
  }

  void derivEvenOddLinOp(LinkFields& dU, const T& chi, const T& psi,
                         PlusMinus isign) const override {
    halfHoppingForce(D, dU, chi, psi, isign, 0);
  }
  void derivOddEvenLinOp(LinkFields& dU, const T& chi, const T& psi,
                         PlusMinus isign) const override {
    halfHoppingForce(D, dU, chi, psi, isign, 1);
  }

 protected:
  Dslash D;
  // Work space of the fused Schur complements, so that an application
  // allocates nothing: D_eo psi on its even sites, then D_oe of that on its
  // odd sites (a hopping application reads one checkerboard and writes the
  // other, so both fit in one field).
  mutable T scratch;
};

template <class Dslash>
class EvenOddPrecHoppingLinOp
    : public EvenOddHoppingBlocks<
          EvenOddPrecConstDetLinearOperator<ZAM::LatticeFermion, LinkFields, LinkFields>, Dslash> {
  typedef ZAM::LatticeFermion T;

 public:
  void derivEvenEvenLinOp(LinkFields& dU, const T&, const T&, PlusMinus) const override {
    zeroForce(dU);
  }
  void derivOddOddLinOp(LinkFields& dU, const T&, const T&, PlusMinus) const override {
    zeroForce(dU);
  }
};

}  // namespace Veltra

#endif
