// The POLYAKOV_LOOP measurement (see inline_polylp.h).
#include "meas/inline/glue/inline_polylp.h"

#include "actions/gauge/gaugestates/gauge_createstate_aggregate.h"
#include "meas/glue/mesplq.h"
#include "named_objmap.h"
#include "zam_multi.h"
#include "zam_types.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace InlinePolyakovLoopEnv {

namespace {
bool registered = false;
}

const std::string name = "POLYAKOV_LOOP";

bool registerAll() {
  return registerMeasurement<InlinePolyakovLoop, InlinePolyakovLoopParams>(
      registered, name, {CreateGaugeStateEnv::registerAll});
}

}  // namespace InlinePolyakovLoopEnv

InlinePolyakovLoopParams::InlinePolyakovLoopParams() : GaugeStateMeasParams("") {}

InlinePolyakovLoopParams::InlinePolyakovLoopParams(ZAM::XMLReader& xml_in,
                                                   const std::string& path)
    : GaugeStateMeasParams(xml_in, path, "InlinePolyakovLoopParams::Param_t: ") {}

void InlinePolyakovLoop::operator()(unsigned long update_no, ZAM::XMLWriter& xml_out) {
  typedef ZAM::multi1d<ZAM::LatticeColorMatrix> GaugeField;
  // Unguarded: a missing id or an object of another type reaches the
  // main program's handler.
  const GaugeField& stored =
      TheNamedObjMap::Instance().getData<GaugeField>(params.named_obj.gauge_id);
  GaugeField u;
  applyGaugeState(params.param.cgs, stored, u);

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
