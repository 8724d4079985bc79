// The propagator solve adaptors that a four-dimensional action's qprop
// hands out: each holds the action's operator and the solver its
// invLinOp built (both through Handles), runs the solver, rebuilds what
// the solver does not cover and reports the absolute true residual of the
// full, unpreconditioned system. subset() is all; nothing is printed.
//
// FermActQprop<T>(A, solver)  psi = solver(psi, chi); resid = |A psi - chi|
//     over all sites (one global sum); n_count and converged the solver's.
// PrecFermActQprop<T,P,Q>(A, solver), A even-odd preconditioned:
//     chi' = chi_o - D_oe A_ee^-1 chi_e on the odd sites; the solver runs on
//     the Schur system S psi_o = chi'_o from the odd sites of psi; then
//     psi_e = A_ee^-1 (chi_e - D_eo psi_o), so the even sites of psi on
//     entry have no effect; resid = |M psi - chi| of the full operator M
//     (unprecLinOp) on all sites; n_count and converged the solver's.
// FermAct5DQprop<T>(A, solver) and PrecFermAct5DQprop<T,P,Q>(A, solver):
//     the same on arrays of N5 = A.size() fields (the five-dimensional
//     actions' qpropT), slice by slice, the residual's slice norms added
//     before one global sum; size() is N5. psi or chi of another length ends
//     the job through ZAM_error_exit with "FA5DQprop: sizes wrong" (or
//     "PrecFA5DQprop: sizes wrong") before any solve.
// Operators are applied with PLUS. Collective.
#ifndef VELTRA_FERMACT_QPROP_H
#define VELTRA_FERMACT_QPROP_H

#include <cmath>

#include "actions/ferm/invert/syssolver_factories.h"
#include "actions/ferm/linop/eoprec_linop.h"
#include "actions/ferm/linop/linearop_array.h"
#include "core/handle.h"

namespace Veltra {

namespace qprop_detail {
// |r| with r = Apsi - chi on all sites, in Apsi.
template <class T>
ZAM::Real trueResidual(T& Apsi, const T& chi) {
  Apsi -= chi;
  return ZAM::Real(std::sqrt(ZAM::norm2(Apsi).elem().elem().elem().elem()));
}
// The same over the slices of arrays, in one global sum.
template <class T>
ZAM::Real trueResidual(ZAM::multi1d<T>& Apsi, const ZAM::multi1d<T>& chi) {
  for (int s = 0; s < chi.size(); ++s) Apsi[s] -= chi[s];
  return ZAM::Real(std::sqrt(ZAM::norm2(Apsi, ZAM::all).elem().elem().elem().elem()));
}
template <class T>
void checkSizes(const ZAM::multi1d<T>& psi, const ZAM::multi1d<T>& chi, int n5,
                const char* what) {
  if (psi.size() != n5 || chi.size() != n5) ZAM::ZAM_error_exit("%s: sizes wrong", what);
}

// A work field of the shape of chi: a field, or an array of as many slices.
template <class T>
T workLike(const T&) {
  return T();
}
template <class T>
ZAM::multi1d<T> workLike(const ZAM::multi1d<T>& chi) {
  return ZAM::multi1d<T>(chi.size());
}

// dst = a - b on the sites of s (slice by slice for arrays).
template <class T>
void differenceOn(T& dst, const ZAM::OrderedSubset& s, const T& a, const T& b) {
  dst[s] = a - b;
}
template <class T>
void differenceOn(ZAM::multi1d<T>& dst, const ZAM::OrderedSubset& s, const ZAM::multi1d<T>& a,
                  const ZAM::multi1d<T>& b) {
  for (int i = 0; i < a.size(); ++i) dst[i][s] = a[i] - b[i];
}

// The solve of the full system: psi = solver(psi, chi), then |A psi - chi|.
template <class V, class Op, class Solver>
SystemSolverResults_t solveFull(const Op& A, const Solver& solver, V& psi, const V& chi) {
  SystemSolverResults_t res = solver(psi, chi);
  V r = workLike(chi);
  A(r, psi, PLUS);
  res.resid = trueResidual(r, chi);
  return res;
}

// The solve through the Schur system of the odd sites, the even sites
// rebuilt from it, then |M psi - chi| of the unpreconditioned operator.
template <class V, class Op, class Solver>
SystemSolverResults_t solveSchur(const Op& A, const Solver& solver, V& psi, const V& chi) {
  V t1 = workLike(chi), t2 = workLike(chi), chi_prime = workLike(chi);
  A.evenEvenInvLinOp(t1, chi, PLUS);
  A.oddEvenLinOp(t2, t1, PLUS);
  differenceOn(chi_prime, ZAM::rb[1], chi, t2);
  SystemSolverResults_t res = solver(psi, chi_prime);
  A.evenOddLinOp(t2, psi, PLUS);
  differenceOn(t1, ZAM::rb[0], chi, t2);
  A.evenEvenInvLinOp(psi, t1, PLUS);
  V r = workLike(chi);
  A.unprecLinOp(r, psi, PLUS);
  res.resid = trueResidual(r, chi);
  return res;
}

// What the four adaptors hold: the operator and the solver; subset() all.
template <class Interface, class Op, class Solver>
class Adaptor : public Interface {
 public:
  Adaptor(Handle<const Op> A_, Handle<const Solver> solver_) : A(A_), solver(solver_) {}
  const ZAM::OrderedSubset& subset() const override { return ZAM::all; }

 protected:
  Handle<const Op> A;
  Handle<const Solver> solver;
};

// The five-dimensional adaptors: size() is N5.
template <class T, class Op>
class ArrayAdaptor : public Adaptor<SystemSolverArray<T>, Op, LinOpSystemSolverArray<T>> {
 public:
  using Adaptor<SystemSolverArray<T>, Op, LinOpSystemSolverArray<T>>::Adaptor;
  int size() const override { return this->A->size(); }
};
}  // namespace qprop_detail

template <class T>
class FermActQprop
    : public qprop_detail::Adaptor<SystemSolver<T>, LinearOperator<T>, LinOpSystemSolver<T>> {
 public:
  using qprop_detail::Adaptor<SystemSolver<T>, LinearOperator<T>, LinOpSystemSolver<T>>::Adaptor;
  SystemSolverResults_t operator()(T& psi, const T& chi) const override {
    return qprop_detail::solveFull(*this->A, *this->solver, psi, chi);
  }
};

template <class T, class P, class Q>
class PrecFermActQprop
    : public qprop_detail::Adaptor<SystemSolver<T>, EvenOddPrecLinearOperator<T, P, Q>,
                                   LinOpSystemSolver<T>> {
 public:
  using qprop_detail::Adaptor<SystemSolver<T>, EvenOddPrecLinearOperator<T, P, Q>,
                              LinOpSystemSolver<T>>::Adaptor;
  SystemSolverResults_t operator()(T& psi, const T& chi) const override {
    return qprop_detail::solveSchur(*this->A, *this->solver, psi, chi);
  }
};

template <class T>
class FermAct5DQprop : public qprop_detail::ArrayAdaptor<T, LinearOperatorArray<T>> {
 public:
  using qprop_detail::ArrayAdaptor<T, LinearOperatorArray<T>>::ArrayAdaptor;
  SystemSolverResults_t operator()(ZAM::multi1d<T>& psi,
                                   const ZAM::multi1d<T>& chi) const override {
    qprop_detail::checkSizes(psi, chi, this->size(), "FA5DQprop");
    return qprop_detail::solveFull(*this->A, *this->solver, psi, chi);
  }
};

template <class T, class P, class Q>
class PrecFermAct5DQprop
    : public qprop_detail::ArrayAdaptor<T, EvenOddPrecLinearOperatorArray<T, P, Q>> {
 public:
  using qprop_detail::ArrayAdaptor<T, EvenOddPrecLinearOperatorArray<T, P, Q>>::ArrayAdaptor;
  SystemSolverResults_t operator()(ZAM::multi1d<T>& psi,
                                   const ZAM::multi1d<T>& chi) const override {
    qprop_detail::checkSizes(psi, chi, this->size(), "PrecFA5DQprop");
    return qprop_detail::solveSchur(*this->A, *this->solver, psi, chi);
  }
};

}  // namespace Veltra

#endif
