// The SPECTRUM_QLL measurement (see inline_spectrumQll.h).
#include "meas/inline/hadron/inline_spectrumQll.h"

#include <memory>

#include "io/qprop_io.h"
#include "meas/hadron/barQll_w.h"
#include "meas/hadron/mesQl_w.h"
#include "meas/hadron/wall_qprop_w.h"
#include "meas/inline/hadron/sink_prop_input.h"
#include "meas/inline/hadron/hadron_meas_output.h"
#include "meas/inline/io/named_gauge_field.h"
#include "meas/sinks/sink_smear2.h"
#include "meas/smear/ape_smear.h"
#include "meas/smear/smearing_groups.h"
#include "named_objmap.h"
#include "util/ft/sftmom.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace InlineSpectrumQllEnv {

namespace {
bool registered = false;
}

const std::string name = "SPECTRUM_QLL";

bool registerAll() {
  return registerMeasurement<InlineSpectrumQll, InlineSpectrumQllParams>(registered, name);
}

}  // namespace InlineSpectrumQllEnv

namespace {

typedef ZAM::multi1d<ZAM::LatticeColorMatrix> GaugeField;
using InlineSpectrumQllEnv::name;

}  // namespace

InlineSpectrumQllParams::InlineSpectrumQllParams() : frequency(0) {
  param.Pt_snk = false;
  param.Sl_snk = false;
  param.Wl_snk = false;
  param.wvf_kind = WVF_KIND_GAUGE_INV_GAUSSIAN;
  param.link_smear_fact = 0.0;
  param.link_smear_num = 0;
}

InlineSpectrumQllParams::InlineSpectrumQllParams(ZAM::XMLReader& xml_in, const std::string& path)
    : InlineSpectrumQllParams() {
  readEntry("InlineSpectrumQllParams: ", [&] {
    ZAM::XMLReader paramtop(xml_in, path);
    frequency = readFrequency(paramtop);

    ZAM::XMLReader top(paramtop, "Param");
    const int version = readVersion(top, "Input parameter version ", {1, 2, 3});
    param.link_smear_fact = 0.0;
    param.link_smear_num = 0;
    param.Wl_snk = false;
    if (version >= 2) ZAM::read(top, "Wl_snk", param.Wl_snk);
    if (version == 3) {
      ZAM::read(top, "link_smear_fact", param.link_smear_fact);
      ZAM::read(top, "link_smear_num", param.link_smear_num);
    }
    ZAM::read(top, "Pt_snk", param.Pt_snk);
    ZAM::read(top, "Sl_snk", param.Sl_snk);
    read(top, "wvf_kind", param.wvf_kind);
    ZAM::read(top, "wvf_param", param.wvf_param);
    ZAM::read(top, "wvfIntPar", param.wvfIntPar);
    if (param.wvf_param.size() != param.wvfIntPar.size())
      ZAM::fatal("wvf_param size inconsistent with wvfintpar size");
    ZAM::read(top, "Qsrc_coord", param.Qsrc_coord);
    checkSite(name, "Qsrc_coord", param.Qsrc_coord);

    ZAM::XMLReader objtop(paramtop, "NamedObject");
    ZAM::read(objtop, "gauge_id", named_obj.gauge_id);
    ZAM::read(objtop, "prop_ids", named_obj.prop_ids);

    if (paramtop.count("xml_file") != 0) ZAM::read(paramtop, "xml_file", xml_file);
  });
}

void InlineSpectrumQllParams::write(ZAM::XMLWriter& xml, const std::string& path) const {
  ZAM::push(xml, path);
  ZAM::push(xml, "Param");
  ZAM::write(xml, "version", int(3));
  ZAM::write(xml, "Pt_snk", param.Pt_snk);
  ZAM::write(xml, "Sl_snk", param.Sl_snk);
  ZAM::write(xml, "Wl_snk", param.Wl_snk);
  Veltra::write(xml, "wvf_kind", param.wvf_kind);
  ZAM::write(xml, "wvf_param", param.wvf_param);
  ZAM::write(xml, "wvfIntPar", param.wvfIntPar);
  ZAM::write(xml, "link_smear_fact", param.link_smear_fact);
  ZAM::write(xml, "link_smear_num", param.link_smear_num);
  ZAM::write(xml, "Qsrc_coord", param.Qsrc_coord);
  ZAM::write(xml, "nrow", ZAM::Layout::lattSize());
  ZAM::pop(xml);
  ZAM::push(xml, "NamedObject");
  ZAM::write(xml, "gauge_id", named_obj.gauge_id);
  ZAM::write(xml, "prop_ids", named_obj.prop_ids);
  ZAM::pop(xml);
  ZAM::write(xml, "xml_file", xml_file);
  ZAM::pop(xml);
}

void InlineSpectrumQll::operator()(unsigned long update_no, ZAM::XMLWriter& xml_out) {
  inOwnXMLFile("spectrumQll_w", params.xml_file, update_no, xml_out,
               [&](ZAM::XMLWriter& xml) { func(update_no, xml); });
}

void InlineSpectrumQll::func(unsigned long update_no, ZAM::XMLWriter& xml_out) {
  MeasurementTimer timer;

  ZAM::XMLBufferWriter gauge_xml;
  const GaugeField& u = storedGaugeField(name, params.named_obj.gauge_id, gauge_xml);

  ZAM::push(xml_out, "spectrumQll_w");
  ZAM::write(xml_out, "update_no", update_no);
  ZARIR::cout << name << ": Spectroscopy for Wilson-like fermions" << std::endl;

  if (params.param.wvf_param.size() != params.named_obj.prop_ids.size())
    ZAM::fatal("wvf_param size inconsistent with prop_ids size");

  printSpectrumHead();
  writeMeasurementHead(
      xml_out, [&](ZAM::XMLWriter& xml) { params.write(xml, "Input"); }, gauge_xml, 2, u);

  // The static quark of Qsrc_coord, made with the first propagator and
  // shared by all.
  std::unique_ptr<StaticQuark> quark;
  std::unique_ptr<GaugeField> apeLinks;  // the sink links, made on first need

  ZAM::XMLArrayWriter xml_array(xml_out, params.named_obj.prop_ids.size());
  ZAM::push(xml_array, "Wilson_hadron_measurements");

  for (int i = 0; i < params.named_obj.prop_ids.size(); ++i) {
    const std::string& prop_id = params.named_obj.prop_ids[i];
    ZARIR::cout << "Attempt to read propagator info" << std::endl;
    VeltraProp_t prop_header;
    PropSourceConst_t source_header;
    const ZAM::LatticePropagator& S = guardedStep(
        name, ": caught dynamic cast error", ": error extracting prop_header: ",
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
    if (j_decay != 3)
      ZAM::fatal(name, ": the static quark runs along direction 3; the propagator's j_decay is ",
                 j_decay);

    // Read for its check only: an action without boundary throws here, and
    // its text passes to the caller unguarded.
    getFermActBoundary(prop_header.fermact);

    const double mass = fermActMass(prop_header.fermact);

    const SftMom phases(0, true, j_decay);
    if (!quark) quark.reset(new StaticQuark(u, params.param.Qsrc_coord, phases.numTimeSlices()));

    ZAM::push(xml_array);
    ZAM::write(xml_array, "loop", i);
    ZAM::write(xml_array, "Mass_mes", mass);
    ZAM::write(xml_array, "t0", t0);
    write(xml_array, "ForwardProp", prop_header);
    write(xml_array, "PropSource", source_header);
    ZAM::push(xml_array, "Forward_prop_correlator");
    ZAM::write(xml_array, "forward_prop_corr", sliceNorms(S, phases));
    ZAM::pop(xml_array);

    const std::string src = shortSourceName(source_header.source.id, false);

    // The sink links: APE-smeared along every direction but j_decay (3 for
    // every propagator), made once on the first propagator that needs them.
    const bool smearLinks = params.param.Sl_snk && params.param.link_smear_num > 0;
    if (smearLinks) {
      if (!apeLinks) {
        apeLinks.reset(new GaugeField(u));
        APE_SmearPasses(*apeLinks, params.param.link_smear_num, params.param.link_smear_fact,
                        ZAM::Real(1e-5), 100, j_decay);
      }
      ZARIR::cout << "Gauge field APE-smeared!" << std::endl;
    }
    const GaugeField& V = smearLinks ? *apeLinks : u;

    const auto contract = [&](const ZAM::LatticePropagator& q, const std::string& sink) {
      Qll(*quark, q, q, phases, xml_array, src + "_" + sink + "_Wilson_QllBaryons");
      Qlbar(*quark, q, phases, xml_array, src + "_" + sink + "_Wilson_Qlmeson");
    };
    if (params.param.Pt_snk) contract(S, "Point");
    if (params.param.Sl_snk) {
      ZAM::LatticePropagator smeared(S);
      sink_smear2(V, smeared, params.param.wvf_kind, params.param.wvf_param[i],
                  params.param.wvfIntPar[i], j_decay);
      contract(smeared, "Shell");
    }
    if (params.param.Wl_snk) {
      ZAM::LatticePropagator wall;
      wall_qprop(wall, S, phases);
      contract(wall, "Wall");
    }

    ZAM::pop(xml_array);
  }

  ZAM::pop(xml_array);
  ZAM::pop(xml_out);
  timer.finish(name, xml_out);
}

}  // namespace Veltra
