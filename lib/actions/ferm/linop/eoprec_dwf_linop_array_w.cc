// The even-odd preconditioned Shamir domain-wall operator (see
// eoprec_dwf_linop_array_w.h).
#include "actions/ferm/linop/eoprec_dwf_linop_array_w.h"

#include <cmath>

#include "actions/ferm/linop/chiral_projection_w.h"
#include "util/gauge/subset_sites.h"

namespace Veltra {

namespace {

typedef ZAM::LatticeFermion T;
typedef ZAM::multi1d<T> A;

// A (Up = P+, the PLUS block) or A^dag (Up = P-) on sub: the interior
// slices, then slice 0, then slice N5-1.
template <bool Up>
void diagonal(A& chi, const A& psi, const ZAM::Real& c, const ZAM::Real& m,
              const ZAM::OrderedSubset& sub) {
  const int n = psi.size();
  for (int s = 1; s < n - 1; ++s) {
    chi[s][sub] = c * psi[s] - chiralProjection<Up>(psi[s - 1]);
    chi[s][sub] -= chiralProjection<!Up>(psi[s + 1]);
  }
  chi[0][sub] = c * psi[0] + m * chiralProjection<Up>(psi[n - 1]);
  chi[0][sub] -= chiralProjection<!Up>(psi[1]);
  chi[n - 1][sub] = c * psi[n - 1] + m * chiralProjection<!Up>(psi[0]);
  chi[n - 1][sub] -= chiralProjection<Up>(psi[n - 2]);
}

// The inverse of A (Q = P+, R = P-) or of A^dag (Q = P-, R = P+) on sub:
// a forward sweep that solves the Q half up to the wrap-around term and
// gathers the R half of the last slice, a backward sweep for the R half,
// then the Q half's correction from the last slice. k = 1 / c, f = 1 /
// (1 + m k^N5).
template <bool Q>
void diagonalInverse(A& chi, const A& psi, const ZAM::Real& k, const ZAM::Real& f,
                     const ZAM::Real& m, const ZAM::OrderedSubset& sub) {
  const int n = psi.size();
  const ZAM::Real g = f * k;
  ZAM::Real h = m * k * k * f;
  chi[0][sub] = k * psi[0];
  chi[n - 1][sub] = g * psi[n - 1] - h * chiralProjection<!Q>(psi[0]);
  h = h * k;
  for (int s = 1; s < n - 1; ++s) {
    chi[s][sub] = k * psi[s] + k * chiralProjection<Q>(chi[s - 1]);
    chi[n - 1][sub] -= h * chiralProjection<!Q>(psi[s]);
    h = h * k;
  }
  chi[n - 1][sub] += g * chiralProjection<Q>(chi[n - 2]);
  for (int s = n - 2; s >= 0; --s) chi[s][sub] += k * chiralProjection<!Q>(chi[s + 1]);
  h = m * k;
  for (int s = 0; s < n - 1; ++s) {
    chi[s][sub] -= h * chiralProjection<Q>(chi[n - 1]);
    h = h * k;
  }
}

// Ends the job unless v is a number other than zero.
template <class... Context>
void requireNonZero(double v, const char* what, const Context&... context) {
  if (!(std::fabs(v) > 0))
    ZAM::fatal("EvenOddPrecDWLinOpArray: ", what, " must not be zero but is ", v, " (",
               context..., ")");
}

}  // namespace

EvenOddPrecDWLinOpArray::EvenOddPrecDWLinOpArray(Handle<WilsonTypeFermState> state,
                                                 const ZAM::Real& WilsonMass_,
                                                 const ZAM::Real& m_q_, int N5_,
                                                 const AnisoParam_t& aniso)
    : WilsonMass(WilsonMass_), m_q(m_q_), a5(1.0), N5(N5_) {
  if (N5 < 2) ZAM::fatal("EvenOddPrecDWLinOpArray: N5 = ", N5, " must be at least 2");
  D.create(state, N5, aniso);
  const double ff = anisoFactor(aniso);
  const double wm = toDouble(WilsonMass), m = toDouble(m_q), a = toDouble(a5);
  const double c = 1 + a * (1 + 3 * ff - wm);
  requireNonZero(c, "InvTwoKappa = 1 + a5 (1 + 3 ff - WilsonMass)", "WilsonMass = ", wm);
  const double d = 1 + m / std::pow(c, N5);
  requireNonZero(d, "1 + m_q / InvTwoKappa^N5", "m_q = ", m, ", N5 = ", N5);
  InvTwoKappa = c;
  TwoKappa = 1 / c;
  Kappa = toDouble(TwoKappa) / 2;
  invDfactor = 1 / d;
}

void EvenOddPrecDWLinOpArray::applyDiag(A& chi, const A& psi, PlusMinus isign, int cb) const {
  if (chi.size() != N5) chi.resize(N5);
  if (isign == PLUS)
    diagonal<true>(chi, psi, InvTwoKappa, m_q, ZAM::rb[cb]);
  else if (isign == MINUS)
    diagonal<false>(chi, psi, InvTwoKappa, m_q, ZAM::rb[cb]);
}

void EvenOddPrecDWLinOpArray::applyDiagInv(A& chi, const A& psi, PlusMinus isign,
                                           int cb) const {
  if (chi.size() != N5) chi.resize(N5);
  if (isign == PLUS)
    diagonalInverse<true>(chi, psi, TwoKappa, invDfactor, m_q, ZAM::rb[cb]);
  else if (isign == MINUS)
    diagonalInverse<false>(chi, psi, TwoKappa, invDfactor, m_q, ZAM::rb[cb]);
}

void EvenOddPrecDWLinOpArray::applyOffDiag(A& chi, const A& psi, PlusMinus isign,
                                           int cb) const {
  D.apply(chi, psi, isign, cb);
  const ZAM::Real mhalf(-0.5);
  for (int s = 0; s < N5; ++s) chi[s][ZAM::rb[cb]] *= mhalf;
}

void EvenOddPrecDWLinOpArray::applyDerivOffDiag(LinkFields& dU, const A& chi, const A& psi,
                                                PlusMinus isign, int cb) const {
  D.deriv(dU, chi, psi, isign, cb);
  for (int mu = 0; mu < ZAM::Nd; ++mu) dU[mu] *= ZAM::Real(-0.5);
}

unsigned long EvenOddPrecDWLinOpArray::halfSites() const {
  return static_cast<unsigned long>(ZAM::Layout::sitesOnNode() / 2);
}
unsigned long EvenOddPrecDWLinOpArray::diagFlops() const {
  return halfSites() * (48UL * N5 + 24);
}
unsigned long EvenOddPrecDWLinOpArray::hoppingFlops() const {
  return halfSites() * 1344UL * N5;
}
unsigned long EvenOddPrecDWLinOpArray::evenEvenInvNFlops() const {
  return halfSites() * (120UL * N5 - 96);
}
unsigned long EvenOddPrecDWLinOpArray::nFlops() const {
  return oddEvenNFlops() + evenEvenInvNFlops() + evenOddNFlops() + oddOddNFlops() +
         24UL * N5 * halfSites();
}

void EvenOddPrecDWLinOpArray::Dminus(T&, const T&, PlusMinus, int) const {
  ZAM::fatal("Dminus not implemented");
}

}  // namespace Veltra
