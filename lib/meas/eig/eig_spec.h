// The eigenspectrum drivers: the lowest eigenpairs of a Hermitian operator
// A on its subset, written as progress into a group of the XML writer.
//
// EigSpecRitzCG(A, lambda, psi, n_eig, n_renorm, n_min, MaxCG, RsdR, RsdA,
//               RsdZero, ProjApsiP, n_cg_tot, xml)
//   one Ritz minimisation per vector k = 1..n_eig, each orthogonal to the
//   vectors before it (Ritz, ritz.h, without the Kalkreuter-Simma stop).
//   Group "EigSpecRitzCG": "eval<k>" holding "n_count" per vector, then
//   "eValues" holding "lambda" (the whole array) and "n_cg_tot". Prints the
//   residual of each pair ("Evalue[k]: eigen_norm = ... resid_rel = ...")
//   or that it is "considered zero". Both arrays must hold n_eig entries.
// EigSpecRitzKS(A, lambda_H, psi, n_eig, n_dummy, n_renorm, n_min, n_max,
//               n_max_KS, GammaFactor, MaxCG, RsdR, RsdA, RsdZero,
//               ProjApsiP, n_cg_tot, n_KS, n_jacob, xml)
//   Kalkreuter-Simma: sweeps of loose Ritz minimisations over the block of
//   N = n_eig + n_dummy vectors, each followed by a Jacobi diagonalisation
//   of A in the block's span (SN_Jacob, sn_jacob.h), until the first n_eig
//   vectors pass the gradient test; then a last Jacobi step on those n_eig.
//   Group "EigSpecRitzKS" ("KS_iter" per sweep with "ev" per vector and
//   "n_jacob", then "final_n_jacob", "n_cg_tot", "n_KS", "lambda_H").
//   With n_eig = 1 it is EigSpecRitzCG. Ends the job when lambda_H or psi
//   hold fewer than N entries, when n_eig < 1 ("n_eig must be > 0. it is
//   N"), when n_dummy < 0, and after n_max_KS sweeps without convergence
//   ("n_max_KS reached with no convergence").
// The array forms take a LinearOperatorArray and a multi2d with one vector
// of N5 slices per row.
// Collective: every node calls with the same arguments.
#ifndef VELTRA_EIG_SPEC_H
#define VELTRA_EIG_SPEC_H

#include "actions/ferm/linop/linearop.h"
#include "actions/ferm/linop/linearop_array.h"
#include "zam.h"
#include "zam_xmlio.h"

namespace Veltra {

void EigSpecRitzCG(const LinearOperator<ZAM::LatticeFermion>& A, ZAM::multi1d<ZAM::Real>& lambda,
                   ZAM::multi1d<ZAM::LatticeFermion>& psi, int n_eig, int n_renorm, int n_min,
                   int MaxCG, const ZAM::Real& RsdR, const ZAM::Real& RsdA,
                   const ZAM::Real& RsdZero, bool ProjApsiP, int& n_cg_tot, ZAM::XMLWriter& xml);
void EigSpecRitzCG(const LinearOperatorArray<ZAM::LatticeFermion>& A,
                   ZAM::multi1d<ZAM::Real>& lambda, ZAM::multi2d<ZAM::LatticeFermion>& psi,
                   int n_eig, int n_renorm, int n_min, int MaxCG, const ZAM::Real& RsdR,
                   const ZAM::Real& RsdA, const ZAM::Real& RsdZero, bool ProjApsiP, int& n_cg_tot,
                   ZAM::XMLWriter& xml);

void EigSpecRitzKS(const LinearOperator<ZAM::LatticeFermion>& A, ZAM::multi1d<ZAM::Real>& lambda_H,
                   ZAM::multi1d<ZAM::LatticeFermion>& psi, int n_eig, int n_dummy, int n_renorm,
                   int n_min, int n_max, int n_max_KS, const ZAM::Real& GammaFactor, int MaxCG,
                   const ZAM::Real& RsdR, const ZAM::Real& RsdA, const ZAM::Real& RsdZero,
                   bool ProjApsiP, int& n_cg_tot, int& n_KS, int& n_jacob, ZAM::XMLWriter& xml);
void EigSpecRitzKS(const LinearOperatorArray<ZAM::LatticeFermion>& A,
                   ZAM::multi1d<ZAM::Real>& lambda_H, ZAM::multi2d<ZAM::LatticeFermion>& psi,
                   int n_eig, int n_dummy, int n_renorm, int n_min, int n_max, int n_max_KS,
                   const ZAM::Real& GammaFactor, int MaxCG, const ZAM::Real& RsdR,
                   const ZAM::Real& RsdA, const ZAM::Real& RsdZero, bool ProjApsiP, int& n_cg_tot,
                   int& n_KS, int& n_jacob, ZAM::XMLWriter& xml);

}  // namespace Veltra

#endif
