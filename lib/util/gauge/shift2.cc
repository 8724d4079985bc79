// Shifts by a blocking level (see shift2.h).
#include "util/gauge/shift2.h"

#include "zam.h"
#include "zam_map.h"

namespace Veltra {

ZAM::LatticeColorMatrix shift2(const ZAM::LatticeColorMatrix& x, int isign, int dir, int level) {
  ZAM::LatticeColorMatrix d;
  d = ZAM::shift(x, isign, dir);
  if (level <= 0) return d;

  // Each further level doubles the distance, 2^level sites in all; the
  // field is periodic, so only the distance modulo the extent is walked.
  const int extent = ZAM::Layout::lattSize()[dir];
  int distance = 1;
  for (int l = 0; l < level; ++l) distance = (2 * distance) % extent;
  if (distance == 0) return x;
  for (int k = 1; k < distance; ++k) {
    const ZAM::LatticeColorMatrix tmp = d;
    d = ZAM::shift(tmp, isign, dir);
  }
  return d;
}

}  // namespace Veltra
