// Output blocks the spectroscopy measurements share (see
// hadron_meas_output.h).
#include "meas/inline/hadron/hadron_meas_output.h"

#include "core/named_objmap.h"
#include "meas/inline/hadron/prop_meas_frame.h"
#include "meas/inline/measurement_frame.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

// Prints the lattice banner and writes the opening XML of a sink propagator pair for the
// spectroscopy measurements. For each pair, writeSinkPairHead writes the masses and headers from
// the records it is given, fetches both fields by id from the named object map for their
// time-slice norms, and lets writeSourceSinkTypes fill an element it has opened. The type strings
// go out in full, while the short names returned to the caller describe the first propagator only.
void printSpectrumHead() {
  const ZAM::multi1d<int>& L = ZAM::Layout::lattSize();
  ZARIR::cout << std::endl << "     Gauge group: SU(" << ZAM::Nc << ")" << std::endl;
  ZARIR::cout << "     volume: " << L[0];
  // The loop starts at 1 because L[0] is already printed without a separator: extents 16, 16, 16,
  // 32 give "16 x 16 x 16 x 32".
  for (int mu = 1; mu < L.size(); ++mu) ZARIR::cout << " x " << L[mu];
  ZARIR::cout << std::endl;
}

void writeSourceSinkTypes(ZAM::XMLWriter& xml, const SinkPropContainer_t& s1,
                          const SinkPropContainer_t& s2) {
  ZARIR::cout << "Source_type_1 = " << s1.source_type << std::endl;
  ZARIR::cout << "Sink_type_1 = " << s1.sink_type << std::endl;
  ZARIR::cout << "Source_type_2 = " << s2.source_type << std::endl;
  ZARIR::cout << "Sink_type_2 = " << s2.sink_type << std::endl;
  ZAM::write(xml, "source_type_1", s1.source_type);
  ZAM::write(xml, "source_disp_type_1", s1.source_disp_type);
  ZAM::write(xml, "sink_type_1", s1.sink_type);
  ZAM::write(xml, "sink_disp_type_1", s1.sink_disp_type);
  ZAM::write(xml, "source_type_2", s2.source_type);
  ZAM::write(xml, "source_disp_type_2", s2.source_disp_type);
  ZAM::write(xml, "sink_type_2", s2.sink_type);
  ZAM::write(xml, "sink_disp_type_2", s2.sink_disp_type);
}

SinkPairKinds writeSinkPairHead(ZAM::XMLWriter& xml, const AllSinkProps_t& s, int t0,
                                const SftMom& phases) {
  NamedObjectMap& map = TheNamedObjMap::Instance();
  ZAM::write(xml, "Mass_1", s.sink_prop_1.Mass);
  ZAM::write(xml, "Mass_2", s.sink_prop_2.Mass);
  ZAM::write(xml, "t0", t0);

  ZAM::push(xml, "Forward_prop_headers");
  write(xml, "First_forward_prop", s.sink_prop_1.forward_header);
  write(xml, "Second_forward_prop", s.sink_prop_2.forward_header);
  ZAM::pop(xml);

  ZAM::push(xml, "Forward_prop_correlator");
  // There is no guard around these lookups, so an exception from getData passes to the caller
  // while the elements pushed above are still open.
  ZAM::write(xml, "forward_prop_corr_1",
             timeSliceNorms(map.getData<ZAM::LatticePropagator>(s.sink_prop_1.prop_id), phases));
  ZAM::write(xml, "forward_prop_corr_2",
             timeSliceNorms(map.getData<ZAM::LatticePropagator>(s.sink_prop_2.prop_id), phases));
  ZAM::pop(xml);

  ZAM::push(xml, "SourceSinkType");
  writeSourceSinkTypes(xml, s.sink_prop_1, s.sink_prop_2);
  ZAM::pop(xml);

  SinkPairKinds kinds;
  // Only sink_prop_1 decides the names: with a shell sink first and a point sink second the caller
  // gets "Shell", and the mix shows only in the SourceSinkType block above.
  kinds.source = shortSourceName(s.sink_prop_1.source_type);
  kinds.sink = shortSinkName(s.sink_prop_1.sink_type);
  ZARIR::cout << "Source type = " << kinds.source << std::endl;
  ZARIR::cout << "Sink type = " << kinds.sink << std::endl;
  return kinds;
}

}  // namespace Veltra
