// The APPLY_GAUGE_STATE measurement (see inline_apply_gauge_state.h).
#include "meas/inline/glue/inline_apply_gauge_state.h"

#include "meas/inline/glue/glue_gauge_state.h"
#include "meas/inline/io/named_gauge_field.h"
#include "zam_multi.h"
#include "zam_types.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace InlineGaugeStateEnv {

namespace {
bool registered = false;
}

const std::string name = "APPLY_GAUGE_STATE";

bool registerAll() {
  return registerMeasurement<InlineGaugeState, InlineGaugeStateParams>(registered, name);
}

}  // namespace InlineGaugeStateEnv

InlineGaugeStateParams::InlineGaugeStateParams() : frequency(0) {}

InlineGaugeStateParams::InlineGaugeStateParams(ZAM::XMLReader& xml_in, const std::string& path) {
  readEntry([&] {
    ZAM::XMLReader paramtop(xml_in, path);
    frequency = readFrequency(paramtop);
    ZAM::XMLReader top(paramtop, "Param");
    readVersion(top, "InlineGaugeStateParams::Param_t: ", {1});
    param.cgs = readXMLGroup(top, "GaugeState", "Name");
    ZAM::XMLReader objtop(paramtop, "NamedObject");
    ZAM::read(objtop, "gauge_id", named_obj.gauge_id);
    ZAM::read(objtop, "output_id", named_obj.output_id);
  });
}

void InlineGaugeStateParams::writeXML(ZAM::XMLWriter& xml_out, const std::string& path) const {
  ZAM::push(xml_out, path);
  writeGaugeStateParam(xml_out, "Param", 1, param.cgs);
  ZAM::push(xml_out, "NamedObject");
  ZAM::write(xml_out, "gauge_id", named_obj.gauge_id);
  ZAM::write(xml_out, "output_id", named_obj.output_id);
  ZAM::pop(xml_out);
  ZAM::pop(xml_out);
}

void InlineGaugeState::operator()(unsigned long update_no, ZAM::XMLWriter& xml_out) {
  typedef ZAM::multi1d<ZAM::LatticeColorMatrix> GaugeField;
  runLinkStateMeasurement(
      InlineGaugeStateEnv::name, "apply_gauge_state", update_no, xml_out,
      [&](ZAM::XMLWriter& xml) { params.writeXML(xml, "Input"); }, params.named_obj.gauge_id,
      params.named_obj.output_id,
      [&](const GaugeField& u, GaugeField& links) { applyGaugeState(params.param.cgs, u, links); });
}

}  // namespace Veltra
