// Gauge-covariant displacement of quark fields along one direction.
//
//  displacement(u, chi, length, dir)   chi a LatticeStaggeredFermion,
//      LatticeFermion, LatticeColorVector, LatticePropagator or
//      LatticeStaggeredPropagator, displaced in place by length link steps
//      along dir, the link multiplying the (row) colour index:
//        length k > 0: chi(n) = u_dir(n) u_dir(n + dir) ...
//                               u_dir(n + (k-1) dir) chi_old(n + k dir),
//        length -k < 0: chi(n) = u_dir(n - dir)^+ ... u_dir(n - k dir)^+
//                               chi_old(n - k dir),
//        length 0: chi unchanged.
//      One nearest-neighbour shift per step, periodic, so a displacement
//      longer than the lattice wraps around; for unitary links +k followed
//      by -k restores chi up to rounding. dir must be a direction 0..3
//      (callers check what they read; not checked here). Collective.
#ifndef VELTRA_DISPLACEMENT_H
#define VELTRA_DISPLACEMENT_H

#include "zam_multi.h"
#include "zam_types.h"

namespace Veltra {

typedef ZAM::multi1d<ZAM::LatticeColorMatrix> GaugeLinks;

void displacement(const GaugeLinks& u, ZAM::LatticeStaggeredFermion& chi, int length, int dir);
void displacement(const GaugeLinks& u, ZAM::LatticeFermion& chi, int length, int dir);
void displacement(const GaugeLinks& u, ZAM::LatticeColorVector& chi, int length, int dir);
void displacement(const GaugeLinks& u, ZAM::LatticePropagator& chi, int length, int dir);
void displacement(const GaugeLinks& u, ZAM::LatticeStaggeredPropagator& chi, int length, int dir);

}  // namespace Veltra

#endif
