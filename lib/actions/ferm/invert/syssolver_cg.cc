// The conjugate-gradient system solvers, their registration and the four
// solver-factory aggregates (see syssolver_cg.h and syssolver_factories.h).
#include "actions/ferm/invert/syssolver_cg.h"

#include "actions/ferm/invert/invcg1.h"
#include "actions/ferm/invert/minvcg.h"
#include "actions/gauge/gaugebcs/kind_registration.h"

namespace Veltra {

PolyPrecSysSolverCG::PolyPrecSysSolverCG(FermLinOpHandle A_, const SysSolverCGParams& p)
    : A(A_), source(A_.cast<const PolyPrecSource>()), invParam(p) {}

SystemSolverResults_t PolyPrecSysSolverCG::operator()(ZAM::LatticeFermion& psi,
                                                      const ZAM::LatticeFermion& chi) const {
  ZAM::LatticeFermion chi2;
  source->preconditionedSource(chi2, chi);
  return InvCG1(*A, chi2, psi, invParam.RsdCG, invParam.MaxCG);
}

SystemSolverResults_t MdagMMultiSysSolverCG::operator()(ZAM::multi1d<ZAM::LatticeFermion>& psi,
                                                        const ZAM::multi1d<ZAM::Real>& shifts,
                                                        const ZAM::LatticeFermion& chi) const {
  ZAM::multi1d<ZAM::Real> rsd;
  if (!residualsPerShift(invParam, shifts.size(), rsd))
    ZAM::fatal("MdagMMultiSysSolverCG: shifts incompatible");
  SystemSolverResults_t res;
  MInvCG(*A, chi, psi, shifts, rsd, invParam.MaxCG, res.n_count);
  res.resid = ZAM::Real(0.0);
  res.converged = true;
  return res;
}

namespace LinOpSysSolverCGEnv {
LinOpSystemSolver<ZAM::LatticeFermion>* createFerm(ZAM::XMLReader& xml, const std::string& path,
                                                   FermLinOpHandle A) {
  return new LinOpSysSolverCG(A, SysSolverCGParams(xml, path));
}
VELTRA_KIND_REGISTRATION(TheLinOpFermSystemSolverFactory, "CG_INVERTER", createFerm)
}  // namespace LinOpSysSolverCGEnv

namespace MdagMSysSolverCGEnv {
MdagMSystemSolver<ZAM::LatticeFermion>* createFerm(ZAM::XMLReader& xml, const std::string& path,
                                                   FermLinOpHandle A) {
  return new MdagMSysSolverCG(A, SysSolverCGParams(xml, path));
}
VELTRA_KIND_REGISTRATION(TheMdagMFermSystemSolverFactory, "CG_INVERTER", createFerm)
}  // namespace MdagMSysSolverCGEnv

namespace PolyPrecSysSolverCGEnv {
PolyPrecSystemSolver<ZAM::LatticeFermion>* createFerm(ZAM::XMLReader& xml,
                                                      const std::string& path,
                                                      FermLinOpHandle A) {
  return new PolyPrecSysSolverCG(A, SysSolverCGParams(xml, path));
}
VELTRA_KIND_REGISTRATION(ThePolyPrecFermSystemSolverFactory, "CG_INVERTER", createFerm)
}  // namespace PolyPrecSysSolverCGEnv

namespace MdagMMultiSysSolverCGEnv {
MdagMMultiSystemSolver<ZAM::LatticeFermion>* createFerm(ZAM::XMLReader& xml,
                                                        const std::string& path,
                                                        FermLinOpHandle A) {
  return new MdagMMultiSysSolverCG(A, MultiSysSolverCGParams(xml, path));
}
VELTRA_KIND_REGISTRATION(TheMdagMFermMultiSystemSolverFactory, "CG_INVERTER", createFerm)
}  // namespace MdagMMultiSysSolverCGEnv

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

#undef VELTRA_SOLVER_AGGREGATE

}  // namespace Veltra
