// Staples of the APE and HYP smearings (see staples.h).
#include "meas/smear/staples.h"

#include "util/gauge/shift2.h"
#include "util/gauge/su3proj.h"
#include "zam.h"

namespace Veltra {

using ZAM::LatticeColorMatrix;

// Builds the two staples around a link and projects their sum back to SU(3); the lower staple is
// multiplied out at the neighbouring site and moved with one shift, reusing b_at_mu.
void stapleTerms(const LatticeColorMatrix& B, const LatticeColorMatrix& A, int mu, int nu,
                 int level, LatticeColorMatrix& upper, LatticeColorMatrix& lower) {
  const LatticeColorMatrix b_at_mu = shift2(B, +1, mu, level);
  upper = B * shift2(A, +1, nu, level);
  upper = upper * adj(b_at_mu);
  LatticeColorMatrix t = adj(B) * A;
  t = t * b_at_mu;
  lower = shift2(t, -1, nu, level);
}

void projectSum(LatticeColorMatrix& sum, const LatticeColorMatrix& start, const ZAM::Real& BlkAccu,
                int BlkMax) {
  // Taken before sum is overwritten with the starting link, which sun_proj then updates.
  const LatticeColorMatrix w = adj(sum);
  sum = start;
  sun_proj(w, sum, BlkAccu, BlkMax);
}

}  // namespace Veltra
