// The quark propagators of the staggered spectrum, each assembled column
// by column from compute_quark_propagator_s (quark_propagator_s.h), and
// the APE-smeared links that fuzz sinks and sources. Every builder returns
// the summed iteration counts of its solves; the source cube's origin is
// (0, 0, 0, t_source). All collective.
//
// MakeCornerProp(psi, gauge_shift, sym_shift, u, qprop, xml, RsdCG, Mass,
//         j_decay, prop, kind, t_source)
//     Prints "LOCAL INVERSIONS"; for colour c = 0..2 solves from psi = 0 the
//     source of kind at corner 0 and puts the solution in column c of prop.
// MakeFuzzedCornerProp(psi, fuzz_width, gauge_shift, sym_shift, u,
//         smeared_links, qprop, xml, RsdCG, Mass, j_decay, do_fuzzing,
//         psi_fuzzed, LL, FL, LF, FF, t_source)
//     The local and fuzzed basis of corner 0: prints "LOCAL INVERSIONS"; per
//     colour the solution on the gauge-invariant local source goes into LL
//     and, with do_fuzzing, its fuzz_smear (smeared_links, fuzz_width,
//     j_decay) into FL. With do_fuzzing it then prints "FUZZED SOURCE
//     INVERSIONS" and per colour solves on the fuzzed source (FUZZED_SRC:
//     the gauge-invariant point fuzzed with the same links and width),
//     putting the solution into LF and its fuzz_smear into FF. psi_fuzzed
//     is the work field of the sink fuzzing. Every solve starts from 0.
//     Without do_fuzzing only LL is written.
// build_basic_8_props(stag_prop, kind, gauge_shift, sym_shift, u, qprop,
//         xml, RsdCG, Mass, j_decay, t_source)
//     stag_prop (resized to 8) entry i the propagator of corner i, 24 solves
//     in corner then colour order, each starting from the previous
//     solution.
// DoFuzzing(u, smeared_links, j_decay)
//     Prints "Starting to APE smear the gauge configuration"; smeared_links
//     = ten APE passes of u (factor 2.5, projection accuracy 1e-5, at most
//     100 sweeps), every direction but j_decay smeared from the links of
//     the pass before; direction j_decay keeps u's links.
#ifndef VELTRA_STAGGERED_SPECTRUM_PROPS_S_H
#define VELTRA_STAGGERED_SPECTRUM_PROPS_S_H

#include "meas/inline/hadron_s/quark_propagator_s.h"
#include "zam.h"

namespace Veltra {

int MakeCornerProp(ZAM::LatticeStaggeredFermion& psi, bool gauge_shift, bool sym_shift,
                   const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, const StaggeredSolver& qprop,
                   ZAM::XMLWriter& xml_out, double RsdCG, double Mass, int j_decay,
                   ZAM::LatticeStaggeredPropagator& prop, stag_src_enum kind, int t_source);

int MakeFuzzedCornerProp(ZAM::LatticeStaggeredFermion& psi, int fuzz_width, bool gauge_shift,
                         bool sym_shift, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                         const ZAM::multi1d<ZAM::LatticeColorMatrix>& smeared_links,
                         const StaggeredSolver& qprop, ZAM::XMLWriter& xml_out, double RsdCG,
                         double Mass, int j_decay, bool do_fuzzing,
                         ZAM::LatticeStaggeredFermion& psi_fuzzed,
                         ZAM::LatticeStaggeredPropagator& quark_propagator_Lsink_Lsrc,
                         ZAM::LatticeStaggeredPropagator& quark_propagator_Fsink_Lsrc,
                         ZAM::LatticeStaggeredPropagator& quark_propagator_Lsink_Fsrc,
                         ZAM::LatticeStaggeredPropagator& quark_propagator_Fsink_Fsrc,
                         int t_source);

int build_basic_8_props(ZAM::multi1d<ZAM::LatticeStaggeredPropagator>& stag_prop,
                        stag_src_enum kind, bool gauge_shift, bool sym_shift,
                        const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                        const StaggeredSolver& qprop, ZAM::XMLWriter& xml_out, double RsdCG,
                        double Mass, int j_decay, int t_source);

void DoFuzzing(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
               ZAM::multi1d<ZAM::LatticeColorMatrix>& smeared_links, int j_decay);

}  // namespace Veltra

#endif
