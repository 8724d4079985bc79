// The COULOMB_GAUGEFIX measurement (see inline_coulgauge.h).
#include "meas/inline/gfix/inline_coulgauge.h"

#include <ostream>

#include "meas/gfix/coulgauge.h"
#include "meas/inline/io/named_gauge_field.h"
#include "util/gauge/mesplq.h"
#include "util/gauge/reunit.h"
#include "util/gauge/subset_sites.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace InlineCoulGaugeEnv {
// Makes a gauge-fixed copy of a stored gauge field and stores it under a second id. The layouts
// map the XML entry to the parameter record, and shape() supplies the key, the block name and the
// prefix of read errors. compute() then goes through one fixed order: fetch, write the head, fix a
// copy, report, check, store.
const std::string name = "COULOMB_GAUGEFIX";
bool registerAll() { return registerMeasurement<InlineCoulGauge>(name); }
}  // namespace InlineCoulGaugeEnv

const RecordLayout<InlineCoulGaugeParams::Param_t>& InlineCoulGaugeParams::Param_t::layout() {
  using P = Param_t;
  // Built on the first call and kept for the process, so the returned reference stays valid.
  static const RecordLayout<P> l = RecordLayout<P>("InlineCoulGaugeParams::Param_t")
                                       .version(Versions{{1}, 1}.refusal("Input version "))
                                       .member("GFAccu", &P::GFAccu)
                                       .member("GFMax", &P::GFMax)
                                       .member("OrDo", &P::OrDo)
                                       .member("OrPara", &P::OrPara)
                                       .member("j_decay", &P::j_decay);
  return l;
}

const RecordLayout<InlineCoulGaugeParams::NamedObject_t>&
InlineCoulGaugeParams::NamedObject_t::layout() {
  using N = NamedObject_t;
  // The id check follows gfix_id, the name under which a new entry is made; gauge_id has no check
  // here, so an unknown one shows up at the lookup in compute().
  static const RecordLayout<N> l = RecordLayout<N>("InlineCoulGaugeParams::NamedObject_t")
                                       .member("gauge_id", &N::gauge_id)
                                       .member("gfix_id", &N::gfix_id)
                                       .check(checks::objectId());
  return l;
}

const RecordLayout<InlineCoulGaugeParams>& InlineCoulGaugeParams::layout() {
  using P = InlineCoulGaugeParams;
  static const RecordLayout<P> l = measurementParamsLayout<P>("InlineCoulGaugeParams");
  return l;
}

const MeasurementShape& InlineCoulGauge::shape() {
  static const MeasurementShape s = MeasurementShape::of(InlineCoulGaugeEnv::name, "CoulGauge")
                                        .readPrefix(InlineCoulGaugeEnv::name + ": ");
  return s;
}

void InlineCoulGauge::compute(MeasurementRun& run) {
  typedef ZAM::multi1d<ZAM::LatticeColorMatrix> GaugeField;
  ZAM::XMLWriter& xml_out = run.xml();

  const GaugeField& u =
      run.gaugeField(params.named_obj.gauge_id, MeasurementRun::Guard::passThrough());
  ZARIR::cout << run.key() << ": coulomb gauge fix" << std::endl;
  // Comes after the lookup, because the head includes the record XML and plaquettes of the input
  // field.
  run.writeHead(1);

  // coulGauge changes its first argument in place, and the field under gauge_id must stay unfixed
  // for later users.
  GaugeField fixed = u;
  int n_gf = 0;
  // n_gf returns the iteration count that is written below: with GFMax 200, a reported 200 means
  // that the limit was reached.
  coulGauge(fixed, n_gf, params.param.j_decay, params.param.GFAccu, params.param.GFMax,
            params.param.OrDo, params.param.OrPara);

  ZAM::push(xml_out, "Gauge_fixing_parameters");
  ZAM::write(xml_out, "GFAccu", toDouble(params.param.GFAccu));
  ZAM::write(xml_out, "GFMax", params.param.GFMax);
  ZAM::write(xml_out, "iterations", n_gf);
  ZAM::pop(xml_out);

  // Must precede the store, so that links that are no longer unitary end the job instead of
  // reaching gfix_id.
  unitarityCheck(fixed);
  // The plaquette is gauge invariant, so these values should agree with the Observables of the
  // input up to rounding; a larger difference means that the fixing damaged the links.
  MesPlq(xml_out, "Gfix_observables", fixed);

  storeGaugeField(params.named_obj.gfix_id, fixed, run.gaugeXML());
}

}  // namespace Veltra
