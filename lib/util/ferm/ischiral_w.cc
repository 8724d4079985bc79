// Chirality test (see ischiral_w.h).
#include "util/ferm/ischiral_w.h"

#include <cmath>

#include "core/veltra_constants.h"
#include "util/gauge/subset_sites.h"

namespace Veltra {

int isChiralVector(const ZAM::LatticeFermion& psi) {
  const double tot = toDouble(ZAM::norm2(psi));
  const double upper = toDouble(ZAM::norm2(ZAM::chiralProjectPlus(psi)));
  const double lower = toDouble(ZAM::norm2(ZAM::chiralProjectMinus(psi)));
  const double chi = upper - lower;
  // Negating the <= sends a NaN to 0, since its comparisons are false. With upper = 3 and lower =
  // 1, tot - |chi| = 2 exceeds fuzz * 2, giving 0.
  if (!(tot - std::fabs(chi) <= fuzz * std::fabs(chi))) return 0;
  return chi > 0 ? 1 : -1;
}

}  // namespace Veltra
