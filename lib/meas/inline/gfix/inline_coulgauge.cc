// The COULOMB_GAUGEFIX measurement (see inline_coulgauge.h).
#include "meas/inline/gfix/inline_coulgauge.h"

#include <ostream>

#include "meas/gfix/coulgauge.h"
#include "meas/glue/mesplq.h"
#include "meas/inline/io/named_gauge_field.h"
#include "util/gauge/reunit.h"
#include "util/gauge/subset_sites.h"
#include "zam_multi.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace InlineCoulGaugeEnv {

namespace {
bool registered = false;
}

const std::string name = "COULOMB_GAUGEFIX";

bool registerAll() { return registerMeasurement<InlineMeas, Params>(registered, name); }

Params::Params() : frequency(0) {
  param.GFAccu = 0.0;
  param.GFMax = 0;
  param.OrDo = false;
  param.OrPara = 1.0;
  param.j_decay = -1;
}

Params::Params(ZAM::XMLReader& xml_in, const std::string& path) {
  readEntry(name + ": ", [&] {
    ZAM::XMLReader paramtop(xml_in, path);
    frequency = readFrequency(paramtop);
    ZAM::XMLReader top(paramtop, "Param");
    readVersion(top, "Input version ", {1});
    ZAM::read(top, "j_decay", param.j_decay);
    ZAM::read(top, "GFAccu", param.GFAccu);
    ZAM::read(top, "GFMax", param.GFMax);
    ZAM::read(top, "OrDo", param.OrDo);
    ZAM::read(top, "OrPara", param.OrPara);
    ZAM::XMLReader objtop(paramtop, "NamedObject");
    ZAM::read(objtop, "gauge_id", named_obj.gauge_id);
    ZAM::read(objtop, "gfix_id", named_obj.gfix_id);
  });
}

void Params::write(ZAM::XMLWriter& xml, const std::string& path) const {
  ZAM::push(xml, path);
  ZAM::push(xml, "Param");
  ZAM::write(xml, "version", int(1));
  ZAM::write(xml, "GFAccu", param.GFAccu);
  ZAM::write(xml, "GFMax", param.GFMax);
  ZAM::write(xml, "OrDo", param.OrDo);
  ZAM::write(xml, "OrPara", param.OrPara);
  ZAM::write(xml, "j_decay", param.j_decay);
  ZAM::pop(xml);
  ZAM::push(xml, "NamedObject");
  ZAM::write(xml, "gauge_id", named_obj.gauge_id);
  ZAM::write(xml, "gfix_id", named_obj.gfix_id);
  ZAM::pop(xml);
  ZAM::pop(xml);
}

void InlineMeas::operator()(unsigned long update_no, ZAM::XMLWriter& xml_out) {
  typedef ZAM::multi1d<ZAM::LatticeColorMatrix> GaugeField;
  MeasurementTimer timer;

  // Unguarded: map failures reach the main program's handler.
  GaugeField u;
  ZAM::XMLBufferWriter gauge_xml;
  fetchGaugeField(params.named_obj.gauge_id, u, gauge_xml);

  ZAM::push(xml_out, "CoulGauge");
  ZAM::write(xml_out, "update_no", update_no);
  ZARIR::cout << name << ": coulomb gauge fix" << std::endl;

  writeMeasurementHead(
      xml_out, [&](ZAM::XMLWriter& x) { params.write(x, "Input"); }, gauge_xml, 1, u);

  GaugeField fixed = u;
  int n_gf = 0;
  coulGauge(fixed, n_gf, params.param.j_decay, params.param.GFAccu, params.param.GFMax,
            params.param.OrDo, params.param.OrPara);

  ZAM::push(xml_out, "Gauge_fixing_parameters");
  ZAM::write(xml_out, "GFAccu", toDouble(params.param.GFAccu));
  ZAM::write(xml_out, "GFMax", params.param.GFMax);
  ZAM::write(xml_out, "iterations", n_gf);
  ZAM::pop(xml_out);

  unitarityCheck(fixed);
  MesPlq(xml_out, "Gfix_observables", fixed);

  storeGaugeField(params.named_obj.gfix_id, fixed, gauge_xml);

  ZAM::pop(xml_out);
  timer.finish(name, xml_out);
}

}  // namespace InlineCoulGaugeEnv

}  // namespace Veltra
