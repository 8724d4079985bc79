// One stout smearing step (see stout_smear.h).
#include "meas/smear/stout_smear.h"

#include "util/gauge/stout_utils.h"

namespace Veltra {

// Makes one stout step for a single direction by giving every direction pair the same weight,
// diagonal included, and passing that table with the direction flags to Stouting::smear_link.
ZAM::multi2d<ZAM::Real> stoutWeights(const ZAM::Real& sm_fact) {
  ZAM::multi2d<ZAM::Real> rho(ZAM::Nd, ZAM::Nd);
  rho = sm_fact;
  return rho;
}

void stout_smear(ZAM::LatticeColorMatrix& smearedLink,
                 const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, int mu, const ZAM::Real& sm_fact,
                 ZAM::multi1d<bool> smear_dirs) {
  Stouting::smear_link(u, smearedLink, mu, smear_dirs, stoutWeights(sm_fact));
}

}  // namespace Veltra
