// Ritz functional minimisation: one eigenvector of a Hermitian operator A,
// the one of lowest eigenvalue orthogonal to the vectors already found.
//
// Ritz(A, lambda, psi_set, N_eig, RsdR, RsdA, RsdZero, n_renorm, n_min,
//      n_max, MaxCG, ProjApsiP, n_count, final_grad, ks_mode, delta,
//      gamma_factor)
//   psi_set[0 .. N_eig-2] are the eigenvectors found (orthonormal, read
//   only); psi_set[N_eig-1] is the start vector and, on return, the new
//   vector on A's subset, projected against the earlier ones and
//   normalised. The minimisation of <psi, A psi>/<psi, psi> rotates psi in
//   the plane of psi and a conjugate search direction at every step; it
//   stops, once n_min iterations are done, at n_max iterations or when
//   |g|^2 < (RsdR mu)^2 or |g|^2 < RsdA^2 (g = A psi - mu psi), when
//   |mu| < RsdZero, or (ks_mode) when |g|^2 has fallen to gamma_factor
//   times its start value. With n_min <= 0 a start vector that already
//   passes returns at once with n_count = 0. Every n_renorm iterations the
//   vector is re-projected, renormalised and its gradient recomputed.
//   Out: lambda = Re<psi, A psi>, n_count the iterations done, final_grad
//   |A psi - lambda psi| of the returned vector. delta is not used.
//   Needing more than MaxCG iterations ends the job with "too many CG/Ritz
//   iterations: n_count=..."; n_renorm below 1 ends it with a message
//   naming the value.
// The five-dimensional Ritz takes a LinearOperatorArray and a multi2d with
// one vector (N5 slices) per row, and prints its progress lines ("ritz: a"
// ... "Mu-s at convergence: old ...").
// Collective: every norm and inner product is a global sum, so all nodes
// take the same branches; the text comes from the primary node.
#ifndef VELTRA_RITZ_H
#define VELTRA_RITZ_H

#include "actions/ferm/linop/linearop.h"
#include "actions/ferm/linop/linearop_array.h"
#include "zam.h"

namespace Veltra {

void Ritz(const LinearOperator<ZAM::LatticeFermion>& A, ZAM::Real& lambda,
          ZAM::multi1d<ZAM::LatticeFermion>& psi_set, int N_eig, const ZAM::Real& RsdR,
          const ZAM::Real& RsdA, const ZAM::Real& RsdZero, int n_renorm, int n_min, int n_max,
          int MaxCG, bool ProjApsiP, int& n_count, ZAM::Real& final_grad, bool ks_mode,
          const ZAM::Real& delta, const ZAM::Real& gamma_factor);

void Ritz(const LinearOperatorArray<ZAM::LatticeFermion>& A, ZAM::Real& lambda,
          ZAM::multi2d<ZAM::LatticeFermion>& psi_set, int N_eig, const ZAM::Real& RsdR,
          const ZAM::Real& RsdA, const ZAM::Real& RsdZero, int n_renorm, int n_min, int n_max,
          int MaxCG, bool ProjApsiP, int& n_count, ZAM::Real& final_grad, bool ks_mode,
          const ZAM::Real& delta, const ZAM::Real& gamma_factor);

}  // namespace Veltra

#endif
