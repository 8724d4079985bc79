// The even-odd continued-fraction overlap operators (see
// eoprec_ovlap_contfrac5d_linop_array_w.h).
#include "actions/ferm/linop/eoprec_ovlap_contfrac5d_linop_array_w.h"

#include "util/gauge/subset_sites.h"

namespace Veltra {

ContFrac5DLinOpBody::ContFrac5DLinOpBody(const std::string& owner, bool pauliVillars,
                                         Handle<WilsonTypeFermState> state, const ZAM::Real& m_q,
                                         const ZAM::Real& OverMass, int N5_,
                                         const ZAM::Real& scale_fac,
                                         const ZAM::multi1d<ZAM::Real>& alpha,
                                         const ZAM::multi1d<ZAM::Real>& beta, bool isLastZeroP)
    : N5(N5_) {
  // The Pauli-Villars chain needs two slices, and D at least one.
  const int least = pauliVillars ? 3 : isLastZeroP ? 2 : 1;
  if (N5 < least) ZAM::fatal(owner, ": N5 = ", N5, " must be at least ", least);
  if (alpha.size() < N5 - 1 || beta.size() < N5)
    ZAM::fatal(owner, ": alpha and beta hold ", alpha.size(), " and ", beta.size(),
               " coefficients for N5 = ", N5, " (at least ", N5 - 1, " and ", N5, ")");
  hoppedSlices = pauliVillars || isLastZeroP ? N5 - 1 : N5;
  D.create(state, hoppedSlices);

  // The signed, scaled weights; the sign must end negative (odd N5).
  std::vector<double> bt(N5);
  double sign = 1;
  for (int s = 0; s < N5; ++s) {
    bt[s] = toDouble(beta[s]) * sign * toDouble(scale_fac);
    sign = -sign;
  }
  if (sign > 0)
    ZARIR::cerr << "Something is wrong. At the end of this loop"
                << " Hsign should be -ve" << std::endl;

  const double h = 4 - toDouble(OverMass), m = toDouble(m_q);
  ContFrac5DSlices::Chain c;
  hopCoeff.assign(N5, 0.0);
  for (int k = 0; k < 2; ++k) {
    c.self[k].assign(N5, 0.0);
    c.hop[k].assign(N5, 0.0);
  }
  c.link.assign(N5 - 1, 0.0);
  for (int s = 0; s < N5; ++s) {
    double a = bt[s] * h;
    if (s == N5 - 1 && !pauliVillars) a = (1 + m) / (1 - m) + a;
    if (s < hoppedSlices) hopCoeff[s] = -0.5 * bt[s];
    // g5 is +1 on the P+ half and -1 on the P- half.
    c.self[0][s] = a;
    c.self[1][s] = -a;
    c.hop[0][s] = hopCoeff[s];
    c.hop[1][s] = -hopCoeff[s];
  }
  for (int s = 0; s + 1 < N5; ++s) c.link[s] = toDouble(alpha[s]);
  if (pauliVillars) {
    // The last slice is the identity, uncoupled from the chain.
    c.self[0][N5 - 1] = c.self[1][N5 - 1] = 1;
    c.link[N5 - 2] = 0;
  }
  chain.create(owner, c);

  const unsigned long Vh = static_cast<unsigned long>(ZAM::Layout::sitesOnNode() / 2);
  diagonalFlops = Vh * static_cast<unsigned long>(120 * N5 - (pauliVillars ? 216 : 96));
  hoppingFlops = Vh * 1344UL * static_cast<unsigned long>(hoppedSlices);
  for (A* f : {&scratch1, &scratch2, &scratch3}) {
    f->resize(N5);
    for (int s = 0; s < N5; ++s) (*f)[s] = ZAM::zero;
  }
  forceField = ZAM::zero;
}

unsigned long ContFrac5DLinOpBody::nFlops() const {
  const unsigned long Vh = static_cast<unsigned long>(ZAM::Layout::sitesOnNode() / 2);
  return 2 * hoppingFlops + 2 * diagonalFlops + 24UL * static_cast<unsigned long>(N5) * Vh;
}

void ContFrac5DLinOpBody::hop(A& chi, const A& psi, int cb) const {
  if (chi.size() != N5) chi.resize(N5);
  if (hoppedSlices == N5) {
    D.apply(chi, psi, PLUS, cb);
    return;
  }
  // The hopped slices as views: D works on them in place.
  A out(&chi[0], hoppedSlices);
  const A in(const_cast<T*>(&psi[0]), hoppedSlices);
  D.apply(out, in, PLUS, cb);
}

void ContFrac5DLinOpBody::operator()(A& chi, const A& psi, PlusMinus) const {
  // S psi = A psi - H D A^-1 H D psi on the odd sites; hermitian.
  hop(scratch1, psi, 0);
  chain.invert(scratch2, scratch1, ContFrac5DSlices::board(0), true);
  hop(scratch3, scratch2, 1);
  chain.apply(chi, psi, ContFrac5DSlices::board(1), &scratch3);
  getFermBC().modifyF(chi, ZAM::rb[1]);
}

void ContFrac5DLinOpBody::applyDiag(A& chi, const A& psi, PlusMinus, int cb) const {
  chain.apply(chi, psi, ContFrac5DSlices::board(cb));
}

void ContFrac5DLinOpBody::applyDiagInv(A& chi, const A& psi, PlusMinus, int cb) const {
  chain.invert(chi, psi, ContFrac5DSlices::board(cb), false);
}

void ContFrac5DLinOpBody::applyOffDiag(A& chi, const A& psi, PlusMinus, int cb) const {
  hop(scratch1, psi, cb);
  chain.scale(chi, scratch1, ContFrac5DSlices::board(cb));
}

void ContFrac5DLinOpBody::applyDerivOffDiag(LinkFields& dU, const A& chi, const A& psi,
                                            PlusMinus isign, int cb) const {
  // chi^dag H D psi = (H chi)^dag D psi, and chi^dag D^dag H psi for the
  // adjoint block (H real and hermitian on each slice).
  if (isign != PLUS && isign != MINUS) ZAM::fatal("unknown case");
  zeroForce(dU);
  LinkFields dS;
  const ZAM::GammaConst<ZAM::Ns, 15> g5;
  for (int s = 0; s < hoppedSlices; ++s) {
    const ZAM::Real c(hopCoeff[s]);
    if (isign == PLUS) {
      forceField[ZAM::rb[cb]] = c * (g5 * chi[s]);
      D.deriv(dS, forceField, psi[s], PLUS, cb);
    } else {
      forceField[ZAM::rb[1 - cb]] = c * (g5 * psi[s]);
      D.deriv(dS, chi[s], forceField, MINUS, cb);
    }
    for (int mu = 0; mu < ZAM::Nd; ++mu) dU[mu] += dS[mu];
  }
}

}  // namespace Veltra
