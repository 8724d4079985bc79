// The MESON_SPECTRUM measurement (see inline_mesonspec_w.h).
#include "meas/inline/hadron/inline_mesonspec_w.h"

#include <sstream>
#include <vector>

#include "handle.h"
#include "meas/hadron/hadron_sites.h"
#include "meas/hadron/spin_insertion.h"
#include "meas/hadron/spin_insertion_aggregate.h"
#include "meas/inline/hadron/hadron_meas_output.h"
#include "meas/inline/io/named_gauge_field.h"
#include "named_objmap.h"
#include "util/ft/sftmom.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace InlineMesonSpecEnv {

namespace {
bool registered = false;
}

const std::string name = "MESON_SPECTRUM";

bool registerAll() {
  return registerMeasurement<InlineMesonSpec, InlineMesonSpecParams>(
      registered, name, {SpinInsertionEnv::registerAll});
}

}  // namespace InlineMesonSpecEnv

typedef InlineMesonSpecParams::NamedObject_t::Correlators_t Correlators_t;
typedef Correlators_t::CorrelatorTerms_t CorrelatorTerms_t;

void read(ZAM::XMLReader& xml, const std::string& path, InlineMesonSpecParams::Param_t& param) {
  ZAM::XMLReader top(xml, path);
  readVersion(top, "Input parameter version ", {1});
  ZAM::read(top, "mom2_max", param.mom2_max);
  ZAM::read(top, "avg_equiv_mom", param.avg_equiv_mom);
}

void read(ZAM::XMLReader& xml, const std::string& path, CorrelatorTerms_t& input) {
  ZAM::XMLReader top(xml, path);
  ZAM::read(top, "first_id", input.first_id);
  ZAM::read(top, "second_id", input.second_id);
  input.source_spin_insertion = readXMLGroup(top, "SourceSpinInsertion", "SpinInsertionType");
  input.sink_spin_insertion = readXMLGroup(top, "SinkSpinInsertion", "SpinInsertionType");
  ZAM::read(top, "factor", input.factor);
}

void read(ZAM::XMLReader& xml, const std::string& path, Correlators_t& input) {
  ZAM::XMLReader top(xml, path);
  ZAM::read(top, "source_particle", input.source_particle);
  ZAM::read(top, "source_wavetype", input.source_wavetype);
  ZAM::read(top, "sink_particle", input.sink_particle);
  ZAM::read(top, "sink_wavetype", input.sink_wavetype);
  ZAM::read(top, "correlator_terms", input.correlator_terms);
}

void read(ZAM::XMLReader& xml, const std::string& path,
          InlineMesonSpecParams::NamedObject_t& input) {
  ZAM::XMLReader top(xml, path);
  ZAM::read(top, "gauge_id", input.gauge_id);
  ZAM::read(top, "correlators", input.correlators);
}

void write(ZAM::XMLWriter& xml, const std::string& path,
           const InlineMesonSpecParams::Param_t& param) {
  ZAM::push(xml, path);
  ZAM::write(xml, "version", int(1));
  ZAM::write(xml, "mom2_max", param.mom2_max);
  ZAM::write(xml, "avg_equiv_mom", param.avg_equiv_mom);
  ZAM::pop(xml);
}

void write(ZAM::XMLWriter& xml, const std::string& path, const CorrelatorTerms_t& input) {
  ZAM::push(xml, path);
  ZAM::write(xml, "first_id", input.first_id);
  ZAM::write(xml, "second_id", input.second_id);
  xml.writeXML(input.source_spin_insertion.xml);
  xml.writeXML(input.sink_spin_insertion.xml);
  ZAM::write(xml, "factor", input.factor);
  ZAM::pop(xml);
}

void write(ZAM::XMLWriter& xml, const std::string& path, const Correlators_t& input) {
  ZAM::push(xml, path);
  ZAM::write(xml, "source_particle", input.source_particle);
  ZAM::write(xml, "source_wavetype", input.source_wavetype);
  ZAM::write(xml, "sink_particle", input.sink_particle);
  ZAM::write(xml, "sink_wavetype", input.sink_wavetype);
  ZAM::write(xml, "correlator_terms", input.correlator_terms);
  ZAM::pop(xml);
}

void write(ZAM::XMLWriter& xml, const std::string& path,
           const InlineMesonSpecParams::NamedObject_t& input) {
  ZAM::push(xml, path);
  ZAM::write(xml, "gauge_id", input.gauge_id);
  ZAM::write(xml, "correlators", input.correlators);
  ZAM::pop(xml);
}

InlineMesonSpecParams::InlineMesonSpecParams() : frequency(0) {}

InlineMesonSpecParams::InlineMesonSpecParams(ZAM::XMLReader& xml_in, const std::string& path) {
  readEntry("InlineMesonSpecParams: ", [&] {
    ZAM::XMLReader paramtop(xml_in, path);
    frequency = readFrequency(paramtop);
    read(paramtop, "Param", param);
    read(paramtop, "NamedObject", named_obj);
    if (paramtop.count("xml_file") != 0) ZAM::read(paramtop, "xml_file", xml_file);
  });
  // A correlator without terms has no propagator to take its source from.
  for (int c = 0; c < named_obj.correlators.size(); ++c)
    if (named_obj.correlators[c].correlator_terms.size() == 0)
      ZAM::fatal("InlineMesonSpecParams: correlator ", c, " has an empty correlator_terms");
}

void InlineMesonSpecParams::write(ZAM::XMLWriter& xml, const std::string& path) const {
  ZAM::push(xml, path);
  Veltra::write(xml, "Param", param);
  Veltra::write(xml, "NamedObject", named_obj);
  ZAM::write(xml, "xml_file", xml_file);
  ZAM::pop(xml);
}

void InlineMesonSpec::operator()(unsigned long update_no, ZAM::XMLWriter& xml_out) {
  inOwnXMLFile("MesonSpectrum", params.xml_file, update_no, xml_out,
               [&](ZAM::XMLWriter& xml) { func(update_no, xml); });
}

namespace {

Handle<SpinInsertion<ZAM::LatticePropagator>> insertion(const GroupXML_t& group,
                                                        const std::string& path) {
  std::istringstream is(group.xml);
  ZAM::XMLReader reader(is);
  return Handle<SpinInsertion<ZAM::LatticePropagator>>(
      ThePropSpinInsertionFactory::Instance().createObject(group.id, reader, path));
}

}  // namespace

void InlineMesonSpec::func(unsigned long update_no, ZAM::XMLWriter& xml) {
  typedef ZAM::multi1d<ZAM::LatticeColorMatrix> GaugeField;
  const std::string& key = InlineMesonSpecEnv::name;
  MeasurementTimer timer;

  ZAM::XMLBufferWriter gauge_xml;
  const GaugeField& u = storedGaugeField(key, params.named_obj.gauge_id, gauge_xml);

  ZAM::push(xml, "MesonSpectrum");
  ZAM::write(xml, "update_no", update_no);
  ZARIR::cout << " MESONSPEC: Meson spectroscopy for Wilson-like fermions" << std::endl;
  printSpectrumHead();

  writeMeasurementHead(
      xml, [&](ZAM::XMLWriter& x) { params.write(x, "Input"); }, gauge_xml, 3, u);

  ZAM::push(xml, "Wilson_hadron_measurements");
  for (int c = 0; c < params.named_obj.correlators.size(); ++c) {
    const Correlators_t& corr_in = params.named_obj.correlators[c];
    const ZAM::multi1d<CorrelatorTerms_t>& terms = corr_in.correlator_terms;
    ZAM::push(xml, "elem");
    ZAM::write(xml, "source_particle", corr_in.source_particle);
    ZAM::write(xml, "source_wavetype", corr_in.source_wavetype);
    ZAM::write(xml, "sink_particle", corr_in.sink_particle);
    ZAM::write(xml, "sink_wavetype", corr_in.sink_wavetype);

    std::vector<AllSinkProps_t> all(terms.size());
    for (int k = 0; k < terms.size(); ++k)
      readAllSinks(all[k], {terms[k].first_id, terms[k].second_id}, key, false);

    const SinkReference ref = referenceOf(all[0].sink_prop_1, key);
    for (const AllSinkProps_t& a : all) {
      checkSameSource(ref, a.sink_prop_1);
      checkSameSource(ref, a.sink_prop_2);
    }
    const SftMom phases(params.param.mom2_max, ref.t_srce, params.param.avg_equiv_mom,
                        ref.j_decay);

    ZAM::write(xml, "Mass_1", all[0].sink_prop_1.Mass);
    ZAM::write(xml, "Mass_2", all[0].sink_prop_2.Mass);
    ZAM::write(xml, "t0", ref.t0);

    const auto propOf = [](const SinkPropContainer_t& s) -> const ZAM::LatticePropagator& {
      return TheNamedObjMap::Instance().getData<ZAM::LatticePropagator>(s.prop_id);
    };

    ZAM::push(xml, "Forward_prop_headers");
    for (const AllSinkProps_t& a : all) {
      ZAM::push(xml, "elem");
      Veltra::write(xml, "First_forward_prop", a.sink_prop_1.forward_header);
      Veltra::write(xml, "Second_forward_prop", a.sink_prop_2.forward_header);
      ZAM::pop(xml);
    }
    ZAM::pop(xml);

    ZAM::push(xml, "Forward_prop_correlator");
    for (const AllSinkProps_t& a : all) {
      ZAM::push(xml, "elem");
      ZAM::write(xml, "forward_prop_corr_1", sliceNorms(propOf(a.sink_prop_1), phases));
      ZAM::write(xml, "forward_prop_corr_2", sliceNorms(propOf(a.sink_prop_2), phases));
      ZAM::pop(xml);
    }
    ZAM::pop(xml);

    ZAM::push(xml, "SourceSinkType");
    for (const AllSinkProps_t& a : all) {
      ZAM::push(xml, "elem");
      writeSourceSinkTypes(xml, a.sink_prop_1, a.sink_prop_2);
      ZAM::pop(xml);
    }
    ZAM::pop(xml);

    ZAM::push(xml, "Mesons");
    ZAM::LatticeComplex corr = ZAM::zero;
    for (int k = 0; k < terms.size(); ++k) {
      const ZAM::LatticePropagator& q1 = propOf(all[k].sink_prop_1);
      const ZAM::LatticePropagator& q2 = propOf(all[k].sink_prop_2);
      try {
        const Handle<SpinInsertion<ZAM::LatticePropagator>> source =
            insertion(terms[k].source_spin_insertion, "/SourceSpinInsertion");
        const ZAM::LatticePropagator Q1 = (*source)(q1);
        const Handle<SpinInsertion<ZAM::LatticePropagator>> sink =
            insertion(terms[k].sink_spin_insertion, "/SinkSpinInsertion");
        const ZAM::LatticePropagator anti = ZAM::Gamma(15) * ZAM::adj(q2) * ZAM::Gamma(15);
        const ZAM::LatticePropagator Q2 = (*sink)(anti);
        corr += ZAM::Real(terms[k].factor) * ZAM::traceMultiply(Q2, Q1);
      } catch (const std::string& e) {
        ZAM::fatal(key, ": Caught Exception inserting: ", e);
      }
    }

    hadron_detail::SliceMomentumSums sums(phases, 1);
    hadron_detail::Cx value[1];
    for (int i = 0; i < ZAM::Layout::sitesOnNode(); ++i) {
      const auto& z = corr.elem(i).elem().elem();
      value[0] = hadron_detail::Cx(z.real(), z.imag());
      sums.add(i, value);
    }
    sums.finish();
    const ZAM::multi3d<ZAM::Complex> table = sums.table();
    hadron_detail::writeMomenta(xml, phases, "mesprop", [&](int p) {
      return hadron_detail::fromSource(table, 0, p, ref.t0);
    });
    ZAM::pop(xml);
    ZAM::pop(xml);
  }
  ZAM::pop(xml);
  ZAM::pop(xml);

  timer.finish(key, xml);
}

}  // namespace Veltra
