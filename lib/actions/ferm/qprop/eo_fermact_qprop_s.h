// The even-odd solver of the staggered actions: M psi = chi with M = 2 Mass
// + D in even-odd blocks (asqtad_linop_s.h).
//
// EvenOddFermActQprop(M, MdagM, Mass, params)  holds both operators (and
//     through them the state), Mass and the CG parameters (numRestarts is
//     carried, not used). Mass must not be zero (the action refuses
//     Mass <= 0).
//  operator()(psi, chi)  on all sites, psi the starting guess (its even
//     sites seed the CG) and the solution on return:
//     1. t_e = 2 Mass chi_e - D_eo chi_o, the even part of M^dag chi;
//     2. InvCG1 on (4 Mass^2 - D_eo D_oe) psi_e = t_e with RsdCG and MaxCG
//        (beyond MaxCG iterations InvCG1 ends the job); n_count its count;
//     3. psi_o = (chi_o - D_oe psi_e) / (2 Mass);
//     4. resid = |M psi - chi| over all sites (absolute).
//     Convergence is judged on the residuals, never on the count: a solve
//     that met the tolerance on its MaxCG-th iteration has converged. The
//     recomputed residual of the even system must be within 10 RsdCG |t_e|,
//     otherwise the job ends through ZAM::fatal with "no convergence in the
//     inverter". A zero source gives n_count 0 and psi = 0 from psi = 0.
//  subset()  all. Collective.
#ifndef VELTRA_EO_FERMACT_QPROP_S_H
#define VELTRA_EO_FERMACT_QPROP_S_H

#include "actions/ferm/invert/syssolver.h"
#include "actions/ferm/invert/syssolver_cg_params.h"
#include "actions/ferm/linop/eoprec_linop.h"
#include "core/handle.h"

namespace Veltra {

class EvenOddFermActQprop : public SystemSolver<ZAM::LatticeStaggeredFermion> {
 public:
  typedef ZAM::LatticeStaggeredFermion T;
  typedef EvenOddLinearOperator<T, LinkFields, LinkFields> EvenOddOp;

  EvenOddFermActQprop(const Handle<const EvenOddOp>& M,
                      const Handle<const LinearOperator<T>>& MdagM, double Mass,
                      const SysSolverCGParams& params)
      : M_(M), MdagM_(MdagM), Mass_(Mass), params_(params) {}
  ~EvenOddFermActQprop() override {}

  SystemSolverResults_t operator()(T& psi, const T& chi) const override;
  const ZAM::OrderedSubset& subset() const override { return ZAM::all; }

 private:
  Handle<const EvenOddOp> M_;
  Handle<const LinearOperator<T>> MdagM_;
  double Mass_;
  SysSolverCGParams params_;
};

}  // namespace Veltra

#endif
