// The PLAQUETTE measurement (see inline_plaquette.h).
#include "meas/inline/glue/inline_plaquette.h"

#include "meas/inline/glue/glue_gauge_state.h"
#include "meas/inline/io/default_gauge_field.h"
#include "util/gauge/mesplq.h"
#include "zam_multi.h"
#include "zam_types.h"

namespace Veltra {

namespace InlinePlaquetteEnv {
// Writes the plaquettes of a gauge field as seen through a gauge state. The record can be filled
// from XML through the layouts or used as constructed, and compute() fetches the converted links
// before it writes.
const std::string name = "PLAQUETTE";
bool registerAll() {
  // The gauge states are registered along with the key, because compute() creates its state by
  // name from their factory.
  return registerMeasurement<InlinePlaquette>(name, {CreateGaugeStateEnv::registerAll});
}
}  // namespace InlinePlaquetteEnv

// A record built without XML is already usable: it names the periodic state and the default gauge
// field.
InlinePlaquetteParams::InlinePlaquetteParams() {
  param.cgs = CreateGaugeStateEnv::nullXMLGroup();
  named_obj.gauge_id = InlineDefaultGaugeField::getId();
}

const RecordLayout<InlinePlaquetteParams::Param_t>& InlinePlaquetteParams::Param_t::layout() {
  // Only version 2 is accepted, and with no third argument nothing is read between the version and
  // the GaugeState group.
  static const RecordLayout<Param_t> l =
      gaugeStateParamLayout<Param_t>("InlinePlaquetteParams::Param_t", 2);
  return l;
}

const RecordLayout<InlinePlaquetteParams>& InlinePlaquetteParams::layout() {
  using P = InlinePlaquetteParams;
  static const RecordLayout<P> l = measurementParamsLayout<P>("InlinePlaquetteParams");
  return l;
}

const MeasurementShape& InlinePlaquette::shape() {
  static const MeasurementShape s = MeasurementShape::of(InlinePlaquetteEnv::name, "Plaquette")
                                        .ending(MeasurementShape::kNoEnd)
                                        .openAtFirstWrite();
  return s;
}

void InlinePlaquette::compute(MeasurementRun& run) {
  // The links first: a failure ends the job before the block opens.
  const ZAM::multi1d<ZAM::LatticeColorMatrix> u = gaugeStateLinks(
      run, params.named_obj.gauge_id, params.param.cgs, MeasurementRun::Guard::mapCall());
  // These are the plaquettes of the state's links, so a state that alters links also alters the
  // numbers.
  writePlaquettes(run.xml(), u);
}

}  // namespace Veltra
