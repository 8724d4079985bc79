// The STATIC_LIGHT_SPECTRUM measurement (see inline_static_light_spec_w.h).
#include "meas/inline/hadron/inline_static_light_spec_w.h"

#include "core/named_objmap.h"
#include "meas/hadron/barQll_w.h"
#include "meas/hadron/mesQlPOT_w.h"
#include "meas/hadron/mesQl_w.h"
#include "meas/inline/hadron/hadron_meas_output.h"
#include "util/ft/sftmom.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace InlineStaticLightSpecEnv {
// Reads pairs of stored sink-smeared propagators and writes the static-light correlators selected
// by the flags of Param. For each pair, compute() first reads and checks the headers, then builds
// the phases from the decay direction this yields, writes the pair head, and only then contracts.
// The gauge field is looked up once and serves all pairs, and the propagators are used in place in
// the named object map.
const std::string name = "STATIC_LIGHT_SPECTRUM";
bool registerAll() { return registerMeasurement<InlineStaticLightSpec>(name); }
}  // namespace InlineStaticLightSpecEnv

const RecordLayout<InlineStaticLightSpecParams::Param_t>&
InlineStaticLightSpecParams::Param_t::layout() {
  using P = Param_t;
  static const RecordLayout<P> l =
      RecordLayout<P>("InlineStaticLightSpecParams::Param_t")
          .version(Versions{{1}, 1}.refusal("Input parameter version "))
          .member("MesonP", &P::MesonP)
          .member("BaryonP", &P::BaryonP)
          .member("MesonPot", &P::MesonPot)
          .member("BaryonPot", &P::BaryonPot);
  return l;
}

const RecordLayout<InlineStaticLightSpecParams>& InlineStaticLightSpecParams::layout() {
  using P = InlineStaticLightSpecParams;
  // The sink pairs need no layout here: NamedObject_t is the shared SinkPairsNamedObject_t.
  static const RecordLayout<P> l = measurementParamsLayout<P>("InlineStaticLightSpecParams")
                                       .optional("xml_file", &P::xml_file);
  return l;
}

const MeasurementShape& InlineStaticLightSpec::shape() {
  static const MeasurementShape s =
      MeasurementShape::of(InlineStaticLightSpecEnv::name, "StaticLightSpec")
          .ownFile()
          .readPrefix("InlineStaticLightSpecParams: ");
  return s;
}

void InlineStaticLightSpec::compute(MeasurementRun& run) {
  const std::string& key = run.key();
  ZAM::XMLWriter& xml = run.xml();

  const MeasurementRun::GaugeField& u = run.gaugeField(params.named_obj.gauge_id);
  ZARIR::cout << " StaticLightSpec: Spectroscopy for Wilson-like fermions" << std::endl;
  printSpectrumHead();
  run.writeHead(14);

  NamedObjectMap& map = TheNamedObjMap::Instance();
  ZAM::push(xml, "Wilson_hadron_measurements");
  for (int n = 0; n < params.named_obj.sink_pairs.size(); ++n) {
    const SinkProps_t& pair = params.named_obj.sink_pairs[n];
    ZAM::push(xml, "elem");
    AllSinkProps_t all;
    // The order is fixed: readAllSinks fills all, checkSinkPair derives ref from it, and phases
    // needs ref.j_decay.
    readAllSinks(all, pair, key);
    const SinkReference ref = checkSinkPair(all, key);
    // ref.t_srce serves as the source point of the first propagator. The second may start
    // elsewhere, so its point is taken from its own header.
    const ZAM::multi1d<int> t_srce2 = all.sink_prop_2.forward_header.source_header.getTSrce();
    const SftMom phases(0, true, ref.j_decay);

    const SinkPairKinds kinds = writeSinkPairHead(xml, all, ref.t0, phases);
    const std::string prefix = kinds.source + "_" + kinds.sink;
    // L1 and L2 are references into the map, so no lattice field is copied. For a pair with equal
    // ids both name the same field.
    const ZAM::LatticePropagator& L1 =
        map.getData<ZAM::LatticePropagator>(all.sink_prop_1.prop_id);
    const ZAM::LatticePropagator& L2 =
        map.getData<ZAM::LatticePropagator>(all.sink_prop_2.prop_id);

    if (params.param.MesonP) {
      Qlbar(u, L1, ref.t_srce, phases, xml, prefix + "_Wilson_Qlmeson");
      // A pair (p0, p0) gives one meson block, since a second would repeat it. A pair (p0, p1)
      // gives two blocks of the same name, whose labels both use the prefix of the pair; only
      // their order tells them apart.
      if (pair.second_id != pair.first_id)
        Qlbar(u, L2, t_srce2, phases, xml, prefix + "_Wilson_Qlmeson");
    }
    // The baryon holds one static quark, so both light quarks are contracted with a single source
    // point, that of the first propagator.
    if (params.param.BaryonP)
      Qll(u, L1, L2, ref.t_srce, phases, xml, prefix + "_Wilson_QllBaryons");
    // The potential involves two static quarks, so both source points are passed, in the order of
    // L1 and L2.
    if (params.param.MesonPot)
      QlQlPOT(u, L1, L2, ref.t_srce, t_srce2, phases, xml, prefix + "_Wilson_QlQlPotential");
    if (params.param.BaryonPot)
      ZARIR::cout << key << " Baryon-Baryon potential not implemented" << std::endl;
    ZAM::pop(xml);
  }
  ZAM::pop(xml);
}

}  // namespace Veltra
