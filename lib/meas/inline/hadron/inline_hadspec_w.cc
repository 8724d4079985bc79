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
const std::string name = "HADRON_SPECTRUM";
bool registerAll() { return registerMeasurement<InlineHadSpec>(name); }
}  // namespace InlineHadSpecEnv

const RecordLayout<InlineHadSpecParams::Param_t>& InlineHadSpecParams::Param_t::layout() {
  using P = Param_t;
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

const RecordLayout<InlineHadSpecParams::NamedObject_t>&
InlineHadSpecParams::NamedObject_t::layout() {
  using N = NamedObject_t;
  static const RecordLayout<N> l = RecordLayout<N>("InlineHadSpecParams::NamedObject_t")
                                       .member("gauge_id", &N::gauge_id)
                                       .member("sink_pairs", &N::sink_pairs);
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

  const MeasurementRun::GaugeField& u = run.gaugeField(params.named_obj.gauge_id);
  ZARIR::cout << " HADSPEC: Spectroscopy for Wilson-like fermions" << std::endl;
  printSpectrumHead();
  run.writeHead(14);

  ZAM::push(xml, "Wilson_hadron_measurements");
  for (int n = 0; n < params.named_obj.sink_pairs.size(); ++n) {
    ZAM::push(xml, "elem");
    AllSinkProps_t all;
    readAllSinks(all, params.named_obj.sink_pairs[n], key);
    const SinkReference ref = checkSinkPair(all, key);
    const SftMom phases(params.param.mom2_max, ref.t_srce, params.param.avg_equiv_mom,
                        ref.j_decay);

    ZAM::write(xml, "Mass_1", all.sink_prop_1.Mass);
    ZAM::write(xml, "Mass_2", all.sink_prop_2.Mass);
    ZAM::write(xml, "t0", ref.t0);

    const ZAM::LatticePropagator& q1 =
        TheNamedObjMap::Instance().getData<ZAM::LatticePropagator>(all.sink_prop_1.prop_id);
    const ZAM::LatticePropagator& q2 =
        TheNamedObjMap::Instance().getData<ZAM::LatticePropagator>(all.sink_prop_2.prop_id);

    ZAM::push(xml, "Forward_prop_headers");
    Veltra::write(xml, "First_forward_prop", all.sink_prop_1.forward_header);
    Veltra::write(xml, "Second_forward_prop", all.sink_prop_2.forward_header);
    ZAM::pop(xml);

    ZAM::push(xml, "Forward_prop_correlator");
    ZAM::write(xml, "forward_prop_corr_1", timeSliceNorms(q1, phases));
    ZAM::write(xml, "forward_prop_corr_2", timeSliceNorms(q2, phases));
    ZAM::pop(xml);

    ZAM::push(xml, "SourceSinkType");
    writeSourceSinkTypes(xml, all.sink_prop_1, all.sink_prop_2);
    ZAM::pop(xml);

    const std::string source_short = shortSourceName(all.sink_prop_1.source_type);
    const std::string sink_short = shortSinkName(all.sink_prop_1.sink_type);
    const std::string source_sink_type = source_short + "_" + sink_short;
    ZARIR::cout << "Source type = " << source_short << std::endl;
    ZARIR::cout << "Sink type = " << sink_short << std::endl;

    if (params.param.MesonP) mesons2(q1, q2, phases, ref.t0, xml, source_sink_type + "_Wilson_Mesons");
    if (params.param.CurrentP && sink_short == "Point")
      curcor2(u, q1, q2, phases, ref.t0, 3, xml, source_short + "_Point_Meson_Currents");
    if (params.param.BaryonP)
      barhqlq(q2, q1, phases, ref.t0, ref.bc_spec, params.param.time_rev, xml,
              source_sink_type + "_Wilson_Baryons");
    ZAM::pop(xml);
  }
  ZAM::pop(xml);
}

}  // namespace Veltra
