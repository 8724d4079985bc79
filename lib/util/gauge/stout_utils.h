// Stout smearing: one smearing step of a gauge field, the exponential
// coefficients of exp(iQ) with their derivatives, and one level of the
// chain rule that carries a force from smeared links back to the links
// before smearing.
//
// Gauge fields and forces are multi1d of Nd = 4 LatticeColorMatrix, index
// mu the direction. smear_dirs (4 bools) marks the directions that are
// smeared; the same flags choose the directions whose staples contribute.
// rho (4 x 4 Real) weighs the staples of plane (mu, nu) in the smearing of
// U_mu by rho[mu][nu]; it need not be symmetric. Nothing is validated: mu
// lies in 0..3, smear_dirs has 4 entries, rho is at least 4 x 4 and every
// field array has 4 entries.
//
// Stouting::getFsAndBs(Q, QQ, f, b1, b2, compute_b)
//     Q traceless hermitian, QQ = Q Q (not checked). f is resized to 3
//     fields with exp(iQ) = f[0] + f[1] Q + f[2] Q^2 at every site; with
//     compute_b, b1 and b2 are resized to 3 fields with
//     b1[j] = d f[j] / d c1 and b2[j] = d f[j] / d c0 (c0 = tr(Q^3)/3,
//     c1 = tr(Q^2)/2); otherwise b1 and b2 are not touched. Small c1, |c0|
//     at its maximum, small w and negative c0 each have their own numerics.
//     Site-local; adds its duration to StoutLinkTimings::functions_secs.
// Stouting::getQsandCs(u, Q, QQ, Csum, mu, smear_dirs, rho)
//     Csum = sum over contributing nu != mu of rho[mu][nu] times the upper
//     and lower staples of U_mu; Omega = Csum U_mu^+;
//     Q = (i/2)(Omega^+ - Omega) - (i/6) tr(Omega^+ - Omega); QQ = Q Q.
//     Collective (shifts).
// Stouting::smear_link(current, smeared, mu, smear_dirs, rho)
//     smeared = exp(iQ_mu) current[mu], the staples of the directions that
//     smear_dirs marks (smear_dirs[mu] itself is not consulted). smeared
//     must not be a field of current. Collective.
// Stouting::smear_links(current, next, smear_dirs, rho)
//     next[mu] = exp(iQ_mu) current[mu] (smear_link) for the smeared
//     directions, a copy of current[mu] for the others. next must hold 4
//     fields and must not be current. Collective.
// Stouting::deriv_recurse(F, smear_dirs, rho, u)
//     F holds on entry the force with respect to the links smear_links(u)
//     (dS = Re sum tr(F dV)) and on return the force with respect to u
//     (dS = Re sum tr(F dU)), also for changes dU that leave SU(3).
//     Directions not smeared keep their force. Collective.
// StoutLinkTimings::getFunctionsTime(), getSmearingTime(), getForceTime()
//     seconds spent over the whole run: in getFsAndBs; the other two
//     counters exist for the callers and nothing adds to them here.
#ifndef VELTRA_STOUT_UTILS_H
#define VELTRA_STOUT_UTILS_H

#include "zam_multi.h"
#include "zam_types.h"

namespace Veltra {

namespace StoutLinkTimings {
extern double smearing_secs;
extern double force_secs;
extern double functions_secs;
double getSmearingTime();
double getForceTime();
double getFunctionsTime();
}  // namespace StoutLinkTimings

namespace Stouting {

void getFsAndBs(const ZAM::LatticeColorMatrix& Q, const ZAM::LatticeColorMatrix& QQ,
                ZAM::multi1d<ZAM::LatticeComplex>& f, ZAM::multi1d<ZAM::LatticeComplex>& b1,
                ZAM::multi1d<ZAM::LatticeComplex>& b2, bool compute_b);

void getQsandCs(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, ZAM::LatticeColorMatrix& Q,
                ZAM::LatticeColorMatrix& QQ, ZAM::LatticeColorMatrix& Csum, int mu,
                const ZAM::multi1d<bool>& smear_dirs, const ZAM::multi2d<ZAM::Real>& rho);

void smear_link(const ZAM::multi1d<ZAM::LatticeColorMatrix>& current,
                ZAM::LatticeColorMatrix& smeared, int mu, const ZAM::multi1d<bool>& smear_dirs,
                const ZAM::multi2d<ZAM::Real>& rho);

void smear_links(const ZAM::multi1d<ZAM::LatticeColorMatrix>& current,
                 ZAM::multi1d<ZAM::LatticeColorMatrix>& next,
                 const ZAM::multi1d<bool>& smear_dirs, const ZAM::multi2d<ZAM::Real>& rho);

void deriv_recurse(ZAM::multi1d<ZAM::LatticeColorMatrix>& F,
                   const ZAM::multi1d<bool>& smear_dirs, const ZAM::multi2d<ZAM::Real>& rho,
                   const ZAM::multi1d<ZAM::LatticeColorMatrix>& u);

}  // namespace Stouting
}  // namespace Veltra

#endif
