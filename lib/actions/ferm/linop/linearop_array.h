// The linear operators on arrays of fermion fields indexed by the fifth
// dimension (the five-dimensional operators), as the solvers see them.
//
// LinearOperatorArray<T>
//  size()     N5, the number of fifth-dimension slices.
//  operator()(chi, psi, isign)  chi = M psi (PLUS) or M^dag psi (MINUS) on
//             subset(), chi and psi of N5 fields each (distinct arrays).
//  subset()   the sites on which the result is defined.
//  nFlops()   floating-point operations of one application on this node
//             (0 unless a kind counts them).
// DiffLinearOperatorArray<T,P,Q>: with the fermion boundary condition and
//  a gauge force whose default ends the job through ZAM::fatal with
//  "deriv: not implemented".
// EvenOddPrecLinearOperatorArray<T,P,Q>: the Schur complement on the odd
//  sites, S = A_oo - D_oe A_ee^-1 D_eo, from the blocks evenEvenInvLinOp,
//  evenOddLinOp, oddEvenLinOp, oddOddLinOp (each writing only its target
//  checkerboard of every slice); unprecLinOp the full operator on all
//  sites.
// MdagMLinOpArray<T>(A)  A^dag A for every isign, with A's size and subset.
// Applications communicate: every node calls them in the same order.
#ifndef VELTRA_LINEAROP_ARRAY_H
#define VELTRA_LINEAROP_ARRAY_H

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
};

template <class T, class P, class Q>
class EvenOddPrecLinearOperatorArray : public DiffLinearOperatorArray<T, P, Q> {
 public:
  typedef ZAM::multi1d<T> A;
  ~EvenOddPrecLinearOperatorArray() override {}

  void operator()(A& chi, const A& psi, PlusMinus isign) const override {
    A tmp1(this->size()), tmp2(this->size());
    evenOddLinOp(tmp1, psi, isign);
    evenEvenInvLinOp(tmp2, tmp1, isign);
    oddEvenLinOp(tmp1, tmp2, isign);
    oddOddLinOp(chi, psi, isign);
    for (int s = 0; s < this->size(); ++s) chi[s][ZAM::rb[1]] -= tmp1[s];
  }
  const ZAM::OrderedSubset& subset() const override { return ZAM::rb[1]; }

  virtual void evenEvenInvLinOp(A& chi, const A& psi, PlusMinus isign) const = 0;
  virtual void evenOddLinOp(A& chi, const A& psi, PlusMinus isign) const = 0;
  virtual void oddEvenLinOp(A& chi, const A& psi, PlusMinus isign) const = 0;
  virtual void oddOddLinOp(A& chi, const A& psi, PlusMinus isign) const = 0;
  virtual void unprecLinOp(A& chi, const A& psi, PlusMinus isign) const = 0;
};

template <class T>
class MdagMLinOpArray : public LinearOperatorArray<T> {
 public:
  explicit MdagMLinOpArray(Handle<const LinearOperatorArray<T>> A_) : M(A_) {}
  ~MdagMLinOpArray() override {}
  int size() const override { return M->size(); }
  void operator()(ZAM::multi1d<T>& chi, const ZAM::multi1d<T>& psi, PlusMinus) const override {
    ZAM::multi1d<T> tmp(M->size());
    (*M)(tmp, psi, PLUS);
    (*M)(chi, tmp, MINUS);
  }
  const ZAM::OrderedSubset& subset() const override { return M->subset(); }
  unsigned long nFlops() const override { return 2 * M->nFlops(); }

 private:
  Handle<const LinearOperatorArray<T>> M;
};

}  // namespace Veltra

#endif
