// The conjugate-gradient system solvers, their registration and the four
// solver-factory aggregates (see syssolver_cg.h and syssolver_factories.h).
#include "actions/ferm/invert/syssolver_cg.h"

#include "actions/ferm/invert/invcg1.h"
#include "actions/gauge/gaugebcs/kind_registration.h"

namespace Veltra {

// Solves the polynomial-preconditioned system and ties the CG solver classes to their factories.
// An aggregate's registerAll passes its own file-local flag and the matching CG namespace's
// registerAll to registerKinds. A createFerm entered that way builds the parameter record from the
// XML and returns a new solver on the operator it is handed. The other solvers do their work in
// the header's templates, so only PolyPrecSysSolverCG has bodies here. It keeps two handles on one
// operator, A to apply and source to transform the right-hand side, and the cast between them
// happens at construction, before any solve.
PolyPrecSysSolverCG::PolyPrecSysSolverCG(FermLinOpHandle A_, const SysSolverCGParams& p)
    : A(A_), source(A_.cast<const PolyPrecSource>()), invParam(p) {}

// Multiplying D psi = chi by gamma5 gives H psi = gamma5 chi, and applying H P to both sides gives
// the hermitian system solved here. RsdCG therefore bounds the residual of that system, and the
// residual of D psi = chi can be of a different relative size.
SystemSolverResults_t PolyPrecSysSolverCG::operator()(ZAM::LatticeFermion& psi,
                                                      const ZAM::LatticeFermion& chi) const {
  // A separate field is needed because chi is const. The interface promises its values on A's
  // subset only, so don't read it elsewhere.
  ZAM::LatticeFermion chi2;
  source->preconditionedSource(chi2, chi);
  // The kernel takes the source before the solution, the reverse of operator(). Both are
  // LatticeFermion, so swapping them would still compile.
  return InvCG1(*A, chi2, psi, invParam.RsdCG, invParam.MaxCG);
}

// createFerm reads the record at path and makes the solver on A.
#define VELTRA_CG_SOLVER_REGISTRATION(NS, KIND, OPHANDLE, SOLVER, PARAMS, FACTORY)         \
  namespace NS {                                                                        \
  KIND<ZAM::LatticeFermion>* createFerm(ZAM::XMLReader& xml, const std::string& path,   \
                                        OPHANDLE A) {                                   \
    return new SOLVER(A, PARAMS(xml, path));                                            \
  }                                                                                     \
  VELTRA_KIND_REGISTRATION(FACTORY, "CG_INVERTER", createFerm)                          \
  }

// Every solver can use the same key because each line names a different factory, and the
// namespaces keep the createFerm functions apart. The caller receives a raw pointer from new. A
// further solver needs a line here, its declaration in the header and a place in an aggregate.
VELTRA_CG_SOLVER_REGISTRATION(LinOpSysSolverCGEnv, LinOpSystemSolver, FermLinOpHandle,
                              LinOpSysSolverCG, SysSolverCGParams,
                              TheLinOpFermSystemSolverFactory)
VELTRA_CG_SOLVER_REGISTRATION(MdagMSysSolverCGEnv, MdagMSystemSolver, FermLinOpHandle,
                              MdagMSysSolverCG, SysSolverCGParams,
                              TheMdagMFermSystemSolverFactory)
VELTRA_CG_SOLVER_REGISTRATION(PolyPrecSysSolverCGEnv, PolyPrecSystemSolver, FermLinOpHandle,
                              PolyPrecSysSolverCG, SysSolverCGParams,
                              ThePolyPrecFermSystemSolverFactory)
VELTRA_CG_SOLVER_REGISTRATION(MdagMMultiSysSolverCGEnv, MdagMMultiSystemSolver,
                              FermLinOpHandle, MdagMMultiSysSolverCG, MultiSysSolverCGParams,
                              TheMdagMFermMultiSystemSolverFactory)
VELTRA_CG_SOLVER_REGISTRATION(LinOpSysSolverCGArrayEnv, LinOpSystemSolverArray,
                              FermLinOpArrayHandle, LinOpSysSolverCGArray, SysSolverCGParams,
                              TheLinOpFermSystemSolverArrayFactory)
VELTRA_CG_SOLVER_REGISTRATION(MdagMSysSolverCGArrayEnv, MdagMSystemSolverArray,
                              FermLinOpArrayHandle, MdagMSysSolverCGArray, SysSolverCGParams,
                              TheMdagMFermSystemSolverArrayFactory)
VELTRA_CG_SOLVER_REGISTRATION(MdagMMultiSysSolverCGArrayEnv, MdagMMultiSystemSolverArray,
                              FermLinOpArrayHandle, MdagMMultiSysSolverCGArray,
                              MultiSysSolverCGParams, TheMdagMFermMultiSystemSolverArrayFactory)

#undef VELTRA_CG_SOLVER_REGISTRATION

#define VELTRA_SOLVER_AGGREGATE(NS, MEMBER)                                    \
  namespace NS {                                                               \
  namespace {                                                                  \
  bool registered = false;                                                     \
  }                                                                            \
  bool registerAll() { return registerKinds(registered, {MEMBER::registerAll}); } \
  }

VELTRA_SOLVER_AGGREGATE(LinOpSysSolverEnv, LinOpSysSolverCGEnv)
VELTRA_SOLVER_AGGREGATE(MdagMSysSolverEnv, MdagMSysSolverCGEnv)
VELTRA_SOLVER_AGGREGATE(PolyPrecSysSolverEnv, PolyPrecSysSolverCGEnv)
VELTRA_SOLVER_AGGREGATE(MdagMMultiSysSolverEnv, MdagMMultiSysSolverCGEnv)
VELTRA_SOLVER_AGGREGATE(LinOpSysSolverArrayEnv, LinOpSysSolverCGArrayEnv)
VELTRA_SOLVER_AGGREGATE(MdagMSysSolverArrayEnv, MdagMSysSolverCGArrayEnv)
VELTRA_SOLVER_AGGREGATE(MdagMMultiSysSolverArrayEnv, MdagMMultiSysSolverCGArrayEnv)

#undef VELTRA_SOLVER_AGGREGATE

}  // namespace Veltra
