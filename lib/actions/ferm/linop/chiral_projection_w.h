// The chiral projections chosen at compile time, for the domain-wall
// operators whose adjoint exchanges P+ and P-:
//
//  chiralProjection<true>(f)   chiralProjectPlus(f), P+ = (1 + gamma5)/2,
//                              keeps spin components 0 and 1;
//  chiralProjection<false>(f)  chiralProjectMinus(f), P- = (1 - gamma5)/2,
//                              keeps 2 and 3.
// Each is the data-parallel layer's expression on f (f must outlive the
// statement that uses it), so the evaluation layer's fast paths see the
// same tree as for the projection written out.
#ifndef VELTRA_CHIRAL_PROJECTION_W_H
#define VELTRA_CHIRAL_PROJECTION_W_H

#include "zam.h"

namespace Veltra {

template <bool Plus>
auto chiralProjection(const ZAM::LatticeFermion& f) {
  if constexpr (Plus)
    return ZAM::chiralProjectPlus(f);
  else
    return ZAM::chiralProjectMinus(f);
}

}  // namespace Veltra

#endif
