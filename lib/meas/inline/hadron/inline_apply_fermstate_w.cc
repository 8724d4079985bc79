// The APPLY_FERM_STATE measurement (see inline_apply_fermstate_w.h).
#include "meas/inline/hadron/inline_apply_fermstate_w.h"

#include <sstream>

#include "actions/ferm/fermstates/ferm_createstate_factory.h"
#include "handle.h"
#include "meas/inline/glue/glue_gauge_state.h"
#include "meas/inline/io/named_gauge_field.h"
#include "zam_multi.h"
#include "zam_types.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace InlineFermStateEnv {
namespace {
bool registered = false;
}
const std::string name = "APPLY_FERM_STATE";
bool registerAll() {
  return registerMeasurement<InlineFermState, InlineFermStateParams>(registered, name);
}
}  // namespace InlineFermStateEnv

void read(ZAM::XMLReader& xml, const std::string& path, InlineFermStateParams::Param_t& p) {
  ZAM::XMLReader top(xml, path);
  readVersion(top, "InlineFermStateParams::Param_t: ", {1});
  p.cfs = readXMLGroup(top, "FermState", "Name");
}

// The Input copy carries version 2, which the reader does not take.
void write(ZAM::XMLWriter& xml, const std::string& path, const InlineFermStateParams::Param_t& p) {
  writeGaugeStateParam(xml, path, 2, p.cfs);
}

void read(ZAM::XMLReader& xml, const std::string& path, InlineFermStateParams::NamedObject_t& n) {
  ZAM::XMLReader top(xml, path);
  ZAM::read(top, "gauge_id", n.gauge_id);
  ZAM::read(top, "output_id", n.output_id);
}

void write(ZAM::XMLWriter& xml, const std::string& path,
           const InlineFermStateParams::NamedObject_t& n) {
  ZAM::push(xml, path);
  ZAM::write(xml, "gauge_id", n.gauge_id);
  ZAM::write(xml, "output_id", n.output_id);
  ZAM::pop(xml);
}

InlineFermStateParams::InlineFermStateParams(ZAM::XMLReader& xml_in, const std::string& path) {
  readEntry([&] {
    ZAM::XMLReader paramtop(xml_in, path);
    frequency = readFrequency(paramtop);
    read(paramtop, "Param", param);
    read(paramtop, "NamedObject", named_obj);
  });
}

void InlineFermStateParams::writeXML(ZAM::XMLWriter& xml, const std::string& path) const {
  ZAM::push(xml, path);
  Veltra::write(xml, "Param", param);
  Veltra::write(xml, "NamedObject", named_obj);
  ZAM::pop(xml);
}

void InlineFermState::operator()(unsigned long update_no, ZAM::XMLWriter& xml_out) {
  typedef ZAM::multi1d<ZAM::LatticeColorMatrix> GaugeField;
  runLinkStateMeasurement(
      InlineFermStateEnv::name, "apply_ferm_state", update_no, xml_out,
      [&](ZAM::XMLWriter& xml) { params.writeXML(xml, "Input"); }, params.named_obj.gauge_id,
      params.named_obj.output_id, [&](const GaugeField& u, GaugeField& links) {
        std::istringstream is(params.param.cfs.xml);
        ZAM::XMLReader fermstatetop(is);
        Handle<CreateWilsonTypeFermState> cfs(TheCreateFermStateFactory::Instance().createObject(
            params.param.cfs.id, fermstatetop, params.param.cfs.path));
        Handle<WilsonTypeFermState> state((*cfs)(u));
        links = state->getLinks();
      });
}

}  // namespace Veltra
