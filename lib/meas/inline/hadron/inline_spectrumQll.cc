// The SPECTRUM_QLL measurement (see inline_spectrumQll.h).
#include "meas/inline/hadron/inline_spectrumQll.h"

#include <memory>

#include "core/named_objmap.h"
#include "io/qprop_io.h"
#include "meas/hadron/barQll_w.h"
#include "meas/hadron/mesQl_w.h"
#include "meas/hadron/wall_qprop_w.h"
#include "meas/inline/hadron/hadron_meas_output.h"
#include "meas/inline/hadron/prop_meas_frame.h"
#include "meas/inline/hadron/sink_prop_input.h"
#include "meas/sinks/sink_smear2.h"
#include "meas/smear/gaus_quark_smearing.h"
#include "meas/smear/ape_smear.h"
#include "util/ft/sftmom.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace InlineSpectrumQllEnv {
// Ties one XML entry to its measurement: the layouts say how parameters are read, checked and
// echoed, shape() names the output block, and compute() works on the gauge field and propagators
// it looks up by id. compute() takes the propagators in input order and hands up to three sink
// versions of each to the same two contractions. The static quark and the smeared sink links are
// built on first need and reused by later passes. That sharing rests on all propagators having the
// same decay direction, which is tested before either is built.
const std::string name = "SPECTRUM_QLL";
bool registerAll() { return registerMeasurement<InlineSpectrumQll>(name); }
}  // namespace InlineSpectrumQllEnv

namespace {
typedef ZAM::multi1d<ZAM::LatticeColorMatrix> GaugeField;
using InlineSpectrumQllEnv::name;
}  // namespace

// Declared in the order of the writer; the checks speak with the
// measurement's key.
const RecordLayout<InlineSpectrumQllParams::Param_t>& InlineSpectrumQllParams::Param_t::layout() {
  using P = Param_t;
  // The chain is order-sensitive: since and check act on the member named just before them.
  // Version 2 input therefore sets Wl_snk but leaves link_smear_fact and link_smear_num at their
  // defaults of 0, which turns link smearing off in compute(). The comparison of wvf_param with
  // wvfIntPar stands after both members because it needs both.
  static const RecordLayout<P> l =
      RecordLayout<P>(name)
          .version(Versions{{1, 2, 3}, 3}.refusal("Input parameter version "))
          .member("Pt_snk", &P::Pt_snk)
          .member("Sl_snk", &P::Sl_snk)
          .member("Wl_snk", &P::Wl_snk)
          .since(2)
          .member("wvf_kind", &P::wvf_kind)
          .member("wvf_param", &P::wvf_param)
          .check(checks::each(GausQuarkSmearingEnv::widthInsideTheLattice()))
          .member("wvfIntPar", &P::wvfIntPar)
          .step(GausQuarkSmearingEnv::widthsAndCountsAlike(&P::wvf_param, &P::wvfIntPar),
                nullptr)
          .member("link_smear_fact", &P::link_smear_fact)
          .since(3)
          .check(checks::smearingWeight())
          .member("link_smear_num", &P::link_smear_num)
          .since(3)
          .member("Qsrc_coord", &P::Qsrc_coord)
          .check(checks::site())
          .step(nullptr, [](ZAM::XMLWriter& xml, const P&) {
            // This step has a writing half only, so the echo gains the extents of the running
            // lattice while nothing is read for them.
            ZAM::write(xml, "nrow", ZAM::Layout::lattSize());
          });
  return l;
}

const RecordLayout<InlineSpectrumQllParams::NamedObject_t>&
InlineSpectrumQllParams::NamedObject_t::layout() {
  using N = NamedObject_t;
  static const RecordLayout<N> l = RecordLayout<N>("InlineSpectrumQllParams::NamedObject_t")
                                       .member("gauge_id", &N::gauge_id)
                                       .member("prop_ids", &N::prop_ids);
  return l;
}

const RecordLayout<InlineSpectrumQllParams>& InlineSpectrumQllParams::layout() {
  using P = InlineSpectrumQllParams;
  static const RecordLayout<P> l =
      measurementParamsLayout<P>("InlineSpectrumQllParams").optional("xml_file", &P::xml_file);
  return l;
}

const MeasurementShape& InlineSpectrumQll::shape() {
  // The read prefix starts the message printed when reading the entry throws.
  static const MeasurementShape s =
      MeasurementShape::of(name, "spectrumQll_w").ownFile().readPrefix("InlineSpectrumQllParams: ");
  return s;
}

void InlineSpectrumQll::compute(MeasurementRun& run) {
  ZAM::XMLWriter& xml_out = run.xml();

  const GaugeField& u = run.gaugeField(params.named_obj.gauge_id);
  ZARIR::cout << name << ": Spectroscopy for Wilson-like fermions" << std::endl;

  // The shell sink indexes wvf_param and wvfIntPar with the propagator number. The layout has
  // already matched those two lengths, so this one test covers both arrays. With three prop_ids
  // and two widths the job stops here, before wvf_param[2] would be read. The test applies even
  // when Sl_snk is false.
  if (params.param.wvf_param.size() != params.named_obj.prop_ids.size())
    ZAM::fatal("wvf_param size inconsistent with prop_ids size");

  printSpectrumHead();
  run.writeHead(2);

  // The static quark of Qsrc_coord, made with the first propagator and
  // shared by all.
  std::unique_ptr<StaticQuark> quark;
  std::unique_ptr<GaugeField> apeLinks;  // the sink links, made on first need

  // The array writer is opened for one element per propagator, so each pass of the loop must open
  // and close exactly one.
  ZAM::XMLArrayWriter xml_array(xml_out, params.named_obj.prop_ids.size());
  ZAM::push(xml_array, "Wilson_hadron_measurements");

  for (int i = 0; i < params.named_obj.prop_ids.size(); ++i) {
    const std::string& prop_id = params.named_obj.prop_ids[i];
    ZARIR::cout << "Attempt to read propagator info" << std::endl;
    VeltraProp_t prop_header;
    PropSourceConst_t source_header;
    // The lambda fills both headers through its captures and returns the stored field. Its
    // explicit reference return type matters: with a deduced type it would return by value and
    // copy the whole lattice field. S points into the map, so the object must stay there during
    // the pass.
    const ZAM::LatticePropagator& S = run.guarded(
        {kMapCallWords.cast, ": error extracting prop_header: "},
        [&]() -> const ZAM::LatticePropagator& {
          const ZAM::LatticePropagator& stored =
              TheNamedObjMap::Instance().getData<ZAM::LatticePropagator>(prop_id);
          ZAM::XMLReader record_xml;
          TheNamedObjMap::Instance().get(prop_id).getRecordXML(record_xml);
          read(record_xml, "/Propagator/ForwardProp", prop_header);
          read(record_xml, "/Propagator/PropSource", source_header);
          return stored;
        });
    ZARIR::cout << "Propagator successfully read and parsed" << std::endl;

    const int j_decay = source_header.j_decay;
    const int t0 = source_header.t_source;
    // This test also protects the cached links: they are smeared with the j_decay of the first
    // propagator that needs them, and would not fit a later one with another direction.
    if (j_decay != 3)
      ZAM::fatal(name, ": the static quark runs along direction 3; the propagator's j_decay is ",
                 j_decay);

    // Read for its check only: an action without boundary throws here, and
    // its text passes to the caller unguarded.
    getFermActBoundary(prop_header.fermact);

    const double mass = fermActMass(prop_header.fermact);

    // A momentum cut of 0 leaves only the zero momentum, so the correlators are plain sums over
    // time slices.
    const SftMom phases(0, true, j_decay);
    // Built inside the loop because the number of time slices comes from phases. It takes the
    // unsmeared u, not the smeared sink links.
    if (!quark) quark.reset(new StaticQuark(u, params.param.Qsrc_coord, phases.numTimeSlices()));

    ZAM::push(xml_array);
    ZAM::write(xml_array, "loop", i);
    ZAM::write(xml_array, "Mass_mes", mass);
    ZAM::write(xml_array, "t0", t0);
    write(xml_array, "ForwardProp", prop_header);
    write(xml_array, "PropSource", source_header);
    ZAM::push(xml_array, "Forward_prop_correlator");
    ZAM::write(xml_array, "forward_prop_corr", timeSliceNorms(S, phases));
    ZAM::pop(xml_array);

    const std::string src = shortSourceName(source_header.source.id, false);

    // The sink links: APE-smeared along every direction but j_decay (3 for
    // every propagator), made once on the first propagator that needs them.
    const bool smearLinks = params.param.Sl_snk && params.param.link_smear_num > 0;
    if (smearLinks) {
      if (!apeLinks) {
        // Smearing works on a copy, since u is the stored field and the static quark is built from
        // it as well.
        apeLinks.reset(new GaugeField(u));
        APE_SmearPasses(*apeLinks, params.param.link_smear_num, params.param.link_smear_fact,
                        ZAM::Real(1e-5), 100, j_decay);
      }
      ZARIR::cout << "Gauge field APE-smeared!" << std::endl;
    }
    // With link_smear_num at 0, V is u and the shell sink smears on the original links.
    const GaugeField& V = smearLinks ? *apeLinks : u;

    // Both contractions share one label scheme: a source kind of Shell with the Point sink gives
    // Shell_Point_Wilson_QllBaryons and Shell_Point_Wilson_Qlmeson.
    const auto contract = [&](const ZAM::LatticePropagator& q, const std::string& sink) {
      Qll(*quark, q, q, phases, xml_array, src + "_" + sink + "_Wilson_QllBaryons");
      Qlbar(*quark, q, phases, xml_array, src + "_" + sink + "_Wilson_Qlmeson");
    };
    if (params.param.Pt_snk) contract(S, "Point");
    if (params.param.Sl_snk) {
      // The smearing overwrites its argument, so it gets a copy and S stays intact for the wall
      // sink below. Width and count are those at this propagator's position in prop_ids.
      ZAM::LatticePropagator smeared(S);
      sink_smear2(V, smeared, params.param.wvf_kind, params.param.wvf_param[i],
                  params.param.wvfIntPar[i], j_decay);
      contract(smeared, "Shell");
    }
    if (params.param.Wl_snk) {
      ZAM::LatticePropagator wall;
      // The wall sink starts from S again, not from the smeared copy, so its result does not
      // depend on whether Sl_snk is set.
      wall_qprop(wall, S, phases);
      contract(wall, "Wall");
    }

    ZAM::pop(xml_array);
  }

  ZAM::pop(xml_array);
}

}  // namespace Veltra
