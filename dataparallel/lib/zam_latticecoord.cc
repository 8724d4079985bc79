// Coordinate fields of the lattice layout (zam_latticecoord.h).
#include "zam_latticecoord.h"

#include "zam_init.h"
#include "zam_layout.h"

namespace ZAM {
namespace Layout {

LatticeInteger latticeCoordinate(int mu) {
  LatticeInteger c;
  // Compared as unsigned, so a negative direction is refused too.
  if (static_cast<unsigned>(mu) >= static_cast<unsigned>(Nd))
    ZAM_error_exit("dimension out of bounds");
  const int node = nodeNumber();
  const int n = sitesOnNode();
  int coord[Nd];
  for (int i = 0; i < n; ++i) {
    siteCoordsOf(node, i, coord);
    c.elem(i).elem().elem().elem() = coord[mu];
  }
  return c;
}

}  // namespace Layout
}  // namespace ZAM
