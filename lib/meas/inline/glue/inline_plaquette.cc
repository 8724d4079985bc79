// The PLAQUETTE measurement (see inline_plaquette.h).
#include "meas/inline/glue/inline_plaquette.h"

#include <ostream>
#include <typeinfo>

#include "meas/glue/mesplq.h"
#include "meas/inline/glue/glue_gauge_state.h"
#include "meas/inline/io/default_gauge_field.h"
#include "named_objmap.h"
#include "zam_init.h"
#include "zam_multi.h"
#include "zam_stdio.h"
#include "zam_types.h"

namespace Veltra {

namespace InlinePlaquetteEnv {

namespace {
AbsInlineMeasurement* createMeasurement(ZAM::XMLReader& xml_in, const std::string& path) {
  return new InlinePlaquette(InlinePlaquetteParams(xml_in, path));
}
bool registered = false;
}  // namespace

const std::string name = "PLAQUETTE";

bool registerAll() {
  if (registered) return true;
  bool success = true;
  success &= GlueGaugeStateEnv::registerAll();
  success &= TheInlineMeasurementFactory::Instance().registerObject(name, createMeasurement);
  registered = true;
  return success;
}

}  // namespace InlinePlaquetteEnv

InlinePlaquetteParams::InlinePlaquetteParams() : frequency(0) {
  param.cgs = GlueGaugeStateEnv::nullXMLGroup();
  named_obj.gauge_id = InlineDefaultGaugeField::getId();
}

InlinePlaquetteParams::InlinePlaquetteParams(ZAM::XMLReader& xml_in, const std::string& path) {
  try {
    ZAM::XMLReader paramtop(xml_in, path);
    frequency = GlueGaugeStateEnv::readFrequency(paramtop);
    GlueGaugeStateEnv::readParam(paramtop, "Param", "InlinePlaquetteParams::Param_t", param.cgs);
    ZAM::XMLReader objtop(paramtop, "NamedObject");
    ZAM::read(objtop, "gauge_id", named_obj.gauge_id);
  } catch (const std::string& e) {
    ZAM::fatal("Caught Exception reading XML: ", e);
  }
}

void write(ZAM::XMLWriter& xml, const std::string& path,
           const InlinePlaquetteParams::Param_t& param) {
  ZAM::push(xml, path);
  ZAM::write(xml, "version", int(2));
  xml.writeXML(param.cgs.xml);
  ZAM::pop(xml);
}

void write(ZAM::XMLWriter& xml, const std::string& path,
           const InlinePlaquetteParams::NamedObject_t& input) {
  ZAM::push(xml, path);
  ZAM::write(xml, "gauge_id", input.gauge_id);
  ZAM::pop(xml);
}

void InlinePlaquette::operator()(unsigned long update_no, ZAM::XMLWriter& xml_out) {
  typedef ZAM::multi1d<ZAM::LatticeColorMatrix> GaugeField;
  GaugeField u;
  try {
    const GaugeField& stored =
        TheNamedObjMap::Instance().getData<GaugeField>(params.named_obj.gauge_id);
    GlueGaugeStateEnv::applyGaugeState(params.param.cgs, stored, u);
  } catch (const std::bad_cast&) {
    ZAM::fatal(InlinePlaquetteEnv::name, ": caught dynamic cast error");
  } catch (const std::string& e) {
    ZAM::fatal(InlinePlaquetteEnv::name, ": map call failed: ", e);
  }

  double w_plaq, s_plaq, t_plaq, link;
  ZAM::multi2d<double> plane_plaq;
  MesPlq(u, w_plaq, s_plaq, t_plaq, plane_plaq, link);

  ZAM::push(xml_out, "Plaquette");
  ZAM::write(xml_out, "update_no", update_no);
  ZAM::write(xml_out, "w_plaq", w_plaq);
  ZAM::write(xml_out, "s_plaq", s_plaq);
  ZAM::write(xml_out, "t_plaq", t_plaq);
  ZAM::write(xml_out, "plane_01_plaq", plane_plaq[0][1]);
  ZAM::write(xml_out, "plane_02_plaq", plane_plaq[0][2]);
  ZAM::write(xml_out, "plane_12_plaq", plane_plaq[1][2]);
  ZAM::write(xml_out, "plane_03_plaq", plane_plaq[0][3]);
  ZAM::write(xml_out, "plane_13_plaq", plane_plaq[1][3]);
  ZAM::write(xml_out, "plane_23_plaq", plane_plaq[2][3]);
  ZAM::write(xml_out, "link", link);
  ZAM::pop(xml_out);
}

}  // namespace Veltra
