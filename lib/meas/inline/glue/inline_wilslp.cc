// The WILSLP measurement (see inline_wilslp.h).
#include "meas/inline/glue/inline_wilslp.h"

#include "meas/glue/wilslp.h"
#include "meas/inline/glue/glue_gauge_state.h"
#include "zam_multi.h"
#include "zam_types.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace InlineWilsonLoopEnv {
// Reads the directions and the loop selection of an entry, takes the stored gauge field through a
// gauge state and lets wilslp compute and write the tables. The parameter layout checks j_decay
// while the entry is read, so compute starts with a valid decay direction. The block itself is
// written only after the links have been obtained.
const std::string name = "WILSLP";
bool registerAll() {
  return registerMeasurement<InlineWilsonLoop>(name, {CreateGaugeStateEnv::registerAll});
}
}  // namespace InlineWilsonLoopEnv

namespace {
// The words of the one guarded step: the fetch and the gauge state.
const GuardWords kWilsonLoopWords = {": caught dynamic cast error", ": caught error: "};
}  // namespace

InlineWilsonLoopParams::InlineWilsonLoopParams() {
  param.cgs = CreateGaugeStateEnv::nullXMLGroup();
}

const RecordLayout<InlineWilsonLoopParams::Param_t>& InlineWilsonLoopParams::Param_t::layout() {
  using P = Param_t;
  // A check applies to the member named just before it, so directionCheck has to stay directly
  // behind j_decay; kind and t_dir go to wilslp as read.
  static const RecordLayout<P> l =
      gaugeStateParamLayout<P>("InlineWilsonLoopParams::Param_t", 3, [](RecordLayout<P>& p) {
        p.member("kind", &P::kind)
            .member("j_decay", &P::j_decay)
            .check(directionCheck(InlineWilsonLoopEnv::name))
            .member("t_dir", &P::t_dir);
      });
  return l;
}

const RecordLayout<InlineWilsonLoopParams>& InlineWilsonLoopParams::layout() {
  using P = InlineWilsonLoopParams;
  static const RecordLayout<P> l = measurementParamsLayout<P>("InlineWilsonLoopParams");
  return l;
}

const MeasurementShape& InlineWilsonLoop::shape() {
  // With no ending() call the shape keeps its default end, which prints the timing lines.
  static const MeasurementShape s = MeasurementShape::of(InlineWilsonLoopEnv::name, "WilsonLoop")
                                        .requiredFrequency()
                                        .openAtFirstWrite();
  return s;
}

void InlineWilsonLoop::compute(MeasurementRun& run) {
  // The guard words cover this call only; wilslp below runs outside them and reports its own
  // errors.
  const ZAM::multi1d<ZAM::LatticeColorMatrix> u =
      gaugeStateLinks(run, params.named_obj.gauge_id, params.param.cgs,
                      MeasurementRun::Guard::words(kWilsonLoopWords));

  ZAM::XMLWriter& xml = run.xml();
  ZAM::write(xml, "decay_dir", params.param.j_decay);
  ZAM::write(xml, "t_dir", params.param.t_dir);
  // The two directions and kind are all plain ints, so swapping them would still compile; keep the
  // order j_decay, t_dir, kind.
  wilslp(u, params.param.j_decay, params.param.t_dir, params.param.kind, xml);
}

}  // namespace Veltra
