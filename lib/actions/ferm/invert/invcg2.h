// Conjugate gradient on the normal equations of an operator M, on M's
// subset s only (other sites of psi keep their values). psi is the
// starting guess on entry and the solution on return; chi is not changed.
// Every norm is a global sum: every node runs the same steps.
//
// InvCG2(M, chi, psi, RsdCG, MaxCG)
//   solves M^dag M psi = chi (chi is the normal equations' right-hand
//   side). Stops when |r|^2 <= RsdCG^2 |chi|^2, r the iterated residual
//   chi - M^dag M psi; at most MaxCG iterations.
// InvCG2System(M, chi, psi, RsdCG, MaxCG)
//   solves M psi = chi through the same normal equations (the search runs
//   on M^dag (chi - M psi)), but stops on the residual of the system it
//   solves: |chi - M psi|^2 <= RsdCG^2 |chi|^2, that residual updated with
//   the M p every iteration computes. The normal-equation residual can be
//   smaller than the system's by the condition number of M, so a test on it
//   would pass a solution far from the tolerance the caller asked for.
//
// Both print "InvCG2: starting"; on convergence at iteration k (k <= MaxCG,
// the count included) "InvCG: k = K  cp = X" (X the squared residual
// tested) and return n_count = k, converged, resid = the true residual
// norm of the system solved (recomputed from psi, absolute); a start that
// already meets the tolerance returns n_count 0 and resid = the start's
// residual norm. Without convergence they print "Nonconvergence Warning"
// and "too many CG iterations: count =N rsd^2= X" on ZARIR::cerr and return
// n_count = MaxCG, resid = the iterated residual norm and converged false:
// the caller decides (the propagator drivers end the run). Every path
// reports the flop count under "invcg2" (collective), before the true
// residual is computed. The fields are LatticeFermion or
// LatticeStaggeredFermion.
//
// The array forms, on an operator of arrays of N5 fermion fields (psi and
// chi of N5 fields), run the same steps slice by slice, every norm the sum
// over the slices: the start that meets the tolerance also prints "InvCG:
// k = 0  cp = X  rsd_sq = Y", convergence also "Actual residual r = R
// Actual relative residual=Q", non-convergence only the warning line; the
// flop report is "invcg2_array".
#ifndef VELTRA_INVCG2_H
#define VELTRA_INVCG2_H

#include "actions/ferm/invert/syssolver.h"
#include "actions/ferm/linop/linearop.h"
#include "actions/ferm/linop/linearop_array.h"

namespace Veltra {

SystemSolverResults_t InvCG2(const LinearOperator<ZAM::LatticeFermion>& M,
                             const ZAM::LatticeFermion& chi, ZAM::LatticeFermion& psi,
                             const ZAM::Real& RsdCG, int MaxCG);
SystemSolverResults_t InvCG2(const LinearOperator<ZAM::LatticeStaggeredFermion>& M,
                             const ZAM::LatticeStaggeredFermion& chi,
                             ZAM::LatticeStaggeredFermion& psi, const ZAM::Real& RsdCG,
                             int MaxCG);
SystemSolverResults_t InvCG2(const LinearOperatorArray<ZAM::LatticeFermion>& M,
                             const ZAM::multi1d<ZAM::LatticeFermion>& chi,
                             ZAM::multi1d<ZAM::LatticeFermion>& psi, const ZAM::Real& RsdCG,
                             int MaxCG);
SystemSolverResults_t InvCG2System(const LinearOperator<ZAM::LatticeFermion>& M,
                                   const ZAM::LatticeFermion& chi, ZAM::LatticeFermion& psi,
                                   const ZAM::Real& RsdCG, int MaxCG);
SystemSolverResults_t InvCG2System(const LinearOperatorArray<ZAM::LatticeFermion>& M,
                                   const ZAM::multi1d<ZAM::LatticeFermion>& chi,
                                   ZAM::multi1d<ZAM::LatticeFermion>& psi,
                                   const ZAM::Real& RsdCG, int MaxCG);

}  // namespace Veltra

#endif
