// The smeared links of the asqtad operator, built from thin links that
// already carry the staggered phases and the boundary condition.
//
// Fat7_Links(u, fat, u0)    fat[mu] = 5/8 U_mu plus the 3-, 5- and 7-link
//     staples and the 5-link Lepage term around U_mu, with the
//     tadpole-improved coefficients c3 = -1/(16 u0^2), c5 = 1/(64 u0^4),
//     c7 = -1/(384 u0^6) and cL = -1/(16 u0^4). For each mu and each nu
//     other than mu, in increasing order: the upper Lepage path, the sum of
//     the two 3-staples, the lower Lepage path, then the 5-staples (over
//     rho) and within each the 7-staples (over sigma). The 5-staples are
//     built on the summed 3-staples and the 7-staples on the summed
//     5-staples.
// Triple_Links(u, tri, u0)  tri[mu](x) = -1/(24 u0^2) U_mu(x) U_mu(x+mu)
//     U_mu(x+2mu), the Naik link.
// u holds Nd = 4 fields; fat and tri hold 4 entries (the caller sizes them)
// and are overwritten. u0 must not be zero (the callers refuse u0 <= 0).
// Collective (shifts); no error of their own.
#ifndef VELTRA_ASQTAD_LINKS_S_H
#define VELTRA_ASQTAD_LINKS_S_H

#include "zam.h"

namespace Veltra {

void Fat7_Links(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                ZAM::multi1d<ZAM::LatticeColorMatrix>& fat, const ZAM::Real& u0);
void Triple_Links(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                  ZAM::multi1d<ZAM::LatticeColorMatrix>& tri, const ZAM::Real& u0);

}  // namespace Veltra

#endif
