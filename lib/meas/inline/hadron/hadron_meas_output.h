// Output blocks the spectroscopy measurements share.
//
// printSpectrumHead()  after a measurement's own title line: an empty line,
//     "     Gauge group: SU(3)" and "     volume: " with the four lattice
//     extents joined by " x ", on ZARIR::cout.
// writeSourceSinkTypes(xml, s1, s2)  prints "Source_type_1 = ",
//     "Sink_type_1 = ", "Source_type_2 = ", "Sink_type_2 = " lines and
//     writes source_type_1, source_disp_type_1, sink_type_1,
//     sink_disp_type_1 and the same four for s2 at the writer's position.
// writeSinkPairHead(xml, s, t0, phases)  collective: what every pair of a
//     spectroscopy of sink pairs writes first, at the writer's position:
//     Mass_1, Mass_2, t0, Forward_prop_headers (First_forward_prop,
//     Second_forward_prop), Forward_prop_correlator (forward_prop_corr_1
//     and _2, the time-slice norms over phases of the stored fields) and
//     SourceSinkType; then the short names of the first propagator's
//     source and sink kinds (shortSourceName, shortSinkName: a kind
//     outside POINT, SHELL, WALL ends the job), printed as "Source type = "
//     and "Sink type = " lines and returned.
#ifndef VELTRA_HADRON_MEAS_OUTPUT_H
#define VELTRA_HADRON_MEAS_OUTPUT_H

#include <string>

#include "meas/inline/hadron/sink_prop_input.h"
#include "util/ft/sftmom.h"
#include "zam_multi.h"
#include "zam_types.h"
#include "zam_xml_writer.h"

namespace Veltra {

struct SinkPairKinds {
  std::string source;  // "Point", "Shell" or "Wall"
  std::string sink;
};

void printSpectrumHead();
void writeSourceSinkTypes(ZAM::XMLWriter& xml, const SinkPropContainer_t& s1,
                          const SinkPropContainer_t& s2);
SinkPairKinds writeSinkPairHead(ZAM::XMLWriter& xml, const AllSinkProps_t& s, int t0,
                                const SftMom& phases);

}  // namespace Veltra

#endif
