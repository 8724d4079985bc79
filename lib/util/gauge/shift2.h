// Shifts of a colour-matrix field by a blocking level.
//
//  shift2(x, isign, dir, level)  a new field whose value at site n is x at
//      n + isign * 2^level * e_dir (periodic): level 0 is the one-site shift
//      of the data-parallel layer, and each further level doubles the
//      distance, as repeated pairs of unit shifts of the same sign and
//      direction. isign is +1 or -1, dir 0..3, level 0 or more (not
//      checked). x is not changed. Collective (every unit shift talks to
//      the neighbouring nodes).
#ifndef VELTRA_SHIFT2_H
#define VELTRA_SHIFT2_H

#include "zam_types.h"

namespace Veltra {

ZAM::LatticeColorMatrix shift2(const ZAM::LatticeColorMatrix& x, int isign, int dir, int level);

}  // namespace Veltra

#endif
