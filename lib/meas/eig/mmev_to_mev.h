// Eigenpairs of a Hermitian operator H from eigenpairs of its square.
//
// fixMMev2Mev(H, lambda, ev_psi, n_eig, RsdR, RsdA, RsdZero, valid_eig,
//             n_valid, n_jacob)
//   lambda[0..n_eig-1] are eigenvalues of H^2 and ev_psi[0..n_eig-1] span
//   their eigenspace. For n_eig > 1, H is diagonalised in that span by
//   Jacobi rotations (SN_Jacob with tolerance RsdA, at most 50 sweeps; the
//   sweeps go to n_jacob), so the vectors become eigenvectors of H sorted
//   by |eigenvalue|; for n_eig = 1 the vector stays and its eigenvalue is
//   Re<psi, H psi> (n_jacob untouched). Pair i is valid (valid_eig[i],
//   resized to n_eig) when its square l^2 matches a not yet matched
//   eigenvalue m of the square: both below RsdZero when l^2 < RsdZero,
//   otherwise |l^2 - m| < RsdA or < RsdR |m|; n_valid counts them. On
//   return lambda[0..n_eig-1] are the signed eigenvalues of H; entries from
//   n_eig on are untouched. Ends the job when lambda has fewer than n_eig
//   entries or its size differs from the number of vectors.
// The array form takes a LinearOperatorArray and a multi2d of vectors.
// Collective (global inner products; the Jacobi step).
#ifndef VELTRA_MMEV_TO_MEV_H
#define VELTRA_MMEV_TO_MEV_H

#include "actions/ferm/linop/linearop.h"
#include "actions/ferm/linop/linearop_array.h"
#include "zam.h"

namespace Veltra {

void fixMMev2Mev(const LinearOperator<ZAM::LatticeFermion>& H, ZAM::multi1d<ZAM::Real>& lambda,
                 ZAM::multi1d<ZAM::LatticeFermion>& ev_psi, int n_eig, const ZAM::Real& RsdR,
                 const ZAM::Real& RsdA, const ZAM::Real& RsdZero, ZAM::multi1d<bool>& valid_eig,
                 int& n_valid, int& n_jacob);
void fixMMev2Mev(const LinearOperatorArray<ZAM::LatticeFermion>& H, ZAM::multi1d<ZAM::Real>& lambda,
                 ZAM::multi2d<ZAM::LatticeFermion>& ev_psi, int n_eig, const ZAM::Real& RsdR,
                 const ZAM::Real& RsdA, const ZAM::Real& RsdZero, ZAM::multi1d<bool>& valid_eig,
                 int& n_valid, int& n_jacob);

}  // namespace Veltra

#endif
