// The eigenspectrum drivers (see eig_spec.h): one body each for the four-
// and the five-dimensional form.
#include "meas/eig/eig_spec.h"

#include <cmath>
#include <string>

#include "meas/eig/eig_vectors.h"
#include "meas/eig/ritz.h"

namespace Veltra {

namespace {

using namespace eig_detail;

// Overload resolution tells the two set forms apart at compile time. The answer only switches the
// extra progress lines of the five-dimensional form on or off; the numerics do not depend on it.
bool isArray(const LFArray&) { return false; }
bool isArray(const LFRows&) { return true; }

// Finds the pairs one after another. Ritz gets the whole set and the 1-based k, so the vectors
// before k must already be final when k is minimised, and the loop cannot be reordered. n_cg_tot
// is reset here, not added to.
template <class Op, class Set>
void EigSpecRitzCG_t(const Op& A, ZAM::multi1d<ZAM::Real>& lambda, Set& psi, int n_eig,
                     int n_renorm, int n_min, int MaxCG, const ZAM::Real& RsdR,
                     const ZAM::Real& RsdA, const ZAM::Real& RsdZero, bool ProjApsiP, int& n_cg_tot,
                     ZAM::XMLWriter& xml) {
  const Sub& s = A.subset();
  const bool array = isArray(psi);
  if (array) ZARIR::cout << "EigSpecArray" << std::endl;
  ZAM::push(xml, "EigSpecRitzCG");
  n_cg_tot = 0;
  const ZAM::Real one(1.0);
  auto r = workVector(psi);
  for (int k = 1; k <= n_eig; ++k) {
    const int i = k - 1;
    if (array) ZARIR::cout << "Call ritz n=" << k << std::endl;
    int n_count = 0;
    ZAM::Real final_grad(0.0);
    // The block driver passes its n_max where MaxCG + 1 stands here, so with MaxCG = 500 the two
    // limits are 501 and 500. The false switches off the Kalkreuter-Simma stop, for which the
    // block driver passes true and its GammaFactor.
    Ritz(A, lambda[i], psi, k, RsdR, RsdA, RsdZero, n_renorm, n_min, MaxCG + 1, MaxCG, ProjApsiP,
         n_count, final_grad, false, one, one);
    n_cg_tot += n_count;
    ZAM::push(xml, "eval" + std::to_string(k));
    ZAM::write(xml, "n_count", n_count);
    ZAM::pop(xml);
    const double l = value(lambda[i]);
    // A value this close to zero gets no residual check, since the relative residual below divides
    // by l.
    if (std::fabs(l) < value(RsdZero)) {
      ZARIR::cout << "Evalue[" << k << "] = " << l << " is considered zero" << std::endl;
    } else {
      auto&& v = member(psi, i);
      A(r, v, PLUS);
      // r = A v - l v, built in place over A v; its norm on the subset is zero for an exact
      // eigenpair.
      axpbyTo(r, rl(1), r, rl(-l), v, s);
      const double eigen_norm = std::sqrt(normSq(r, s));
      ZARIR::cout << "Evalue[" << k << "]: eigen_norm = " << eigen_norm
                  << " resid_rel = " << eigen_norm / l << std::endl
                  << std::endl;
    }
  }
  ZAM::push(xml, "eValues");
  ZAM::write(xml, "lambda", lambda);
  ZAM::pop(xml);
  ZAM::write(xml, "n_cg_tot", n_cg_tot);
  ZAM::pop(xml);
}

// Works on a private copy of the eigenvalues, while psi is changed in place. Each sweep minimises
// all N vectors, then diagonalises A in their span, and the rotated vectors start the next sweep.
// The dummy vectors take part in this but not in the convergence test.
template <class Op, class Set>
void EigSpecRitzKS_t(const Op& A, ZAM::multi1d<ZAM::Real>& lambda_H, Set& psi, int n_eig,
                     int n_dummy, int n_renorm, int n_min, int n_max, int n_max_KS,
                     const ZAM::Real& GammaFactor, int MaxCG, const ZAM::Real& RsdR,
                     const ZAM::Real& RsdA, const ZAM::Real& RsdZero, bool ProjApsiP, int& n_cg_tot,
                     int& n_KS, int& n_jacob, ZAM::XMLWriter& xml) {
  const Sub& s = A.subset();
  // A negative n_dummy would shrink the block below n_eig and let the
  // sweeps index past the arrays: refused before anything is read.
  if (n_dummy < 0) ZAM::fatal("EigSpecRitzKS: n_dummy must be at least 0, it is ", n_dummy);
  const int N = n_eig + n_dummy;
  if (lambda_H.size() < N) ZAM::fatal("lambda_H is too small to hold n_eig + n_dummy values");
  if (count(psi) < N) ZAM::fatal("psi is too small to hold n_eig + n_dummy values");
  if (n_eig < 1) ZAM::fatal("n_eig must be > 0. it is ", n_eig);
  // A single vector needs no block. This returns before the group is opened, so the XML holds
  // "EigSpecRitzCG" instead. The size checks above still ask for 1 + n_dummy entries.
  if (n_eig == 1) {
    EigSpecRitzCG_t(A, lambda_H, psi, 1, n_renorm, n_min, MaxCG, RsdR, RsdA, RsdZero, ProjApsiP,
                    n_cg_tot, xml);
    return;
  }
  ZAM::multi1d<ZAM::Real> lambda(N);
  for (int i = 0; i < N; ++i) lambda[i] = lambda_H[i];
  // One complex entry per pair of different vectors, 15 for N = 6. A Hermitian matrix needs only
  // one triangle, and jacobi takes the diagonal from lambda.
  ZAM::multi1d<ZAM::Complex> off(N * (N - 1) / 2);
  // Every minimisation writes the gradient of the vector it returns (also
  // one that returns at once); the start value 0 is never tested.
  ZAM::multi1d<ZAM::Real> final_grad(N);
  for (int i = 0; i < N; ++i) final_grad[i] = rl(0);
  n_cg_tot = 0;
  n_KS = 0;
  n_jacob = 0;
  ZAM::push(xml, "EigSpecRitzKS");
  for (int iter = 0; iter < n_max_KS; ++iter) {
    ++n_KS;
    ZAM::push(xml, "KS_iter");
    for (int k = 1; k <= N; ++k) {
      int n_count = 0;
      Ritz(A, lambda[k - 1], psi, k, RsdR, RsdA, RsdZero, n_renorm, n_min, n_max, MaxCG, ProjApsiP,
           n_count, final_grad[k - 1], true, rl(1), GammaFactor);
      n_cg_tot += n_count;
      ZAM::push(xml, "ev");
      ZAM::write(xml, "n_count", n_count);
      ZAM::write(xml, "final_grad", final_grad[k - 1]);
      ZAM::pop(xml);
    }
    // Must follow the whole loop over k, because the matrix elements have to belong to the vectors
    // as the last minimisation left them.
    projectedMatrix(A, psi, N, off, s);
    const int sweeps = jacobi(psi, N, lambda, off, RsdA, s);
    n_jacob += sweeps;
    ZAM::write(xml, "n_jacob", sweeps);
    bool converged = true;
    for (int j = 0; j < n_eig; ++j) {
      const double g = value(final_grad[j]), l = std::fabs(value(lambda[j]));
      // Passing one of the three tests is enough. With RsdA = 1e-6, RsdR = 1e-5 and l = 0.5, a
      // gradient of 3e-6 fails the absolute test but passes the relative one, whose bound is 5e-6.
      // The gradients date from before this sweep's Jacobi step, while lambda has been through it.
      if (!(g < value(RsdA) || g < value(RsdR) * l || l < value(RsdZero))) converged = false;
    }
    ZAM::pop(xml);
    if (converged) {
      // The matrix is computed afresh for the wanted vectors alone: with n_eig = 4 and N = 6 that
      // takes 6 pairs instead of 15. These last sweeps are written as "final_n_jacob" and not
      // added to n_jacob.
      projectedMatrix(A, psi, n_eig, off, s);
      ZAM::write(xml, "final_n_jacob", jacobi(psi, n_eig, lambda, off, RsdA, s));
      ZAM::write(xml, "n_cg_tot", n_cg_tot);
      ZAM::write(xml, "n_KS", n_KS);
      // lambda_H is written only here, on convergence. Its entries from n_eig on keep the caller's
      // values and still appear in the XML array below.
      for (int i = 0; i < n_eig; ++i) lambda_H[i] = lambda[i];
      ZAM::write(xml, "lambda_H", lambda_H);
      ZAM::pop(xml);
      return;
    }
  }
  // Reached when no sweep converged, also when n_max_KS is 0 or less. The totals are written and
  // the group closed first, because fatal ends the job.
  ZAM::write(xml, "n_cg_tot", n_cg_tot);
  ZAM::write(xml, "n_KS", n_KS);
  ZAM::pop(xml);
  ZAM::fatal("n_max_KS reached with no convergence");
}

}  // namespace

// The types of A and psi select the instance of the shared body; here each element of psi is one
// vector.
void EigSpecRitzCG(const LinearOperator<ZAM::LatticeFermion>& A, ZAM::multi1d<ZAM::Real>& lambda,
                   ZAM::multi1d<ZAM::LatticeFermion>& psi, int n_eig, int n_renorm, int n_min,
                   int MaxCG, const ZAM::Real& RsdR, const ZAM::Real& RsdA,
                   const ZAM::Real& RsdZero, bool ProjApsiP, int& n_cg_tot, ZAM::XMLWriter& xml) {
  EigSpecRitzCG_t(A, lambda, psi, n_eig, n_renorm, n_min, MaxCG, RsdR, RsdA, RsdZero, ProjApsiP,
                  n_cg_tot, xml);
}
void EigSpecRitzCG(const LinearOperatorArray<ZAM::LatticeFermion>& A,
                   ZAM::multi1d<ZAM::Real>& lambda, ZAM::multi2d<ZAM::LatticeFermion>& psi,
                   int n_eig, int n_renorm, int n_min, int MaxCG, const ZAM::Real& RsdR,
                   const ZAM::Real& RsdA, const ZAM::Real& RsdZero, bool ProjApsiP, int& n_cg_tot,
                   ZAM::XMLWriter& xml) {
  EigSpecRitzCG_t(A, lambda, psi, n_eig, n_renorm, n_min, MaxCG, RsdR, RsdA, RsdZero, ProjApsiP,
                  n_cg_tot, xml);
}

void EigSpecRitzKS(const LinearOperator<ZAM::LatticeFermion>& A, ZAM::multi1d<ZAM::Real>& lambda_H,
                   ZAM::multi1d<ZAM::LatticeFermion>& psi, int n_eig, int n_dummy, int n_renorm,
                   int n_min, int n_max, int n_max_KS, const ZAM::Real& GammaFactor, int MaxCG,
                   const ZAM::Real& RsdR, const ZAM::Real& RsdA, const ZAM::Real& RsdZero,
                   bool ProjApsiP, int& n_cg_tot, int& n_KS, int& n_jacob, ZAM::XMLWriter& xml) {
  EigSpecRitzKS_t(A, lambda_H, psi, n_eig, n_dummy, n_renorm, n_min, n_max, n_max_KS, GammaFactor,
                  MaxCG, RsdR, RsdA, RsdZero, ProjApsiP, n_cg_tot, n_KS, n_jacob, xml);
}
// Here a row of psi is one vector. The extra progress lines of the array form appear only when
// n_eig = 1 hands over to the one-by-one driver.
void EigSpecRitzKS(const LinearOperatorArray<ZAM::LatticeFermion>& A,
                   ZAM::multi1d<ZAM::Real>& lambda_H, ZAM::multi2d<ZAM::LatticeFermion>& psi,
                   int n_eig, int n_dummy, int n_renorm, int n_min, int n_max, int n_max_KS,
                   const ZAM::Real& GammaFactor, int MaxCG, const ZAM::Real& RsdR,
                   const ZAM::Real& RsdA, const ZAM::Real& RsdZero, bool ProjApsiP, int& n_cg_tot,
                   int& n_KS, int& n_jacob, ZAM::XMLWriter& xml) {
  EigSpecRitzKS_t(A, lambda_H, psi, n_eig, n_dummy, n_renorm, n_min, n_max, n_max_KS, GammaFactor,
                  MaxCG, RsdR, RsdA, RsdZero, ProjApsiP, n_cg_tot, n_KS, n_jacob, xml);
}

}  // namespace Veltra
