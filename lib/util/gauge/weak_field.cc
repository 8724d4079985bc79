// The weak-field start (see weak_field.h).
#include "util/gauge/weak_field.h"

#include "core/veltra_constants.h"
#include "util/gauge/su2_subgroups.h"
#include "zam.h"
#include "zam_random.h"

namespace Veltra {

void weakField(ZAM::multi1d<ZAM::LatticeColorMatrix>& u) {
  u.resize(ZAM::Nd);

  const double eps = 0.02;
  const double scale = eps * twopi;
  // Each cosine and sine pair adds r squared = 1/2 to a.a whatever its angle, so the block has
  // unit norm.
  const double r = 0.7071067811865475;

  ZAM::LatticeReal theta;
  ZAM::multi1d<ZAM::LatticeReal> a(4);
  ZAM::LatticeColorMatrix v, tmp;

  for (int mu = 0; mu < ZAM::Nd; ++mu) {
    u[mu] = 1.0;
    for (int su2_index = 0; su2_index < ZAM::Nc * (ZAM::Nc - 1) / 2; ++su2_index) {
      random(theta);
      theta = theta * scale;
      // With theta at most 0.1257, the cosine coefficients stay within 0.7015 to 0.7071 and the
      // sine ones within 0 to 0.0887.
      a[0] = r * cos(theta);
      a[1] = r * sin(theta);

      random(theta);
      theta = theta * scale;
      a[2] = r * cos(theta);
      a[3] = r * sin(theta);

      v = 1.0;
      sunFill(v, a, su2_index, ZAM::all);

      // The product goes through tmp so that u[mu] is not overwritten while still an operand.
      tmp = u[mu] * v;
      u[mu] = tmp;
    }
  }
}

}  // namespace Veltra
