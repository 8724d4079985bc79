// One stout smearing step of one link direction.
//
//  stout_smear(smearedLink, u, mu, sm_fact, smear_dirs)
//      smearedLink (written; not a field of u) = exp(Q) U_mu with Q the
//      traceless antihermitian part of sm_fact S U_mu^+, S the sum of the
//      upper and lower staples of U_mu in every direction nu != mu whose
//      smear_dirs[nu] is true (smear_dirs[mu] is not consulted). u holds
//      Nd = 4 link fields (read only), mu lies in 0..3, smear_dirs has Nd
//      entries. The result is in SU(3) without projection: a unit field, or
//      sm_fact = 0, gives U_mu back. Collective (shifts). The step is the
//      stout step of the stout utilities (Stouting::smear_link) with every
//      staple weighted by sm_fact.
//  stoutWeights(sm_fact)  the Nd x Nd weights of that step: sm_fact for
//      every pair of directions.
#ifndef VELTRA_STOUT_SMEAR_H
#define VELTRA_STOUT_SMEAR_H

#include "zam_multi.h"
#include "zam_types.h"

namespace Veltra {

void stout_smear(ZAM::LatticeColorMatrix& smearedLink,
                 const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, int mu, const ZAM::Real& sm_fact,
                 ZAM::multi1d<bool> smear_dirs);

ZAM::multi2d<ZAM::Real> stoutWeights(const ZAM::Real& sm_fact);

}  // namespace Veltra

#endif
