// Meson two-point functions of two quark propagators for all sixteen gamma
// insertions, projected onto the momenta of a momentum set.
//
// mesons2(q1, q2, phases, t0, xml, xml_group)  collective. With the
//     anti-quark propagator A = gamma_5 q2 gamma_5, the correlator of
//     insertion g = 0..15 is C_g(x) = Tr[A(x)^dagger Gamma(g) q1(x)
//     Gamma(g)] (trace over spin and colour), summed over each time slice
//     of the set with the phase of each momentum; no further factor. Writes
//     the array group xml_group of 16 `elem` (gamma_value g, then momenta:
//     one `elem` per momentum with sink_mom_num, sink_mom and mesprop, Lt
//     complex values whose entry k is time slice (k + t0) mod Lt). t0 must
//     be a time slice of the set (0 <= t0 < Lt).
// mesonCorrelators(q1, q2, phases)  the same sums as a table [g][p][t] in
//     natural time order. Collective.
//
// Each site is visited once for all insertions and momenta; the gamma
// matrices enter as signed permutations of the spin indices, and the whole
// table takes one global sum.
#ifndef VELTRA_MESONS2_W_H
#define VELTRA_MESONS2_W_H

#include <string>

#include "util/ft/sftmom.h"
#include "zam_multi.h"
#include "zam_types.h"
#include "zam_xml_writer.h"

namespace Veltra {

ZAM::multi3d<ZAM::Complex> mesonCorrelators(const ZAM::LatticePropagator& quark_prop_1,
                                            const ZAM::LatticePropagator& quark_prop_2,
                                            const SftMom& phases);

void mesons2(const ZAM::LatticePropagator& quark_prop_1,
             const ZAM::LatticePropagator& quark_prop_2, const SftMom& phases, int t0,
             ZAM::XMLWriter& xml, const std::string& xml_group);

}  // namespace Veltra

#endif
