// Conjugate gradient on the normal equations of an operator M, on M's
// subset s only (other sites of psi keep their values). psi is the
// starting guess on entry and the solution on return; chi is not changed.
// Every norm is a global sum: every node runs the same steps.
//
// InvCG2(M, chi, psi, RsdCG, MaxCG)
//   solves M^dag M psi = chi (chi is the normal equations' right-hand
//   side: a caller solving M psi = b passes chi = M^dag b). Stops when
//   |r|^2 <= RsdCG^2 |chi|^2, r the iterated residual chi - M^dag M psi,
//   tested before the first iteration and after each of at most MaxCG.
//
// It prints "InvCG2: starting"; on convergence at iteration k (k <= MaxCG,
// the count included) "InvCG: k = K  cp = X" (X = |r|^2) and returns
// n_count = k and resid = |chi - M^dag M psi| recomputed from psi
// (absolute). The recomputed residual is checked against the test the
// iteration passed: the iterated residual can drift from the true one
// (rounding on a badly conditioned M), and a solution whose true residual
// is more than 10 times the tolerance, |chi - M^dag M psi| > 10 RsdCG |chi|,
// has not converged: "InvCG2: true residual R exceeds 10 x the tolerance
// T" on ZARIR::cerr and converged false. A start that already meets the
// tolerance returns n_count 0, converged, and resid = its |r|. Without
// convergence it prints "Nonconvergence Warning" and "too many CG
// iterations: count =N rsd^2= X" on ZARIR::cerr and returns n_count =
// MaxCG, resid = |r| of the last iterate and converged false: the caller
// decides (the propagator drivers end the run). Every path reports the flop
// count under "invcg2" (collective), before the true residual is computed.
// The fields are LatticeFermion or LatticeStaggeredFermion.
//
// The array form, on an operator of arrays of N5 fermion fields (psi and
// chi of N5 fields), runs the same steps slice by slice, every norm the sum
// over the slices: the start that meets the tolerance also prints "InvCG:
// k = 0  cp = X  rsd_sq = Y", convergence also "Actual residual r = R
// Actual relative residual=Q", non-convergence only the warning line; the
// flop report is "invcg2_array". Its callers (the five-dimensional
// operators and solvers) take a count of MaxCG for a solve that did not
// converge, so an array solve converges only on an iteration before the
// MaxCG-th: one whose MaxCG-th iteration first meets the tolerance returns
// n_count = MaxCG and converged false, with the warning, like any other
// that used all its iterations. A converged array result always has
// n_count < MaxCG.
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

}  // namespace Veltra

#endif
