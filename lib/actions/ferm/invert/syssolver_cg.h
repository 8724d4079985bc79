// The conjugate-gradient system solvers, the "CG_INVERTER" products of the
// four solver factories (syssolver_factories.h). Each holds a Handle on its
// operator A and a copy of its parameter record; subset() is A's. Their
// solves are collective.
//
// LinOpSysSolverCG(A, SysSolverCGParams)      A psi = chi: InvCG2System
//     (CG on the normal equations stopping on |chi - A psi|) numRestarts
//     times, each run continuing from the psi the previous one left;
//     n_count the sum, resid and converged the last run's.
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
//     "MdagMMultiSysSolverCG: shifts incompatible" and ends the job with
//     code 1. resid 0, converged (MInvCG ends the job otherwise).
//
// The registering namespaces (key `name` = "CG_INVERTER", createFerm(xml,
// path, A) reading the record at path, registerAll() once):
// LinOpSysSolverCGEnv, MdagMSysSolverCGEnv, PolyPrecSysSolverCGEnv,
// MdagMMultiSysSolverCGEnv.
#ifndef VELTRA_SYSSOLVER_CG_H
#define VELTRA_SYSSOLVER_CG_H

#include <string>

#include "actions/ferm/invert/invcg2.h"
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

// A solver that runs a normal-equation kernel numRestarts times, each run
// continuing from the psi the previous one left: iterations summed, the
// last run's residual and verdict.
template <template <class> class Kind, SystemSolverResults_t (*Kernel)(
                                           const LinearOperator<ZAM::LatticeFermion>&,
                                           const ZAM::LatticeFermion&, ZAM::LatticeFermion&,
                                           const ZAM::Real&, int)>
class RestartedCGSolver : public Kind<ZAM::LatticeFermion> {
 public:
  RestartedCGSolver(FermLinOpHandle A_, const SysSolverCGParams& p) : A(A_), invParam(p) {}
  ~RestartedCGSolver() override {}
  SystemSolverResults_t operator()(ZAM::LatticeFermion& psi,
                                   const ZAM::LatticeFermion& chi) const override {
    SystemSolverResults_t res;
    for (int i = 0; i < invParam.numRestarts; ++i) {
      const SystemSolverResults_t run = Kernel(*A, chi, psi, invParam.RsdCG, invParam.MaxCG);
      res.n_count += run.n_count;
      res.resid = run.resid;
      res.converged = run.converged;
    }
    return res;
  }
  const ZAM::OrderedSubset& subset() const override { return A->subset(); }

 private:
  FermLinOpHandle A;
  SysSolverCGParams invParam;
};

class LinOpSysSolverCG : public RestartedCGSolver<LinOpSystemSolver, InvCG2System> {
 public:
  using RestartedCGSolver::RestartedCGSolver;
};

class MdagMSysSolverCG : public RestartedCGSolver<MdagMSystemSolver, InvCG2> {
 public:
  using RestartedCGSolver::RestartedCGSolver;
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

class MdagMMultiSysSolverCG : public MdagMMultiSystemSolver<ZAM::LatticeFermion> {
 public:
  MdagMMultiSysSolverCG(FermLinOpHandle A_, const MultiSysSolverCGParams& p)
      : A(A_), invParam(p) {}
  ~MdagMMultiSysSolverCG() override {}
  SystemSolverResults_t operator()(ZAM::multi1d<ZAM::LatticeFermion>& psi,
                                   const ZAM::multi1d<ZAM::Real>& shifts,
                                   const ZAM::LatticeFermion& chi) const override;
  const ZAM::OrderedSubset& subset() const override { return A->subset(); }

 private:
  FermLinOpHandle A;
  MultiSysSolverCGParams invParam;
};

#define VELTRA_CG_SOLVER_ENV(NS, KIND)                                                   \
  namespace NS {                                                                         \
  extern const std::string name;                                                         \
  KIND<ZAM::LatticeFermion>* createFerm(ZAM::XMLReader& xml, const std::string& path,    \
                                        FermLinOpHandle A);                              \
  bool registerAll();                                                                    \
  }

VELTRA_CG_SOLVER_ENV(LinOpSysSolverCGEnv, LinOpSystemSolver)
VELTRA_CG_SOLVER_ENV(MdagMSysSolverCGEnv, MdagMSystemSolver)
VELTRA_CG_SOLVER_ENV(PolyPrecSysSolverCGEnv, PolyPrecSystemSolver)
VELTRA_CG_SOLVER_ENV(MdagMMultiSysSolverCGEnv, MdagMMultiSystemSolver)

#undef VELTRA_CG_SOLVER_ENV

}  // namespace Veltra

#endif
