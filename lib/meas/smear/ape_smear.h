// One APE smearing step of one link direction.
//
//  APE_Smear(u, smearedLink, mu, blockLevel, sm_fact, BlkAccu, BlkMax,
//            j_decay)
//      u (Nd = 4 link fields, read only); smearedLink (written, a field
//      distinct from those of u) receives the smeared links of direction mu
//      (0..3). The sum S = sm_fact U_mu + the forward and backward staples
//      of every direction nu other than mu and j_decay (a j_decay outside
//      0..3 leaves out none), each staple shift going 2^blockLevel sites
//      (shift2; every caller passes 0, one site), is projected onto SU(3):
//      starting from U_mu, sun_proj maximises Re tr(link S^+) until the
//      relative change of its average is at most BlkAccu or BlkMax sweeps
//      were made (BlkMax <= 0 or BlkAccu >= 1: no sweep, the result is U_mu
//      as it is). Reaching BlkMax is not reported. Collective (shifts and
//      global sums).
//  APE_SmearPasses(u, passes, sm_fact, BlkAccu, BlkMax, no_smear_dir)
//      u replaced by `passes` APE passes: each pass smears every direction
//      but no_smear_dir with APE_Smear (blocking level 0, j_decay =
//      no_smear_dir) from the links of the pass before; direction
//      no_smear_dir keeps its links. No pass for passes <= 0. Collective.
#ifndef VELTRA_APE_SMEAR_H
#define VELTRA_APE_SMEAR_H

#include "zam_multi.h"
#include "zam_types.h"

namespace Veltra {

void APE_Smear(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, ZAM::LatticeColorMatrix& smearedLink,
               int mu, int blockLevel, const ZAM::Real& sm_fact, const ZAM::Real& BlkAccu,
               int BlkMax, int j_decay);
void APE_SmearPasses(ZAM::multi1d<ZAM::LatticeColorMatrix>& u, int passes, const ZAM::Real& sm_fact,
                     const ZAM::Real& BlkAccu, int BlkMax, int no_smear_dir);

}  // namespace Veltra

#endif
