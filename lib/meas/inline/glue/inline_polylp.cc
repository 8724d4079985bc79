// The POLYAKOV_LOOP measurement (see inline_polylp.h).
#include "meas/inline/glue/inline_polylp.h"

#include "meas/inline/glue/glue_gauge_state.h"
#include "util/gauge/mesplq.h"
#include "zam_multi.h"
#include "zam_types.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace InlinePolyakovLoopEnv {
// Takes the links of a stored gauge field through a gauge state, hands them to polylp and writes
// the resulting loops as one XML group. The string defined here is both the registration key and
// the name given to the shape, so the two cannot drift apart. The layouts and the shape are built
// on the first call and reused by later ones.
const std::string name = "POLYAKOV_LOOP";
bool registerAll() {
  return registerMeasurement<InlinePolyakovLoop>(name, {CreateGaugeStateEnv::registerAll});
}
}  // namespace InlinePolyakovLoopEnv

InlinePolyakovLoopParams::InlinePolyakovLoopParams() {
  param.cgs = CreateGaugeStateEnv::nullXMLGroup();
}

const RecordLayout<InlinePolyakovLoopParams::Param_t>&
InlinePolyakovLoopParams::Param_t::layout() {
  static const RecordLayout<Param_t> l =
      gaugeStateParamLayout<Param_t>("InlinePolyakovLoopParams::Param_t", 2);
  return l;
}

const RecordLayout<InlinePolyakovLoopParams>& InlinePolyakovLoopParams::layout() {
  using P = InlinePolyakovLoopParams;
  static const RecordLayout<P> l = measurementParamsLayout<P>("InlinePolyakovLoopParams");
  return l;
}

const MeasurementShape& InlinePolyakovLoop::shape() {
  // Opening the block at the first write means that a failure in gaugeStateLinks leaves no
  // half-open block behind.
  static const MeasurementShape s =
      MeasurementShape::of(InlinePolyakovLoopEnv::name, "PolyakovLoop")
          .ending(MeasurementShape::kNoEnd)
          .openAtFirstWrite();
  return s;
}

void InlinePolyakovLoop::compute(MeasurementRun& run) {
  // Unguarded: a missing id, an object of another type or a failing state
  // reaches the main program's handler.
  const ZAM::multi1d<ZAM::LatticeColorMatrix> u =
      gaugeStateLinks(run, params.named_obj.gauge_id, params.param.cgs,
                      MeasurementRun::Guard::passThrough());

  // The loop below takes its bound from what polylp leaves here, so an empty result would give an
  // empty poly_loop group.
  ZAM::multi1d<ZAM::Complex> poly_loop;
  polylp(u, poly_loop);

  ZAM::XMLWriter& xml = run.xml();
  ZAM::push(xml, "poly_loop");
  for (int mu = 0; mu < poly_loop.size(); ++mu) ZAM::write(xml, "elem", poly_loop[mu]);
  ZAM::pop(xml);
}

}  // namespace Veltra
