// Coordinate fields: Layout::latticeCoordinate(mu).
//
// latticeCoordinate(mu) returns a new LatticeInteger holding at every site
// of this node the site's global coordinate in direction mu (0 to
// L_mu - 1). No communication. A direction outside 0..Nd-1 (negative
// values included) ends the job through ZAM_error_exit with "dimension out
// of bounds"; a field that cannot be allocated takes the field allocation's
// fatal path. Requires Layout::create().
#ifndef ZAM_LATTICECOORD_H
#define ZAM_LATTICECOORD_H

#include "zam_types.h"

namespace ZAM {
namespace Layout {

LatticeInteger latticeCoordinate(int mu);

}  // namespace Layout
}  // namespace ZAM

#endif
