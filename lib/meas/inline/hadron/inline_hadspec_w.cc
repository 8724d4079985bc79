// The HADRON_SPECTRUM measurement (see inline_hadspec_w.h).
#include "meas/inline/hadron/inline_hadspec_w.h"

#include "core/named_objmap.h"
#include "meas/hadron/barhqlq_w.h"
#include "meas/hadron/curcor2_w.h"
#include "meas/hadron/mesons2_w.h"
#include "meas/inline/hadron/hadron_meas_output.h"
#include "meas/inline/hadron/prop_meas_frame.h"
#include "util/ft/sftmom.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace InlineHadSpecEnv {
// The same constant serves registerAll() and shape(), so the Name that selects the entry and the
// key in the run's messages stay equal.
const std::string name = "HADRON_SPECTRUM";
bool registerAll() { return registerMeasurement<InlineHadSpec>(name); }
}  // namespace InlineHadSpecEnv

const RecordLayout<InlineHadSpecParams::Param_t>& InlineHadSpecParams::Param_t::layout() {
  using P = Param_t;
  // A function-local static is built on the first call and lives until the program ends, so the
  // returned reference stays valid.
  static const RecordLayout<P> l =
      RecordLayout<P>("InlineHadSpecParams::Param_t")
          .version(Versions{{1}, 1}.refusal("Input parameter version "))
          .member("MesonP", &P::MesonP)
          .member("CurrentP", &P::CurrentP)
          .member("BaryonP", &P::BaryonP)
          .member("time_rev", &P::time_rev)
          .member("mom2_max", &P::mom2_max)
          .check(mom2MaxInsideTheZone())
          .member("avg_equiv_mom", &P::avg_equiv_mom);
  return l;
}

const RecordLayout<InlineHadSpecParams>& InlineHadSpecParams::layout() {
  using P = InlineHadSpecParams;
  static const RecordLayout<P> l =
      measurementParamsLayout<P>("InlineHadSpecParams").optional("xml_file", &P::xml_file);
  return l;
}

const MeasurementShape& InlineHadSpec::shape() {
  static const MeasurementShape s = MeasurementShape::of(InlineHadSpecEnv::name, "hadspec")
                                        .ownFile()
                                        .readPrefix("InlineHadSpecParams: ");
  return s;
}

void InlineHadSpec::compute(MeasurementRun& run) {
  const std::string& key = run.key();
  ZAM::XMLWriter& xml = run.xml();

  // The field is fetched whatever the flags say, though only the current correlators use u:
  // gauge_id must name a held gauge field even when CurrentP is false. It comes before writeHead,
  // so a bad id ends the job before the head is written.
  const MeasurementRun::GaugeField& u = run.gaugeField(params.named_obj.gauge_id);
  ZARIR::cout << " HADSPEC: Spectroscopy for Wilson-like fermions" << std::endl;
  printSpectrumHead();
  run.writeHead(14);

  ZAM::push(xml, "Wilson_hadron_measurements");
  for (int n = 0; n < params.named_obj.sink_pairs.size(); ++n) {
    ZAM::push(xml, "elem");
    AllSinkProps_t all;
    readAllSinks(all, params.named_obj.sink_pairs[n], key);
    // The reference comes from the pair just read, and the momentum set is built from it. Both
    // therefore belong inside the loop: two pairs may have different sources or decay directions,
    // and one shared set would give wrong phases for one of them.
    const SinkReference ref = checkSinkPair(all, key);
    const SftMom phases(params.param.mom2_max, ref.t_srce, params.param.avg_equiv_mom,
                        ref.j_decay);

    // Writes the part of the elem that precedes the correlators and returns the short type names.
    // They form the tags below: a Shell source with a Point sink gives "Shell_Point", and so the
    // tag Shell_Point_Wilson_Mesons.
    const SinkPairKinds kinds = writeSinkPairHead(xml, all, ref.t0, phases);
    const std::string& source_short = kinds.source;
    const std::string& sink_short = kinds.sink;
    const std::string source_sink_type = source_short + "_" + sink_short;

    const ZAM::LatticePropagator& q1 =
        TheNamedObjMap::Instance().getData<ZAM::LatticePropagator>(all.sink_prop_1.prop_id);
    const ZAM::LatticePropagator& q2 =
        TheNamedObjMap::Instance().getData<ZAM::LatticePropagator>(all.sink_prop_2.prop_id);

    if (params.param.MesonP) mesons2(q1, q2, phases, ref.t0, xml, source_sink_type + "_Wilson_Mesons");
    // With a Shell or Wall sink the currents are left out without a message, even if CurrentP is
    // true. Because the sink is known to be Point here, the tag spells it out.
    if (params.param.CurrentP && sink_short == "Point")
      curcor2(u, q1, q2, phases, ref.t0, 3, xml, source_short + "_Point_Meson_Currents");
    // The order is q2, q1 here, against q1, q2 in the calls above. The two arguments are not
    // interchangeable, so keep the order when editing. The boundary condition from the reference
    // is needed by this call alone.
    if (params.param.BaryonP)
      barhqlq(q2, q1, phases, ref.t0, ref.bc_spec, params.param.time_rev, xml,
              source_sink_type + "_Wilson_Baryons");
    ZAM::pop(xml);
  }
  ZAM::pop(xml);
}

}  // namespace Veltra
