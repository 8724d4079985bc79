// Gauge states of the gauge measurements (see glue_gauge_state.h).
#include "meas/inline/glue/glue_gauge_state.h"

#include <sstream>
#include <string>

#include "actions/gauge/gaugestates/gauge_createstate_aggregate.h"
#include "handle.h"
#include "meas/inline/measurement_frame.h"
#include "zam_init.h"
#include "zam_stdio.h"
#include "zam_xml_reader.h"
#include "zam_xml_writer.h"

namespace Veltra {

void applyGaugeState(const GroupXML_t& group, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                     ZAM::multi1d<ZAM::LatticeColorMatrix>& links) {
  std::istringstream is(group.xml);
  ZAM::XMLReader reader(is);
  const Handle<CreateGaugeStateLinks> creator(
      TheCreateGaugeStateFactory::Instance().createObject(group.id, reader, group.path));
  const Handle<GaugeState<LinkFields, LinkFields>> state((*creator)(u));
  links = state->getLinks();
}

GroupXML_t readGaugeStateGroup(ZAM::XMLReader& param) {
  if (param.count("GaugeState") != 0) return readXMLGroup(param, "GaugeState", "Name");
  return CreateGaugeStateEnv::nullXMLGroup();
}

GaugeStateMeasParams::GaugeStateMeasParams(const std::string& default_id) : frequency(0) {
  param.cgs = CreateGaugeStateEnv::nullXMLGroup();
  named_obj.gauge_id = default_id;
}

GaugeStateMeasParams::GaugeStateMeasParams(ZAM::XMLReader& xml_in, const std::string& path,
                                           const std::string& version_prefix) {
  readEntry([&] {
    ZAM::XMLReader paramtop(xml_in, path);
    frequency = readFrequency(paramtop);
    ZAM::XMLReader top(paramtop, "Param");
    readVersion(top, version_prefix, {2});
    param.cgs = readGaugeStateGroup(top);
    ZAM::XMLReader objtop(paramtop, "NamedObject");
    ZAM::read(objtop, "gauge_id", named_obj.gauge_id);
  });
}

void writeGaugeStateParam(ZAM::XMLWriter& xml, const std::string& path, int version,
                          const GroupXML_t& group) {
  ZAM::push(xml, path);
  ZAM::write(xml, "version", version);
  xml.writeXML(group.xml);
  ZAM::pop(xml);
}

void write(ZAM::XMLWriter& xml, const std::string& path,
           const GaugeStateMeasParams::Param_t& param) {
  writeGaugeStateParam(xml, path, 2, param.cgs);
}

void write(ZAM::XMLWriter& xml, const std::string& path,
           const GaugeStateMeasParams::NamedObject_t& input) {
  ZAM::push(xml, path);
  ZAM::write(xml, "gauge_id", input.gauge_id);
  ZAM::pop(xml);
}

}  // namespace Veltra
