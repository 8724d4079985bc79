// The linear operators on fermion fields: the sign and chirality
// enumerations, the plain and differentiable operator interfaces, the
// unpreconditioned kind and the hopping-term kind. The even-odd kinds are in
// eoprec_linop.h.
//
// T is the fermion field (LatticeFermion, LatticeStaggeredFermion), P the
// gauge field and Q the force, both LinkFields (Nd colour-matrix fields).
// Every operation is const: applying an operator or its force never changes
// it. Applications and forces communicate (shifts, global sums, the hopping
// kernel's face exchange), so every node calls them in the same order.
//
// PlusMinus  PLUS = +1 applies the operator, MINUS = -1 its adjoint;
//            oppositeSign(s) is MINUS for PLUS and PLUS otherwise.
// Chirality  CH_PLUS = 1, CH_MINUS = -1 (an int: other values, 0 for none,
//            are representable).
//
// LinearOperator<T>
//  operator()(chi, psi, isign)  chi = M psi (PLUS) or M^dag psi (MINUS) on
//      subset(); chi is the output, psi the input (distinct fields).
//  operator()(chi, psi, isign, epsilon)  the same; epsilon is ignored.
//  subset()   the sites on which the result is defined.
//  nFlops()   floating-point operations of one application on this node (0
//             unless a kind counts them).
// DiffLinearOperator<T,P,Q>: a LinearOperator with a gauge force.
//  getFermBC()  the fermion boundary condition each application and force
//             ends with.
//  deriv(dU, chi, psi, isign)  the force of chi^dag M psi (chi^dag M^dag psi
//             for MINUS): dU[mu](x) is the derivative with respect to the
//             link U_mu(x) of the terms in which U_mu(x) appears unadjoined,
//             so d/dh of chi^dag M psi under U -> U + h X U is the sum over
//             x, mu of tr(X U dU) for the PLUS force of (chi, psi) plus the
//             conjugate of that sum for the MINUS force of (psi, chi). The
//             default ends the job through ZAM::fatal with "deriv: not
//             implemented".
//  deriv(dU, chi, psi, isign, epsilon)  the same; epsilon is ignored.
// UnprecLinearOperator<T,P,Q>: an operator on all sites (subset() is all).
// DslashLinearOperator<T,P,Q>: a hopping term applied per checkerboard.
//  apply(chi, psi, isign, cb)  fills the sites of checkerboard rb[cb] of chi
//             from the other checkerboard of psi; other sites of chi keep
//             their values.
//  operator()(chi, psi, isign)  apply on checkerboard 0, then 1.
//  deriv(dU, chi, psi, isign, cb)  the force restricted to sink
//             checkerboard cb; the default, like the four-argument deriv,
//             ends the job through ZAM::fatal with "deriv: not implemented".
#ifndef VELTRA_LINEAROP_H
#define VELTRA_LINEAROP_H

#include "actions/ferm/fermbcs/fermbc.h"
#include "actions/ferm/linop/plus_minus.h"
#include "zam.h"

namespace Veltra {

// A fixed underlying type: 0 (no chirality) and other values read in are
// well-defined ints that the operators can refuse.
enum Chirality : int { CH_PLUS = 1, CH_MINUS = -1 };

inline PlusMinus oppositeSign(PlusMinus isign) { return isign == PLUS ? MINUS : PLUS; }

template <class T>
class LinearOperator {
 public:
  virtual ~LinearOperator() {}

  virtual void operator()(T& chi, const T& psi, PlusMinus isign) const = 0;
  virtual void operator()(T& chi, const T& psi, PlusMinus isign, ZAM::Real epsilon) const {
    (void)epsilon;
    (*this)(chi, psi, isign);
  }
  virtual const ZAM::OrderedSubset& subset() const = 0;
  virtual unsigned long nFlops() const { return 0; }
};

template <class T, class P, class Q>
class DiffLinearOperator : public LinearOperator<T> {
 public:
  ~DiffLinearOperator() override {}

  virtual const FermBC<T, P, Q>& getFermBC() const = 0;

  virtual void deriv(P&, const T&, const T&, PlusMinus) const {
    ZAM::fatal("deriv: not implemented");
  }
  virtual void deriv(P& dU, const T& chi, const T& psi, PlusMinus isign,
                     const ZAM::Real& epsilon) const {
    (void)epsilon;
    deriv(dU, chi, psi, isign);
  }
};

template <class T, class P, class Q>
class UnprecLinearOperator : public DiffLinearOperator<T, P, Q> {
 public:
  ~UnprecLinearOperator() override {}
  const ZAM::OrderedSubset& subset() const override { return ZAM::all; }
};

template <class T, class P, class Q>
class DslashLinearOperator : public DiffLinearOperator<T, P, Q> {
 public:
  ~DslashLinearOperator() override {}

  using LinearOperator<T>::operator();
  void operator()(T& chi, const T& psi, PlusMinus isign) const override {
    apply(chi, psi, isign, 0);
    apply(chi, psi, isign, 1);
  }

  using DiffLinearOperator<T, P, Q>::deriv;
  void deriv(P&, const T&, const T&, PlusMinus) const override {
    ZAM::fatal("deriv: not implemented");
  }

  virtual void apply(T& chi, const T& psi, PlusMinus isign, int cb) const = 0;
  virtual void deriv(P&, const T&, const T&, PlusMinus, int) const {
    ZAM::fatal("deriv: not implemented");
  }
};

}  // namespace Veltra

#endif
