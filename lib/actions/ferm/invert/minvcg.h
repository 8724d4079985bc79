// Multi-shift conjugate gradient: solves (M + sigma_i) psi_i = chi for
// every shift sigma_i at once, M hermitian and positive definite on its
// subset s (an M^dag M operator), on s only. One CG sequence runs for the
// smallest shift (the first of equal ones); the others follow it through
// scalar recurrences at the cost of two vector updates each an iteration,
// and each stops being updated once its own residual meets its target.
//
// MInvCG(M, chi, psi, shifts, RsdCG, MaxCG, n_count)
//  n_count is set to 0 on entry and to the iterations taken.
//  RsdCG must have one target per shift ("MInvCG: number of shifts and
//  residuals must match") and there must be a shift ("MInvCG: You must
//  supply at least 1 mass: mass.size() = 0"); either ends the job through
//  ZAM::fatal. psi is resized when it has fewer entries
//  than shifts (entries beyond them are left alone); psi_i starts at 0 on
//  s. A source with |chi| < 1e-10 returns zero solutions after 0
//  iterations without applying M. Shift i has converged when its iterated
//  residual cp zeta_i^2 falls strictly below RsdCG_i^2 |chi|^2. Prints
//  "MInvCG: N iterations" and reports the flop count under "minvcg"
//  (collective). A solve that ends with a shift unconverged (MaxCG
//  iterations spent) ends the job through ZAM_error_exit with "too many CG
//  iterationns: N"; one whose last shift converges on the MaxCG-th
//  iteration returns normally.
// The array form, on an operator of arrays of N5 fields: the same steps
//  slice by slice (norms and inner products summed over the slices before
//  their global sum); its messages begin "MinvCG: " ("... shift.size() =
//  0" for no shift); psi always becomes n arrays of N5 fields; it prints
//  "MinvCG starting", on a zero source "MinvCG: Finished. Iters taken = 0",
//  at the end "MinvCGArray finished: N iterations ", "MinvCG Explicit
//  solution check: " and per shift "MInvCG (conv): s = I shift = S r = R"
//  (R the relative true residual); the flop report is "MinvCGArray"; an
//  unconverged end ends the job through ZAM::fatal with "too many CG
//  iterationns: N".
#ifndef VELTRA_MINVCG_H
#define VELTRA_MINVCG_H

#include "actions/ferm/linop/linearop.h"
#include "actions/ferm/linop/linearop_array.h"
#include "zam.h"

namespace Veltra {

void MInvCG(const LinearOperator<ZAM::LatticeFermion>& M, const ZAM::LatticeFermion& chi,
            ZAM::multi1d<ZAM::LatticeFermion>& psi, const ZAM::multi1d<ZAM::Real>& shifts,
            const ZAM::multi1d<ZAM::Real>& RsdCG, int MaxCG, int& n_count);
void MInvCG(const LinearOperatorArray<ZAM::LatticeFermion>& M,
            const ZAM::multi1d<ZAM::LatticeFermion>& chi,
            ZAM::multi1d<ZAM::multi1d<ZAM::LatticeFermion>>& psi,
            const ZAM::multi1d<ZAM::Real>& shifts, const ZAM::multi1d<ZAM::Real>& RsdCG,
            int MaxCG, int& n_count);

}  // namespace Veltra

#endif
