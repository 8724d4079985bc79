// The conjugate-gradient system solvers, the "CG_INVERTER" products of the
// four solver factories (syssolver_factories.h). Each holds a Handle on its
// operator A and a copy of its parameter record; subset() is A's. Their
// solves are collective.
//
// LinOpSysSolverCG(A, SysSolverCGParams)      A psi = chi through the
//     normal equations: chi' = A^dag chi, then InvCG2(A, chi', psi)
//     numRestarts times, each run continuing from the psi the previous one
//     left; n_count the sum, resid and converged the last run's. RsdCG is
//     thus the tolerance of the normal equations, |chi' - A^dag A psi| <=
//     RsdCG |chi'|; the propagator adaptors report the true residual of
//     the system.
// MdagMSysSolverCG(A, SysSolverCGParams)      A^dag A psi = chi: InvCG2 on
//     chi numRestarts times, folded the same way.
// PolyPrecSysSolverCG(A, SysSolverCGParams)   A must be a polynomial-
//     preconditioned operator (also a PolyPrecSource: A = H P H with H =
//     gamma5 D, P hermitian positive definite); otherwise the Handle's
//     cast message and code 1 when it is made. Solves D psi = chi: InvCG1 once on
//     H P H psi = H P gamma5 chi, which D psi = chi implies and which has
//     D^-1 chi as its one solution; numRestarts is not used. The result is
//     the kernel's (resid the residual of the preconditioned system).
// MdagMMultiSysSolverCG(A, MultiSysSolverCGParams)  (A + shift_i) psi_i =
//     chi for the hermitian A: MInvCG with RsdCG's one value for every
//     shift, or its values one per shift; any other count prints
//     "MdagMMultiSysSolverCG: shifts incompatible" and ends the job through
//     ZAM::fatal. resid 0, converged (MInvCG ends the job otherwise).
//
// LinOpSysSolverCGArray, MdagMSysSolverCGArray, MdagMMultiSysSolverCGArray
//     the same on arrays of fermion fields (the array kernels); size() the
//     operator's.
//
// The registering namespaces (key `name` = "CG_INVERTER", createFerm(xml,
// path, A) reading the record at path, registerAll() once):
// LinOpSysSolverCGEnv, MdagMSysSolverCGEnv, PolyPrecSysSolverCGEnv,
// MdagMMultiSysSolverCGEnv and the array ones LinOpSysSolverCGArrayEnv,
// MdagMSysSolverCGArrayEnv, MdagMMultiSysSolverCGArrayEnv.
#ifndef VELTRA_SYSSOLVER_CG_H
#define VELTRA_SYSSOLVER_CG_H

#include <string>

#include "actions/ferm/invert/invcg2.h"
#include "actions/ferm/invert/minvcg.h"
#include "actions/ferm/invert/syssolver_cg_params.h"
#include "actions/ferm/invert/syssolver_factories.h"

namespace Veltra {

// What the polynomial-preconditioned solver needs of its operator A = H P H
// (H = gamma5 D) beyond the application: the operator kind implements this
// interface beside LinearOperator.
//  preconditionedSource(chi2, chi)  chi2 = H P gamma5 chi on A's subset.
class PolyPrecSource {
 public:
  virtual ~PolyPrecSource() {}
  virtual void preconditionedSource(ZAM::LatticeFermion& chi2,
                                    const ZAM::LatticeFermion& chi) const = 0;
};

// A solver that runs InvCG2 numRestarts times, each run continuing from
// the psi the previous one left: iterations summed, the last run's
// residual and verdict. Kind is the solver kind, Op the operator
// (LinearOperator or LinearOperatorArray), F its field. With FormsNormal
// the kernel gets A^dag chi (the solver of A psi = chi); otherwise chi as
// it is (the solver of A^dag A psi = chi).
template <class Kind, class Op, class F, bool FormsNormal>
class RestartedCGSolver : public Kind {
 public:
  RestartedCGSolver(Handle<const Op> A_, const SysSolverCGParams& p) : A(A_), invParam(p) {}
  ~RestartedCGSolver() override {}
  SystemSolverResults_t operator()(F& psi, const F& chi) const override {
    if (!FormsNormal) return restarts(psi, chi);
    F chi_normal(chi);
    (*A)(chi_normal, chi, MINUS);
    return restarts(psi, chi_normal);
  }
  const ZAM::OrderedSubset& subset() const override { return A->subset(); }
  // The number of slices (array kinds).
  int size() const { return A->size(); }

 private:
  SystemSolverResults_t restarts(F& psi, const F& chi) const {
    SystemSolverResults_t res;
    for (int i = 0; i < invParam.numRestarts; ++i) {
      const SystemSolverResults_t run = InvCG2(*A, chi, psi, invParam.RsdCG, invParam.MaxCG);
      res.n_count += run.n_count;
      res.resid = run.resid;
      res.converged = run.converged;
    }
    return res;
  }

  Handle<const Op> A;
  SysSolverCGParams invParam;
};

typedef ZAM::multi1d<ZAM::LatticeFermion> FermArray;

class LinOpSysSolverCG
    : public RestartedCGSolver<LinOpSystemSolver<ZAM::LatticeFermion>,
                               LinearOperator<ZAM::LatticeFermion>, ZAM::LatticeFermion, true> {
 public:
  using RestartedCGSolver::RestartedCGSolver;
};

class MdagMSysSolverCG
    : public RestartedCGSolver<MdagMSystemSolver<ZAM::LatticeFermion>,
                               LinearOperator<ZAM::LatticeFermion>, ZAM::LatticeFermion, false> {
 public:
  using RestartedCGSolver::RestartedCGSolver;
};

class LinOpSysSolverCGArray
    : public RestartedCGSolver<LinOpSystemSolverArray<ZAM::LatticeFermion>,
                               LinearOperatorArray<ZAM::LatticeFermion>, FermArray, true> {
 public:
  using RestartedCGSolver::RestartedCGSolver;
  int size() const override { return RestartedCGSolver::size(); }
};

class MdagMSysSolverCGArray
    : public RestartedCGSolver<MdagMSystemSolverArray<ZAM::LatticeFermion>,
                               LinearOperatorArray<ZAM::LatticeFermion>, FermArray, false> {
 public:
  using RestartedCGSolver::RestartedCGSolver;
  int size() const override { return RestartedCGSolver::size(); }
};

class PolyPrecSysSolverCG : public PolyPrecSystemSolver<ZAM::LatticeFermion> {
 public:
  PolyPrecSysSolverCG(FermLinOpHandle A_, const SysSolverCGParams& p);
  ~PolyPrecSysSolverCG() override {}
  SystemSolverResults_t operator()(ZAM::LatticeFermion& psi,
                                   const ZAM::LatticeFermion& chi) const override;
  const ZAM::OrderedSubset& subset() const override { return A->subset(); }

 private:
  FermLinOpHandle A;
  Handle<const PolyPrecSource> source;
  SysSolverCGParams invParam;
};

// The multi-shift solvers: the residual target of every shift from the
// record (one value for all, or one per shift), then MInvCG once.
template <class Kind, class Op, class F>
class MultiShiftCGSolver : public Kind {
 public:
  MultiShiftCGSolver(Handle<const Op> A_, const MultiSysSolverCGParams& p)
      : A(A_), invParam(p) {}
  ~MultiShiftCGSolver() override {}
  SystemSolverResults_t operator()(ZAM::multi1d<F>& psi, const ZAM::multi1d<ZAM::Real>& shifts,
                                   const F& chi) const override;
  const ZAM::OrderedSubset& subset() const override { return A->subset(); }
  int size() const { return A->size(); }

 private:
  Handle<const Op> A;
  MultiSysSolverCGParams invParam;
};

template <class Kind, class Op, class F>
 SystemSolverResults_t MultiShiftCGSolver<Kind, Op, F>::operator()(
    ZAM::multi1d<F>& psi, const ZAM::multi1d<ZAM::Real>& shifts, const F& chi) const {
  ZAM::multi1d<ZAM::Real> rsd;
  if (!residualsPerShift(invParam, shifts.size(), rsd))
    ZAM::fatal("MdagMMultiSysSolverCG: shifts incompatible");
  SystemSolverResults_t res;
  MInvCG(*A, chi, psi, shifts, rsd, invParam.MaxCG, res.n_count);
  res.resid = ZAM::Real(0.0);
  res.converged = true;
  return res;
}

class MdagMMultiSysSolverCG
    : public MultiShiftCGSolver<MdagMMultiSystemSolver<ZAM::LatticeFermion>,
                                LinearOperator<ZAM::LatticeFermion>, ZAM::LatticeFermion> {
 public:
  using MultiShiftCGSolver::MultiShiftCGSolver;
};

class MdagMMultiSysSolverCGArray
    : public MultiShiftCGSolver<MdagMMultiSystemSolverArray<ZAM::LatticeFermion>,
                                LinearOperatorArray<ZAM::LatticeFermion>, FermArray> {
 public:
  using MultiShiftCGSolver::MultiShiftCGSolver;
  int size() const override { return MultiShiftCGSolver::size(); }
};

#define VELTRA_CG_SOLVER_ENV(NS, KIND, OPHANDLE)                                         \
  namespace NS {                                                                         \
  extern const std::string name;                                                         \
  KIND<ZAM::LatticeFermion>* createFerm(ZAM::XMLReader& xml, const std::string& path,    \
                                        OPHANDLE A);                                     \
  bool registerAll();                                                                    \
  }

VELTRA_CG_SOLVER_ENV(LinOpSysSolverCGEnv, LinOpSystemSolver, FermLinOpHandle)
VELTRA_CG_SOLVER_ENV(MdagMSysSolverCGEnv, MdagMSystemSolver, FermLinOpHandle)
VELTRA_CG_SOLVER_ENV(PolyPrecSysSolverCGEnv, PolyPrecSystemSolver, FermLinOpHandle)
VELTRA_CG_SOLVER_ENV(MdagMMultiSysSolverCGEnv, MdagMMultiSystemSolver, FermLinOpHandle)
VELTRA_CG_SOLVER_ENV(LinOpSysSolverCGArrayEnv, LinOpSystemSolverArray, FermLinOpArrayHandle)
VELTRA_CG_SOLVER_ENV(MdagMSysSolverCGArrayEnv, MdagMSystemSolverArray, FermLinOpArrayHandle)
VELTRA_CG_SOLVER_ENV(MdagMMultiSysSolverCGArrayEnv, MdagMMultiSystemSolverArray,
                     FermLinOpArrayHandle)

#undef VELTRA_CG_SOLVER_ENV

}  // namespace Veltra

#endif
