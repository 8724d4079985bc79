// The staples and the projection of the APE and HYP smearings.
//
//  stapleTerms(B, A, mu, nu, level, upper, lower)
//      for a link field A of direction mu and a link field B of direction
//      nu (mu != nu), with s(f, +-1, d) = shift2(f, +-1, d, level):
//        upper = B(x) A(x+nu) B(x+mu)^+  = B s(A, +1, nu) [s(B, +1, mu)]^+
//        lower = B(x-nu)^+ A(x-nu) B(x-nu+mu) = s(B^+ A s(B, +1, mu), -1, nu)
//      each product formed left to right. Collective (shifts).
//  projectSum(sum, start, BlkAccu, BlkMax)
//      replaces the staple sum M held in `sum` by its projection onto
//      SU(3): the field that sun_proj reaches from `start` (the unsmeared
//      link) by maximising Re tr(link M^+), with its limits BlkAccu and
//      BlkMax. Collective (global sums).
#ifndef VELTRA_SMEAR_STAPLES_H
#define VELTRA_SMEAR_STAPLES_H

#include "zam_types.h"

namespace Veltra {

void stapleTerms(const ZAM::LatticeColorMatrix& B, const ZAM::LatticeColorMatrix& A, int mu, int nu,
                 int level, ZAM::LatticeColorMatrix& upper, ZAM::LatticeColorMatrix& lower);
void projectSum(ZAM::LatticeColorMatrix& sum, const ZAM::LatticeColorMatrix& start,
                const ZAM::Real& BlkAccu, int BlkMax);

}  // namespace Veltra

#endif
