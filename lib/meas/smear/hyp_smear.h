// Hypercubic (HYP) smearing of a whole gauge field, in four dimensions and
// in the three directions other than one.
//
// With St_nu[B, A] the sum of the upper and lower staple of a link field A
// of direction mu decorated by B of direction nu (stapleTerms), and Proj(M)
// the projection of a sum M of direction mu onto SU(3) from the unsmeared
// U_mu (projectSum with BlkAccu and BlkMax):
//
//  Hyp_Smear(u, smearedField, alpha1, alpha2, alpha3, BlkAccu, BlkMax)
//      V1[mu;nu] = Proj((1-alpha3) U_mu + alpha3/2 St_nu[U_nu, U_mu])
//      V2[mu;nu] = Proj((1-alpha2) U_mu + alpha2/4 sum over rho not mu, nu
//                       of St_rho[V1[rho;sigma], V1[mu;sigma]]),
//                  sigma the direction that is neither mu, nu nor rho
//      smearedField[mu] = Proj((1-alpha1) U_mu + alpha1/6 sum over nu != mu
//                       of St_nu[V2[nu;mu], V2[mu;nu]])
//      for every ordered pair of distinct directions; sums from zero in
//      increasing direction. smearedField is resized to Nd fields when it
//      holds another number; it must not share fields with u.
//  Hyp_Smear3d(u, smearedField, alpha1, alpha2, alpha3, BlkAccu, BlkMax,
//              j_decay)
//      prints "HYP-smearing-3D only involving spatial links!"; direction
//      j_decay (0..3) keeps its links, the others are smeared in two levels
//      over the directions other than j_decay:
//      V1[mu;nu] = Proj((1-alpha3) U_mu + alpha3/2 St_nu[U_nu, U_mu])
//      smearedField[mu] = Proj((1-alpha2) U_mu + alpha2/4 sum over nu not
//                       mu, j_decay of St_nu[V1[nu;sigma], V1[mu;sigma]]),
//                  sigma neither mu, nu nor j_decay. alpha1 is not used.
//      A j_decay outside 0..3 ends the job ("Hyp_Smear3d: j_decay = N is
//      not a direction").
// Both are collective (shifts and the projections' global sums); u is not
// changed.
#ifndef VELTRA_HYP_SMEAR_H
#define VELTRA_HYP_SMEAR_H

#include "zam_multi.h"
#include "zam_types.h"

namespace Veltra {

void Hyp_Smear(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
               ZAM::multi1d<ZAM::LatticeColorMatrix>& smearedField, const ZAM::Real& alpha1,
               const ZAM::Real& alpha2, const ZAM::Real& alpha3, const ZAM::Real& BlkAccu,
               int BlkMax);

void Hyp_Smear3d(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                 ZAM::multi1d<ZAM::LatticeColorMatrix>& smearedField, const ZAM::Real& alpha1,
                 const ZAM::Real& alpha2, const ZAM::Real& alpha3, const ZAM::Real& BlkAccu,
                 int BlkMax, int j_decay);

}  // namespace Veltra

#endif
