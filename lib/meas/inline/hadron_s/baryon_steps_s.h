// The nucleon steps of the staggered spectrum: the correlator of one
// contraction as an XML group, the description of the local and fuzzed
// propagator basis, and the ten nucleons of that basis.
//
// ks_compute_baryon(name, q1, q2, q3, xml, j_decay, t_source)
//     baryon_s (meas/hadron/baryon_s.h) of the three propagators with the
//     source on slice t_source of j_decay, periodic in time, written as the
//     element `name` holding one "elem" (re, im) per time slice of the
//     lattice, the source slice first. Collective.
// write_smearing_info(tag, kind, xml, fuzz_width)
//     "smearing_basis": "element_tag" = tag, "source_type" = the kind's name
//     and, for FUZZED_SRC, "fuzzed_width"; a kind outside the three writes
//     the tag alone.
// compute_vary_baryon_s(xml, t_source, fuzz_width, j_decay, LL, FL, LF, FF)
//     "baryon_correlators": "source_time", "smearing_info" (the bases "L"
//     LOCAL_SRC and "F" FUZZED_SRC), then the ten nucleons
//     srcLLL_sinkLLL_nucleon ... srcFFF_sinkFFF_nucleon, each the
//     ks_compute_baryon of its propagators (LL: local sink and source, FL:
//     fuzzed sink, local source, LF: local sink, fuzzed source, FF: both
//     fuzzed). Collective.
#ifndef VELTRA_BARYON_STEPS_S_H
#define VELTRA_BARYON_STEPS_S_H

#include <string>

#include "meas/inline/hadron_s/quark_propagator_s.h"
#include "zam.h"

namespace Veltra {

void ks_compute_baryon(const std::string& name, const ZAM::LatticeStaggeredPropagator& quark1,
                       const ZAM::LatticeStaggeredPropagator& quark2,
                       const ZAM::LatticeStaggeredPropagator& quark3, ZAM::XMLWriter& xml,
                       int j_decay, int t_source);

void write_smearing_info(const std::string& tag, stag_src_enum kind, ZAM::XMLWriter& xml,
                         int fuzz_width);

void compute_vary_baryon_s(ZAM::XMLWriter& xml, int t_source, int fuzz_width, int j_decay,
                           const ZAM::LatticeStaggeredPropagator& quark_propagator_Lsink_Lsrc,
                           const ZAM::LatticeStaggeredPropagator& quark_propagator_Fsink_Lsrc,
                           const ZAM::LatticeStaggeredPropagator& quark_propagator_Lsink_Fsrc,
                           const ZAM::LatticeStaggeredPropagator& quark_propagator_Fsink_Fsrc);

}  // namespace Veltra

#endif
