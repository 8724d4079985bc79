// Chirality test (see ischiral_w.h).
#include "meas/eig/ischiral_w.h"

#include <cmath>

#include "util/gauge/subset_sites.h"
#include "veltra_constants.h"

namespace Veltra {

// Returns the sign of the dominant chiral part of psi, summed over the whole lattice, or 0 when
// both parts carry weight.
int isChiralVector(const ZAM::LatticeFermion& psi) {
  const double tot = toDouble(ZAM::norm2(psi));
  const double upper = toDouble(ZAM::norm2(ZAM::chiralProjectPlus(psi)));
  const double lower = toDouble(ZAM::norm2(ZAM::chiralProjectMinus(psi)));
  const double chi = upper - lower;
  // tot - |chi| is twice the smaller part; the negated comparison also sends NaN to 0.
  if (!(tot - std::fabs(chi) <= fuzz * std::fabs(chi))) return 0;
  return chi > 0 ? 1 : -1;
}

}  // namespace Veltra
