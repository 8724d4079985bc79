// The POLYAKOV_LOOP measurement (see inline_polylp.h).
#include "meas/inline/glue/inline_polylp.h"

#include <ostream>

#include "meas/glue/mesplq.h"
#include "meas/inline/glue/glue_gauge_state.h"
#include "named_objmap.h"
#include "zam_init.h"
#include "zam_multi.h"
#include "zam_stdio.h"
#include "zam_types.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace InlinePolyakovLoopEnv {

namespace {
AbsInlineMeasurement* createMeasurement(ZAM::XMLReader& xml_in, const std::string& path) {
  return new InlinePolyakovLoop(InlinePolyakovLoopParams(xml_in, path));
}
bool registered = false;
}  // namespace

const std::string name = "POLYAKOV_LOOP";

bool registerAll() {
  if (registered) return true;
  bool success = true;
  success &= GlueGaugeStateEnv::registerAll();
  success &= TheInlineMeasurementFactory::Instance().registerObject(name, createMeasurement);
  registered = true;
  return success;
}

}  // namespace InlinePolyakovLoopEnv

InlinePolyakovLoopParams::InlinePolyakovLoopParams() : frequency(0) {
  param.cgs = GlueGaugeStateEnv::nullXMLGroup();
}

InlinePolyakovLoopParams::InlinePolyakovLoopParams(ZAM::XMLReader& xml_in,
                                                   const std::string& path) {
  try {
    ZAM::XMLReader paramtop(xml_in, path);
    frequency = GlueGaugeStateEnv::readFrequency(paramtop);
    GlueGaugeStateEnv::readParam(paramtop, "Param", "InlinePolyakovLoopParams::Param_t",
                                 param.cgs);
    ZAM::XMLReader objtop(paramtop, "NamedObject");
    ZAM::read(objtop, "gauge_id", named_obj.gauge_id);
  } catch (const std::string& e) {
    ZAM::fatal("Caught Exception reading XML: ", e);
  }
}

void write(ZAM::XMLWriter& xml, const std::string& path,
           const InlinePolyakovLoopParams::Param_t& param) {
  ZAM::push(xml, path);
  ZAM::write(xml, "version", int(2));
  xml.writeXML(param.cgs.xml);
  ZAM::pop(xml);
}

void write(ZAM::XMLWriter& xml, const std::string& path,
           const InlinePolyakovLoopParams::NamedObject_t& input) {
  ZAM::push(xml, path);
  ZAM::write(xml, "gauge_id", input.gauge_id);
  ZAM::pop(xml);
}

void InlinePolyakovLoop::operator()(unsigned long update_no, ZAM::XMLWriter& xml_out) {
  typedef ZAM::multi1d<ZAM::LatticeColorMatrix> GaugeField;
  const GaugeField& stored =
      TheNamedObjMap::Instance().getData<GaugeField>(params.named_obj.gauge_id);
  GaugeField u;
  GlueGaugeStateEnv::applyGaugeState(params.param.cgs, stored, u);

  ZAM::multi1d<ZAM::Complex> poly_loop;
  polylp(u, poly_loop);

  ZAM::push(xml_out, "PolyakovLoop");
  ZAM::write(xml_out, "update_no", update_no);
  ZAM::push(xml_out, "poly_loop");
  for (int mu = 0; mu < poly_loop.size(); ++mu) ZAM::write(xml_out, "elem", poly_loop[mu]);
  ZAM::pop(xml_out);
  ZAM::pop(xml_out);
}

}  // namespace Veltra
