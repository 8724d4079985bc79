// Eigenpairs of H from those of H^2 (see mmev_to_mev.h): one body for both
// vector shapes.
#include "meas/eig/mmev_to_mev.h"

#include <cmath>

#include "meas/eig/eig_vectors.h"

namespace Veltra {

namespace {

using namespace eig_detail;

// Turns vectors spanning an eigenspace of H^2 into eigenpairs of H and checks them against the
// known H^2 eigenvalues. Both public forms forward to fix_t, which builds the matrix of H in the
// span, lets jacobi rotate the vectors and then pairs each squared result with an unclaimed input
// value through Match. lambda has to keep the H^2 values until that pairing is over; only then do
// the signed eigenvalues replace them.
struct Match {
  double rsdR, rsdA, rsdZero;
  // Whether the squared H eigenvalue l2 belongs to the eigenvalue m of H^2.
  bool operator()(double l2, double m) const {
    if (l2 < rsdZero) return m < rsdZero;
    const double d = std::fabs(l2 - m);
    return d < rsdA || d < rsdR * std::fabs(m);
  }
};

template <class Op, class Set>
void fix_t(const Op& H, ZAM::multi1d<ZAM::Real>& lambda, Set& psi, int n_eig, const ZAM::Real& RsdR,
           const ZAM::Real& RsdA, const ZAM::Real& RsdZero, ZAM::multi1d<bool>& valid_eig,
           int& n_valid, int& n_jacob) {
  const Sub& s = H.subset();
  if (lambda.size() < n_eig) ZAM::fatal("n_eig greater than size of lambda array");
  if (lambda.size() != count(psi)) ZAM::fatal("lambda and ev_psi arrays must have same size");
  const Match match{value(RsdR), value(RsdA), value(RsdZero)};
  valid_eig.resize(n_eig);
  if (n_eig == 1) {
    auto Hv = workVector(psi);
    auto&& v = member(psi, 0);
    H(Hv, v, PLUS);
    const double lH = innerReal(v, Hv, s);
    valid_eig[0] = match(lH * lH, value(lambda[0]));
    n_valid = valid_eig[0] ? 1 : 0;
    lambda[0] = rl(lH);
    return;
  }
  if (n_eig < 1) {
    n_valid = 0;
    return;
  }
  ZAM::multi1d<ZAM::Real> work(n_eig);
  ZAM::multi1d<ZAM::Complex> off(n_eig * (n_eig - 1) / 2);
  for (int i = 0; i < n_eig; ++i) valid_eig[i] = false;
  projectedMatrix(H, psi, n_eig, off, s, &work);
  n_jacob = jacobi(psi, n_eig, work, off, RsdA, s);
  n_valid = 0;
  for (int i = 0; i < n_eig; ++i) {
    const double l = value(work[i]);
    // Slots below n_valid are already claimed, so a degenerate value serves one pair per copy.
    // With lambda = {4, 1} and l = -1, slot 1 matches and the swap gives {1, 4}, leaving 4 for a
    // later pair.
    for (int j = n_valid; j < n_eig; ++j)
      if (match(l * l, value(lambda[j]))) {
        // The flag follows i, the order jacobi sorted the pairs into, not the slot j of the
        // matched input value.
        valid_eig[i] = true;
        const ZAM::Real t = lambda[j];
        lambda[j] = lambda[n_valid];
        lambda[n_valid] = t;
        ++n_valid;
        break;
      }
  }
  for (int i = 0; i < n_eig; ++i) lambda[i] = work[i];
}

}  // namespace

void fixMMev2Mev(const LinearOperator<ZAM::LatticeFermion>& H, ZAM::multi1d<ZAM::Real>& lambda,
                 ZAM::multi1d<ZAM::LatticeFermion>& ev_psi, int n_eig, const ZAM::Real& RsdR,
                 const ZAM::Real& RsdA, const ZAM::Real& RsdZero, ZAM::multi1d<bool>& valid_eig,
                 int& n_valid, int& n_jacob) {
  fix_t(H, lambda, ev_psi, n_eig, RsdR, RsdA, RsdZero, valid_eig, n_valid, n_jacob);
}
void fixMMev2Mev(const LinearOperatorArray<ZAM::LatticeFermion>& H, ZAM::multi1d<ZAM::Real>& lambda,
                 ZAM::multi2d<ZAM::LatticeFermion>& ev_psi, int n_eig, const ZAM::Real& RsdR,
                 const ZAM::Real& RsdA, const ZAM::Real& RsdZero, ZAM::multi1d<bool>& valid_eig,
                 int& n_valid, int& n_jacob) {
  fix_t(H, lambda, ev_psi, n_eig, RsdR, RsdA, RsdZero, valid_eig, n_valid, n_jacob);
}

}  // namespace Veltra
