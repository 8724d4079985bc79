// One APE smearing step (see ape_smear.h).
#include "meas/smear/ape_smear.h"

#include "meas/smear/staples.h"
#include "zam.h"

namespace Veltra {

using ZAM::LatticeColorMatrix;

void APE_Smear(const ZAM::multi1d<LatticeColorMatrix>& u, LatticeColorMatrix& smearedLink, int mu,
               int blockLevel, const ZAM::Real& sm_fact, const ZAM::Real& BlkAccu, int BlkMax,
               int j_decay) {
  // The weighted link and the staples, unnormalised: only their ratio
  // matters after the projection.
  smearedLink = u[mu] * sm_fact;
  LatticeColorMatrix upper, lower;
  for (int nu = 0; nu < ZAM::Nd; ++nu) {
    if (nu == mu || nu == j_decay) continue;
    stapleTerms(u[nu], u[mu], mu, nu, blockLevel, upper, lower);
    smearedLink += upper;
    smearedLink += lower;
  }

  // Projection onto SU(3), from the unsmeared link.
  projectSum(smearedLink, u[mu], BlkAccu, BlkMax);
}

void APE_SmearPasses(ZAM::multi1d<LatticeColorMatrix>& u, int passes, const ZAM::Real& sm_fact,
                     const ZAM::Real& BlkAccu, int BlkMax, int no_smear_dir) {
  for (int n = 0; n < passes; ++n) {
    // Every direction of a pass from the links of the pass before.
    ZAM::multi1d<LatticeColorMatrix> next(ZAM::Nd);
    for (int mu = 0; mu < ZAM::Nd; ++mu) {
      if (mu == no_smear_dir)
        next[mu] = u[mu];
      else
        APE_Smear(u, next[mu], mu, 0, sm_fact, BlkAccu, BlkMax, no_smear_dir);
    }
    u = next;
  }
}

}  // namespace Veltra
