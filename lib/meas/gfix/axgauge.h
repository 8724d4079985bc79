// The axial-gauge representation of a gauge field, in which Wilson loops
// need their time sides only where they cross the last time slice.
//
//  axGauge(u, tau)  u (Nd links) in place; tau 0..3 the axial direction
//      (the layout refuses another value: "dimension out of bounds").
//      With v(x) the ordered product of the links of x's line along tau
//      from coordinate 0 up to x (exclusive; v = 1 at coordinate 0), every
//      link of another direction j becomes v(x) U_j(x) v(x + j)^+, and
//      every link along tau becomes P(x), the ordered product of all L_tau
//      links of its line from coordinate 0 to L_tau - 1 (the same at each
//      coordinate of the line). In the true axial gauge those links would
//      be 1 except at coordinate L_tau - 1, where they equal P; keeping P
//      everywhere lets a loop take its time sides from the two links at its
//      start and far corner. Gauge-invariant traces of closed loops that
//      cross the last slice once are those of the input field. Collective.
#ifndef VELTRA_AXGAUGE_H
#define VELTRA_AXGAUGE_H

#include "zam_multi.h"
#include "zam_types.h"

namespace Veltra {

void axGauge(ZAM::multi1d<ZAM::LatticeColorMatrix>& u, int tau);

}  // namespace Veltra

#endif
