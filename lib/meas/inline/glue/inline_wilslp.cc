// The WILSLP measurement (see inline_wilslp.h).
#include "meas/inline/glue/inline_wilslp.h"

#include "actions/gauge/gaugestates/gauge_createstate_aggregate.h"
#include "meas/glue/wilslp.h"
#include "named_objmap.h"
#include "zam_multi.h"
#include "zam_types.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace InlineWilsonLoopEnv {

namespace {
bool registered = false;
}

const std::string name = "WILSLP";

bool registerAll() {
  return registerMeasurement<InlineWilsonLoop, InlineWilsonLoopParams>(
      registered, name, {CreateGaugeStateEnv::registerAll});
}

}  // namespace InlineWilsonLoopEnv

InlineWilsonLoopParams::InlineWilsonLoopParams() : frequency(0) {
  param.kind = 0;
  param.j_decay = 0;
  param.t_dir = 0;
  param.cgs = CreateGaugeStateEnv::nullXMLGroup();
}

InlineWilsonLoopParams::InlineWilsonLoopParams(ZAM::XMLReader& xml_in, const std::string& path) {
  readEntry([&] {
    ZAM::XMLReader paramtop(xml_in, path);
    ZAM::read(paramtop, "Frequency", frequency);
    ZAM::XMLReader top(paramtop, "Param");
    readVersion(top, "InlineWilsonLoopParams::Param_t: ", {3});
    param.cgs = readGaugeStateGroup(top);
    ZAM::read(top, "kind", param.kind);
    param.j_decay = readDirection(top, "j_decay", InlineWilsonLoopEnv::name);
    ZAM::read(top, "t_dir", param.t_dir);
    ZAM::XMLReader objtop(paramtop, "NamedObject");
    ZAM::read(objtop, "gauge_id", named_obj.gauge_id);
  });
}

void write(ZAM::XMLWriter& xml, const std::string& path,
           const InlineWilsonLoopParams::Param_t& param) {
  ZAM::push(xml, path);
  ZAM::write(xml, "version", int(3));
  ZAM::write(xml, "kind", param.kind);
  ZAM::write(xml, "j_decay", param.j_decay);
  ZAM::write(xml, "t_dir", param.t_dir);
  xml.writeXML(param.cgs.xml);
  ZAM::pop(xml);
}

void InlineWilsonLoop::operator()(unsigned long update_no, ZAM::XMLWriter& xml_out) {
  typedef ZAM::multi1d<ZAM::LatticeColorMatrix> GaugeField;
  MeasurementTimer timer;

  GaugeField u;
  mapCall(InlineWilsonLoopEnv::name, ": caught error: ", [&] {
    const GaugeField& stored =
        TheNamedObjMap::Instance().getData<GaugeField>(params.named_obj.gauge_id);
    applyGaugeState(params.param.cgs, stored, u);
  });

  ZAM::push(xml_out, "WilsonLoop");
  ZAM::write(xml_out, "update_no", update_no);
  ZAM::write(xml_out, "decay_dir", params.param.j_decay);
  ZAM::write(xml_out, "t_dir", params.param.t_dir);
  wilslp(u, params.param.j_decay, params.param.t_dir, params.param.kind, xml_out);
  ZAM::pop(xml_out);

  timer.finish(InlineWilsonLoopEnv::name, xml_out);
}

}  // namespace Veltra
