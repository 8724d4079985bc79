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
}  // namespace qprop_detail

template <class T>
class FermActQprop : public SystemSolver<T> {
 public:
  FermActQprop(Handle<const LinearOperator<T>> A_, Handle<const LinOpSystemSolver<T>> solver_)
      : A(A_), solver(solver_) {}
  ~FermActQprop() override {}

  SystemSolverResults_t operator()(T& psi, const T& chi) const override {
    SystemSolverResults_t res = (*solver)(psi, chi);
    T r;
    (*A)(r, psi, PLUS);
    res.resid = qprop_detail::trueResidual(r, chi);
    return res;
  }
  const ZAM::OrderedSubset& subset() const override { return ZAM::all; }

 private:
  Handle<const LinearOperator<T>> A;
  Handle<const LinOpSystemSolver<T>> solver;
};

template <class T, class P, class Q>
class PrecFermActQprop : public SystemSolver<T> {
 public:
  PrecFermActQprop(Handle<const EvenOddPrecLinearOperator<T, P, Q>> A_,
                   Handle<const LinOpSystemSolver<T>> solver_)
      : A(A_), solver(solver_) {}
  ~PrecFermActQprop() override {}

  SystemSolverResults_t operator()(T& psi, const T& chi) const override {
    T t1, t2, chi_prime;
    A->evenEvenInvLinOp(t1, chi, PLUS);
    A->oddEvenLinOp(t2, t1, PLUS);
    chi_prime[ZAM::rb[1]] = chi - t2;
    SystemSolverResults_t res = (*solver)(psi, chi_prime);
    A->evenOddLinOp(t2, psi, PLUS);
    t1[ZAM::rb[0]] = chi - t2;
    A->evenEvenInvLinOp(psi, t1, PLUS);
    T r;
    A->unprecLinOp(r, psi, PLUS);
    res.resid = qprop_detail::trueResidual(r, chi);
    return res;
  }
  const ZAM::OrderedSubset& subset() const override { return ZAM::all; }

 private:
  Handle<const EvenOddPrecLinearOperator<T, P, Q>> A;
  Handle<const LinOpSystemSolver<T>> solver;
};

template <class T>
class FermAct5DQprop : public SystemSolverArray<T> {
 public:
  FermAct5DQprop(Handle<const LinearOperatorArray<T>> A_,
                 Handle<const LinOpSystemSolverArray<T>> solver_)
      : A(A_), solver(solver_) {}
  ~FermAct5DQprop() override {}

  int size() const override { return A->size(); }
  SystemSolverResults_t operator()(ZAM::multi1d<T>& psi,
                                   const ZAM::multi1d<T>& chi) const override {
    qprop_detail::checkSizes(psi, chi, size(), "FA5DQprop");
    SystemSolverResults_t res = (*solver)(psi, chi);
    ZAM::multi1d<T> r(size());
    (*A)(r, psi, PLUS);
    res.resid = qprop_detail::trueResidual(r, chi);
    return res;
  }
  const ZAM::OrderedSubset& subset() const override { return ZAM::all; }

 private:
  Handle<const LinearOperatorArray<T>> A;
  Handle<const LinOpSystemSolverArray<T>> solver;
};

template <class T, class P, class Q>
class PrecFermAct5DQprop : public SystemSolverArray<T> {
 public:
  PrecFermAct5DQprop(Handle<const EvenOddPrecLinearOperatorArray<T, P, Q>> A_,
                     Handle<const LinOpSystemSolverArray<T>> solver_)
      : A(A_), solver(solver_) {}
  ~PrecFermAct5DQprop() override {}

  int size() const override { return A->size(); }
  SystemSolverResults_t operator()(ZAM::multi1d<T>& psi,
                                   const ZAM::multi1d<T>& chi) const override {
    const int n5 = size();
    qprop_detail::checkSizes(psi, chi, n5, "PrecFA5DQprop");
    ZAM::multi1d<T> t1(n5), t2(n5), chi_prime(n5);
    A->evenEvenInvLinOp(t1, chi, PLUS);
    A->oddEvenLinOp(t2, t1, PLUS);
    for (int s = 0; s < n5; ++s) chi_prime[s][ZAM::rb[1]] = chi[s] - t2[s];
    SystemSolverResults_t res = (*solver)(psi, chi_prime);
    A->evenOddLinOp(t2, psi, PLUS);
    for (int s = 0; s < n5; ++s) t1[s][ZAM::rb[0]] = chi[s] - t2[s];
    A->evenEvenInvLinOp(psi, t1, PLUS);
    ZAM::multi1d<T> r(n5);
    A->unprecLinOp(r, psi, PLUS);
    res.resid = qprop_detail::trueResidual(r, chi);
    return res;
  }
  const ZAM::OrderedSubset& subset() const override { return ZAM::all; }

 private:
  Handle<const EvenOddPrecLinearOperatorArray<T, P, Q>> A;
  Handle<const LinOpSystemSolverArray<T>> solver;
};

}  // namespace Veltra

#endif
