// Output blocks the spectroscopy measurements share.
//
// printSpectrumHead()  after a measurement's own title line: an empty line,
//     "     Gauge group: SU(3)" and "     volume: " with the four lattice
//     extents joined by " x ", on ZARIR::cout.
// writeSourceSinkTypes(xml, s1, s2)  prints "Source_type_1 = ",
//     "Sink_type_1 = ", "Source_type_2 = ", "Sink_type_2 = " lines and
//     writes source_type_1, source_disp_type_1, sink_type_1,
//     sink_disp_type_1 and the same four for s2 at the writer's position.
#ifndef VELTRA_HADRON_MEAS_OUTPUT_H
#define VELTRA_HADRON_MEAS_OUTPUT_H


#include "meas/inline/hadron/sink_prop_input.h"
#include "util/ft/sftmom.h"
#include "zam_multi.h"
#include "zam_types.h"
#include "zam_xml_writer.h"

namespace Veltra {

void printSpectrumHead();
void writeSourceSinkTypes(ZAM::XMLWriter& xml, const SinkPropContainer_t& s1,
                          const SinkPropContainer_t& s2);

}  // namespace Veltra

#endif
