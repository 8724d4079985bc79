// The unit gauge field (see unit_gauge.h).
#include "util/gauge/unit_gauge.h"

namespace Veltra {

void unitGauge(ZAM::multi1d<ZAM::LatticeColorMatrix>& u) {
  // A word assigned to a matrix field is that multiple of the unit matrix.
  for (int mu = 0; mu < u.size(); ++mu) u[mu] = 1.0;
}

}  // namespace Veltra
