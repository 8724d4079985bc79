// The unpreconditioned Shamir domain-wall operator (see
// unprec_dwf_linop_array_w.h).
#include "actions/ferm/linop/unprec_dwf_linop_array_w.h"

#include "actions/ferm/linop/chiral_projection_w.h"
#include "util/gauge/subset_sites.h"

namespace Veltra {

namespace {

// Applies a five-dimensional operator slice by slice: the hopping term works inside a slice, and
// chiral projections couple it to its two neighbours. One template serves the operator and its
// adjoint by swapping the projections. The constructor fixes the two factors that every
// application uses, and the force needs only the hopping one.
typedef ZAM::LatticeFermion T;
typedef ZAM::multi1d<T> A;

// M (Up = P+, PLUS) or M^dag (Up = P-) on all sites, slice by slice; tmp
// takes D psi[s] of the slice at hand.
template <bool Up>
void slices(const VEKWilsonDslash& D, PlusMinus isign, A& chi, const A& psi, T& tmp,
            const ZAM::Real& hop, const ZAM::Real& c, const ZAM::Real& m) {
  const int n = psi.size();
  for (int s = 0; s < n; ++s) {
    D(tmp, psi[s], isign);
    // The ends wrap round with -m, which turns the minus of the coupling into +m. With n = 2,
    // slice 0 takes both neighbours from psi[1]. Neighbouring slices of psi are read after chi[s]
    // is written, so chi and psi must be distinct.
    if (s == 0)
      chi[s] = hop * tmp + c * psi[s] + m * chiralProjection<Up>(psi[n - 1]) -
               chiralProjection<!Up>(psi[1]);
    else if (s == n - 1)
      chi[s] = hop * tmp + c * psi[s] - chiralProjection<Up>(psi[n - 2]) +
               m * chiralProjection<!Up>(psi[0]);
    else
      chi[s] = hop * tmp + c * psi[s] - chiralProjection<Up>(psi[s - 1]) -
               chiralProjection<!Up>(psi[s + 1]);
  }
}

}  // namespace

UnprecDWLinOpArray::UnprecDWLinOpArray(Handle<WilsonTypeFermState> state,
                                       const ZAM::Real& WilsonMass_, const ZAM::Real& m_q_,
                                       int N5_, const AnisoParam_t& aniso)
    : WilsonMass(WilsonMass_), m_q(m_q_), a5(1.0), N5(N5_) {
  if (N5 < 2) ZAM::fatal("UnprecDWLinOpArray: N5 = ", N5, " must be at least 2");
  fbc = state->getFermBC();
  D.create(state, aniso);
  const double ff = anisoFactor(aniso);
  // With ff = 1 and WilsonMass = 1.8 this is 1 + (4 - 1.8) = 3.2.
  InvTwoKappa = 1 + toDouble(a5) * (1 + 3 * ff - toDouble(WilsonMass));
  HopFactor = -0.5 * toDouble(a5);
}

void UnprecDWLinOpArray::operator()(A& chi, const A& psi, PlusMinus isign) const {
  if (chi.size() != N5) chi.resize(N5);
  T tmp;
  if (isign == PLUS)
    slices<true>(D, isign, chi, psi, tmp, HopFactor, InvTwoKappa, m_q);
  else
    slices<false>(D, isign, chi, psi, tmp, HopFactor, InvTwoKappa, m_q);
  // The diagonal and fifth-dimension terms bring in psi directly, so the boundary condition has to
  // follow the complete sum.
  getFermBC().modifyF(chi);
}

void UnprecDWLinOpArray::deriv(LinkFields& dU, const A& chi, const A& psi,
                               PlusMinus isign) const {
  zeroForce(dU);
  LinkFields slice;
  for (int s = 0; s < N5; ++s) {
    // The force pairs equal slices because the terms that couple different slices hold no links.
    D.deriv(slice, chi[s], psi[s], isign);
    for (int mu = 0; mu < ZAM::Nd; ++mu) dU[mu] += HopFactor * slice[mu];
  }
}

void UnprecDWLinOpArray::Dminus(T&, const T&, PlusMinus, int) const {
  ZAM::fatal("Dminus not implemented");
}

}  // namespace Veltra
