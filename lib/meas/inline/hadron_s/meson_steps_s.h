// The meson steps of the staggered spectrum: each makes one correlator of
// the staggered family (meas/hadron/staggered_*_s.h) from propagators the
// measurement built, and writes it under fixed groups. The shift option of
// the correlators is stagShiftOption(gauge_shift, sym_shift), except the
// singlet's, which is always SYM_GAUGE_INVAR. Every correlator is written
// from the source slice t_source on. All collective.
//
// compute_8_pions / compute_8_scalars / compute_8_vectors(stag_prop, u,
//         gauge_shift, sym_shift, xml, j_decay, time_extent, t_source)
//     From the eight corner propagators: "Pseudoscalars" / "Scalars" /
//     "Vectors", each holding "Lsink_Lsrc" with the correlator's dump
//     ("Pseudoscalar" 16 rows "Pi", "Here_are_all_16_scalars" 16 rows "Sc",
//     "Vector_meson" 4 rows "Vec"); then prints "Computed 8 basic
//     pseudoscalars" / "Computed 8 basic scalars" / "Computed 8 basic
//     vector mesons".
// compute_vary_ps(LL, FL, LF, FF, u, gauge_shift, sym_shift, xml, j_decay,
//         time_extent, t_source)
//     "Meson_correlators" holding "Lsink_Lsrc", "Fsink_Lsrc", "Lsink_Fsrc"
//     and "Fsink_Fsrc", each the local pion of LL with that propagator;
//     prints "Computed variational fuzzed mesons".
// compute_singlet_ps(psi, prop, kind, gauge_shift, sym_shift, u, qprop,
//         xml, RsdCG, Mass, j_decay, t_source, time_extent)
//     Runs the source guard (COMPUTE_SINGLET_PS); "Computation_4link_
//     pseudoscalar": per colour the source of kind at the far corner
//     (1, 1, 1, 1) of the source cube (LOCAL_SRC the point there,
//     GAUGE_INVAR_LOCAL_SOURCE the origin point shifted covariantly by
//     (1, 1, 1, 1)), a solve from psi = 0 and its "Qprop" (Mass, RsdCG,
//     n_count, time_in_sec); then the singlet of prop and that four-link
//     propagator ("SingletPseudoscalar"). Returns the summed iteration
//     counts.
#ifndef VELTRA_MESON_STEPS_S_H
#define VELTRA_MESON_STEPS_S_H

#include "meas/inline/hadron_s/quark_propagator_s.h"
#include "zam.h"

namespace Veltra {

typedef ZAM::multi1d<ZAM::LatticeStaggeredPropagator> CornerProps;

void compute_8_pions(CornerProps& stag_prop, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                     bool gauge_shift, bool sym_shift, ZAM::XMLWriter& xml, int j_decay,
                     int time_extent, int t_source);
void compute_8_scalars(CornerProps& stag_prop, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                       bool gauge_shift, bool sym_shift, ZAM::XMLWriter& xml, int j_decay,
                       int time_extent, int t_source);
void compute_8_vectors(CornerProps& stag_prop, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                       bool gauge_shift, bool sym_shift, ZAM::XMLWriter& xml, int j_decay,
                       int time_extent, int t_source);

void compute_vary_ps(ZAM::LatticeStaggeredPropagator& quark_propagator_Lsink_Lsrc,
                     ZAM::LatticeStaggeredPropagator& quark_propagator_Fsink_Lsrc,
                     ZAM::LatticeStaggeredPropagator& quark_propagator_Lsink_Fsrc,
                     ZAM::LatticeStaggeredPropagator& quark_propagator_Fsink_Fsrc,
                     const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, bool gauge_shift,
                     bool sym_shift, ZAM::XMLWriter& xml, int j_decay, int time_extent,
                     int t_source);

int compute_singlet_ps(ZAM::LatticeStaggeredFermion& psi, ZAM::LatticeStaggeredPropagator prop,
                       stag_src_enum kind, bool gauge_shift, bool sym_shift,
                       const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                       const StaggeredSolver& qprop, ZAM::XMLWriter& xml, double RsdCG,
                       double Mass, int j_decay, int t_source, int time_extent);

}  // namespace Veltra

#endif
