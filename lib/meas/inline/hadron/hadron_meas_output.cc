// Output blocks the spectroscopy measurements share (see
// hadron_meas_output.h).
#include "meas/inline/hadron/hadron_meas_output.h"

#include "meas/inline/measurement_frame.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

void printSpectrumHead() {
  const ZAM::multi1d<int>& L = ZAM::Layout::lattSize();
  ZARIR::cout << std::endl << "     Gauge group: SU(" << ZAM::Nc << ")" << std::endl;
  ZARIR::cout << "     volume: " << L[0];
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

}  // namespace Veltra
