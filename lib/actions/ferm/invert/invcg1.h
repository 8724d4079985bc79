// Conjugate gradient on a hermitian positive-definite operator A, on A's
// subset s only (other sites of psi keep their values): solves A psi = chi
// with psi the starting guess on entry and the solution on return; chi is
// not changed. One application of A an iteration; nothing is printed while
// it works.
//
// InvCG1(A, chi, psi, RsdCG, MaxCG)
//   stops when |r|^2 <= RsdCG^2 |chi|^2, r = chi - A psi iterated; on
//   convergence at iteration k (k <= MaxCG, the count included) returns
//   n_count = k, converged, resid = |chi - A psi| recomputed (absolute); a
//   start that already meets the tolerance returns n_count 0 and resid =
//   the start's residual norm. Not converged after MaxCG iterations: ends
//   the job through ZAM_error_exit with "too many CG iterations: count = N"
//   (N = MaxCG). The fields are LatticeFermion or LatticeStaggeredFermion.
#ifndef VELTRA_INVCG1_H
#define VELTRA_INVCG1_H

#include "actions/ferm/invert/syssolver.h"
#include "actions/ferm/linop/linearop.h"

namespace Veltra {

SystemSolverResults_t InvCG1(const LinearOperator<ZAM::LatticeFermion>& A,
                             const ZAM::LatticeFermion& chi, ZAM::LatticeFermion& psi,
                             const ZAM::Real& RsdCG, int MaxCG);
SystemSolverResults_t InvCG1(const LinearOperator<ZAM::LatticeStaggeredFermion>& A,
                             const ZAM::LatticeStaggeredFermion& chi,
                             ZAM::LatticeStaggeredFermion& psi, const ZAM::Real& RsdCG,
                             int MaxCG);

}  // namespace Veltra

#endif
