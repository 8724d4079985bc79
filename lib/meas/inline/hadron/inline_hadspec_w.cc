// The HADRON_SPECTRUM measurement (see inline_hadspec_w.h).
#include "meas/inline/hadron/inline_hadspec_w.h"

#include "meas/hadron/barhqlq_w.h"
#include "meas/hadron/curcor2_w.h"
#include "meas/hadron/mesons2_w.h"
#include "meas/inline/hadron/hadron_meas_output.h"
#include "meas/inline/io/named_gauge_field.h"
#include "named_objmap.h"
#include "util/ft/sftmom.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace InlineHadSpecEnv {

namespace {
bool registered = false;
}

const std::string name = "HADRON_SPECTRUM";

bool registerAll() {
  return registerMeasurement<InlineHadSpec, InlineHadSpecParams>(registered, name);
}

}  // namespace InlineHadSpecEnv

InlineHadSpecParams::InlineHadSpecParams() : frequency(0) {}

InlineHadSpecParams::InlineHadSpecParams(ZAM::XMLReader& xml_in, const std::string& path) {
  readEntry("InlineHadSpecParams: ", [&] {
    ZAM::XMLReader paramtop(xml_in, path);
    frequency = readFrequency(paramtop);
    ZAM::XMLReader top(paramtop, "Param");
    readVersion(top, "Input parameter version ", {1});
    ZAM::read(top, "MesonP", param.MesonP);
    ZAM::read(top, "CurrentP", param.CurrentP);
    ZAM::read(top, "BaryonP", param.BaryonP);
    ZAM::read(top, "time_rev", param.time_rev);
    ZAM::read(top, "mom2_max", param.mom2_max);
    ZAM::read(top, "avg_equiv_mom", param.avg_equiv_mom);
    ZAM::XMLReader objtop(paramtop, "NamedObject");
    ZAM::read(objtop, "gauge_id", named_obj.gauge_id);
    ZAM::read(objtop, "sink_pairs", named_obj.sink_pairs);
    if (paramtop.count("xml_file") != 0) ZAM::read(paramtop, "xml_file", xml_file);
  });
}

void InlineHadSpecParams::write(ZAM::XMLWriter& xml, const std::string& path) const {
  ZAM::push(xml, path);
  ZAM::push(xml, "Param");
  ZAM::write(xml, "version", int(1));
  ZAM::write(xml, "MesonP", param.MesonP);
  ZAM::write(xml, "CurrentP", param.CurrentP);
  ZAM::write(xml, "BaryonP", param.BaryonP);
  ZAM::write(xml, "time_rev", param.time_rev);
  ZAM::write(xml, "mom2_max", param.mom2_max);
  ZAM::write(xml, "avg_equiv_mom", param.avg_equiv_mom);
  ZAM::pop(xml);
  ZAM::push(xml, "NamedObject");
  ZAM::write(xml, "gauge_id", named_obj.gauge_id);
  ZAM::write(xml, "sink_pairs", named_obj.sink_pairs);
  ZAM::pop(xml);
  ZAM::write(xml, "xml_file", xml_file);
  ZAM::pop(xml);
}

void InlineHadSpec::operator()(unsigned long update_no, ZAM::XMLWriter& xml_out) {
  inOwnXMLFile("hadspec", params.xml_file, update_no, xml_out,
               [&](ZAM::XMLWriter& xml) { func(update_no, xml); });
}

void InlineHadSpec::func(unsigned long update_no, ZAM::XMLWriter& xml) {
  typedef ZAM::multi1d<ZAM::LatticeColorMatrix> GaugeField;
  const std::string& key = InlineHadSpecEnv::name;
  MeasurementTimer timer;

  ZAM::XMLBufferWriter gauge_xml;
  const GaugeField& u = storedGaugeField(key, params.named_obj.gauge_id, gauge_xml);

  ZAM::push(xml, "hadspec");
  ZAM::write(xml, "update_no", update_no);
  ZARIR::cout << " HADSPEC: Spectroscopy for Wilson-like fermions" << std::endl;
  printSpectrumHead();

  writeMeasurementHead(
      xml, [&](ZAM::XMLWriter& x) { params.write(x, "Input"); }, gauge_xml, 14, u);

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
    ZAM::write(xml, "forward_prop_corr_1", sliceNorms(q1, phases));
    ZAM::write(xml, "forward_prop_corr_2", sliceNorms(q2, phases));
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
  ZAM::pop(xml);

  timer.finish(key, xml);
}

}  // namespace Veltra
