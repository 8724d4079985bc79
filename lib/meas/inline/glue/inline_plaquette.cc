// The PLAQUETTE measurement (see inline_plaquette.h).
#include "meas/inline/glue/inline_plaquette.h"

#include "actions/gauge/gaugestates/gauge_createstate_aggregate.h"
#include "meas/glue/mesplq.h"
#include "meas/inline/io/default_gauge_field.h"
#include "named_objmap.h"
#include "zam_multi.h"
#include "zam_types.h"

namespace Veltra {

namespace InlinePlaquetteEnv {

namespace {
bool registered = false;
}

const std::string name = "PLAQUETTE";

bool registerAll() {
  return registerMeasurement<InlinePlaquette, InlinePlaquetteParams>(
      registered, name, {CreateGaugeStateEnv::registerAll});
}

}  // namespace InlinePlaquetteEnv

InlinePlaquetteParams::InlinePlaquetteParams()
    : GaugeStateMeasParams(InlineDefaultGaugeField::getId()) {}

InlinePlaquetteParams::InlinePlaquetteParams(ZAM::XMLReader& xml_in, const std::string& path)
    : GaugeStateMeasParams(xml_in, path, "InlinePlaquetteParams::Param_t: ") {}

void InlinePlaquette::operator()(unsigned long update_no, ZAM::XMLWriter& xml_out) {
  typedef ZAM::multi1d<ZAM::LatticeColorMatrix> GaugeField;
  GaugeField u;
  mapCall(InlinePlaquetteEnv::name, [&] {
    const GaugeField& stored =
        TheNamedObjMap::Instance().getData<GaugeField>(params.named_obj.gauge_id);
    applyGaugeState(params.param.cgs, stored, u);
  });

  ZAM::push(xml_out, "Plaquette");
  ZAM::write(xml_out, "update_no", update_no);
  writePlaquettes(xml_out, u);
  ZAM::pop(xml_out);
}

}  // namespace Veltra
