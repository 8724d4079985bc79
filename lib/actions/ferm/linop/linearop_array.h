// The linear operators on arrays of fermion fields indexed by the fifth
// dimension (the five-dimensional operators), as the solvers, the actions
// and the propagator code see them. A five-dimensional field is a multi1d
// of N5 fields, slice s = 0 .. N5-1 the fifth coordinate; every operation
// is const, and applications communicate (every node calls them in the
// same order). Output arrays are written, not accumulated into.
//
// LinearOperatorArray<T>
//  size()     N5, the number of fifth-dimension slices.
//  operator()(chi, psi, isign)  chi = M psi (PLUS) or M^dag psi (MINUS) on
//             subset(), chi and psi of N5 fields each (distinct arrays).
//  operator()(chi, psi, isign, epsilon)  the same; epsilon is ignored.
//  subset()   the sites on which the result is defined.
//  nFlops()   floating-point operations of one application on this node
//             (0 unless a kind counts them).
// DiffLinearOperatorArray<T,P,Q>: with the fermion boundary condition
//  getFermBC() and the gauge force deriv(dU, chi, psi, isign) of chi^dag M
//  psi (chi^dag M^dag psi for MINUS), summed over the slices, whose default
//  ends the job through ZAM::fatal with "deriv: not implemented"; the
//  epsilon form calls it (epsilon ignored).
// UnprecLinearOperatorArray<T,P,Q>: an operator on all sites.
// DslashLinearOperatorArray<T,P,Q>: a hopping term applied to every slice.
//  apply(chi, psi, isign, cb)  checkerboard rb[cb] of every slice of chi
//             from checkerboard 1 - cb of the same slice of psi (chi
//             resized to size() slices when its length differs); the other
//             checkerboard of chi keeps its values.
//  operator()(chi, psi, isign)  apply on checkerboard 0, then 1.
//  deriv(dU, chi, psi, isign[, cb])  default: "deriv: not implemented".
// EvenOddPrecLinearOperatorArray<T,P,Q>: M = [[A_ee, D_eo], [D_oe, A_oo]]
//  in checkerboard blocks on every slice. Blocks, each (chi, psi, isign),
//  each writing only its target checkerboard of every slice of chi (MINUS
//  the blocks of M^dag): evenEvenLinOp, evenEvenInvLinOp, evenOddLinOp,
//  oddEvenLinOp, oddOddLinOp; their forces derivEvenEvenLinOp ..
//  derivOddOddLinOp.
//   operator()   the Schur complement S = A_oo - D_oe A_ee^-1 D_eo on the
//                odd sites, then the boundary condition on rb[1]; the even
//                sites of chi keep what oddOddLinOp left there.
//   subset()     rb[1].
//   unprecLinOp  M on all sites from the four blocks, then the boundary
//                condition on all sites.
//   derivUnprecLinOp  the sum of the four block forces, then the boundary
//                condition's zero.
//   nFlops()     oddOdd + oddEven + evenEvenInv + evenOdd block counts
//                (each 0 unless a kind counts it).
// EvenOddPrecConstDetLinearOperatorArray<T,P,Q>: A_ee and A_oo do not
//  depend on the links: deriv is minus the two hopping-block forces of the
//  Schur complement, then the boundary condition's zero; the four block
//  forces end the job with "EvenOdd: not implemented" unless a kind
//  provides them.
// MdagMLinOpArray<T>(A)  A^dag A for every isign, with A's size and subset;
//  nFlops() twice A's.
#ifndef VELTRA_LINEAROP_ARRAY_H
#define VELTRA_LINEAROP_ARRAY_H

#include "actions/ferm/linop/eoprec_linop.h"
#include "actions/ferm/linop/linearop.h"
#include "core/handle.h"

namespace Veltra {

template <class T>
class LinearOperatorArray {
 public:
  virtual ~LinearOperatorArray() {}
  virtual int size() const = 0;
  virtual void operator()(ZAM::multi1d<T>& chi, const ZAM::multi1d<T>& psi,
                          PlusMinus isign) const = 0;
  virtual void operator()(ZAM::multi1d<T>& chi, const ZAM::multi1d<T>& psi, PlusMinus isign,
                          ZAM::Real epsilon) const {
    (void)epsilon;
    (*this)(chi, psi, isign);
  }
  virtual const ZAM::OrderedSubset& subset() const = 0;
  virtual unsigned long nFlops() const { return 0; }
};

template <class T, class P, class Q>
class DiffLinearOperatorArray : public LinearOperatorArray<T> {
 public:
  ~DiffLinearOperatorArray() override {}
  virtual const FermBC<T, P, Q>& getFermBC() const = 0;
  virtual void deriv(P&, const ZAM::multi1d<T>&, const ZAM::multi1d<T>&, PlusMinus) const {
    ZAM::fatal("deriv: not implemented");
  }
  virtual void deriv(P& dU, const ZAM::multi1d<T>& chi, const ZAM::multi1d<T>& psi,
                     PlusMinus isign, const ZAM::Real& epsilon) const {
    (void)epsilon;
    deriv(dU, chi, psi, isign);
  }
};

template <class T, class P, class Q>
class UnprecLinearOperatorArray : public DiffLinearOperatorArray<T, P, Q> {
 public:
  ~UnprecLinearOperatorArray() override {}
  const ZAM::OrderedSubset& subset() const override { return ZAM::all; }
};

template <class T, class P, class Q>
class DslashLinearOperatorArray : public DiffLinearOperatorArray<T, P, Q> {
 public:
  typedef ZAM::multi1d<T> A;
  ~DslashLinearOperatorArray() override {}

  using LinearOperatorArray<T>::operator();
  void operator()(A& chi, const A& psi, PlusMinus isign) const override {
    if (chi.size() != this->size()) chi.resize(this->size());
    apply(chi, psi, isign, 0);
    apply(chi, psi, isign, 1);
  }

  using DiffLinearOperatorArray<T, P, Q>::deriv;
  void deriv(P&, const A&, const A&, PlusMinus) const override {
    ZAM::fatal("deriv: not implemented");
  }

  virtual void apply(A& chi, const A& psi, PlusMinus isign, int cb) const = 0;
  virtual void deriv(P&, const A&, const A&, PlusMinus, int) const {
    ZAM::fatal("deriv: not implemented");
  }
};

template <class T, class P, class Q>
class EvenOddPrecLinearOperatorArray : public DiffLinearOperatorArray<T, P, Q> {
 public:
  typedef ZAM::multi1d<T> A;
  ~EvenOddPrecLinearOperatorArray() override {}

  using LinearOperatorArray<T>::operator();
  void operator()(A& chi, const A& psi, PlusMinus isign) const override {
    linop_detail::schurComplement(*this, chi, psi, isign);
  }
  const ZAM::OrderedSubset& subset() const override { return ZAM::rb[1]; }
  unsigned long nFlops() const override {
    return oddOddNFlops() + oddEvenNFlops() + evenEvenInvNFlops() + evenOddNFlops();
  }

  virtual void evenEvenLinOp(A& chi, const A& psi, PlusMinus isign) const = 0;
  virtual void evenEvenInvLinOp(A& chi, const A& psi, PlusMinus isign) const = 0;
  virtual void evenOddLinOp(A& chi, const A& psi, PlusMinus isign) const = 0;
  virtual void oddEvenLinOp(A& chi, const A& psi, PlusMinus isign) const = 0;
  virtual void oddOddLinOp(A& chi, const A& psi, PlusMinus isign) const = 0;
  virtual void unprecLinOp(A& chi, const A& psi, PlusMinus isign) const {
    linop_detail::assembleBlocks(*this, chi, psi, isign);
    this->getFermBC().modifyF(chi);
  }

  virtual void derivEvenEvenLinOp(P& dU, const A& chi, const A& psi, PlusMinus isign) const = 0;
  virtual void derivEvenOddLinOp(P& dU, const A& chi, const A& psi, PlusMinus isign) const = 0;
  virtual void derivOddEvenLinOp(P& dU, const A& chi, const A& psi, PlusMinus isign) const = 0;
  virtual void derivOddOddLinOp(P& dU, const A& chi, const A& psi, PlusMinus isign) const = 0;
  virtual void derivUnprecLinOp(P& dU, const A& chi, const A& psi, PlusMinus isign) const {
    linop_detail::sumBlockForces(*this, dU, chi, psi, isign);
    this->getFermBC().zero(dU);
  }

  virtual unsigned long evenEvenNFlops() const { return 0; }
  virtual unsigned long evenOddNFlops() const { return 0; }
  virtual unsigned long oddEvenNFlops() const { return 0; }
  virtual unsigned long oddOddNFlops() const { return 0; }
  virtual unsigned long evenEvenInvNFlops() const { return 0; }
};

template <class T, class P, class Q>
class EvenOddPrecConstDetLinearOperatorArray : public EvenOddPrecLinearOperatorArray<T, P, Q> {
 public:
  typedef ZAM::multi1d<T> A;
  ~EvenOddPrecConstDetLinearOperatorArray() override {}

  const ZAM::OrderedSubset& subset() const override { return ZAM::rb[1]; }

  using DiffLinearOperatorArray<T, P, Q>::deriv;
  void deriv(P& dU, const A& chi, const A& psi, PlusMinus isign) const override {
    linop_detail::constDetSchurForce(*this, dU, chi, psi, isign);
  }

  VELTRA_EVENODD_BLOCK_FORCES_NOT_IMPLEMENTED_OF(A, , override)
};

// chi = M^dag M psi over arrays of M's length.
template <class T, class Op>
void applyMdagMArray(const Op& M, ZAM::multi1d<T>& chi, const ZAM::multi1d<T>& psi) {
  ZAM::multi1d<T> tmp(M.size());
  M(tmp, psi, PLUS);
  M(chi, tmp, MINUS);
}

template <class T>
class MdagMLinOpArray : public LinearOperatorArray<T> {
 public:
  explicit MdagMLinOpArray(Handle<const LinearOperatorArray<T>> A_) : M(A_) {}
  ~MdagMLinOpArray() override {}
  int size() const override { return M->size(); }
  using LinearOperatorArray<T>::operator();
  void operator()(ZAM::multi1d<T>& chi, const ZAM::multi1d<T>& psi, PlusMinus) const override {
    applyMdagMArray(*M, chi, psi);
  }
  const ZAM::OrderedSubset& subset() const override { return M->subset(); }
  unsigned long nFlops() const override { return 2 * M->nFlops(); }

 private:
  Handle<const LinearOperatorArray<T>> M;
};

}  // namespace Veltra

#endif
