// The SCHROEDINGER_FUNCTIONAL_PCAC measurement (see inline_sfpcac_w.h).
#include "meas/inline/schrfun/inline_sfpcac_w.h"

#include <ostream>
#include <sstream>

#include "actions/ferm/fermacts/fermact_factory_w.h"
#include "actions/ferm/fermacts/fermacts_aggregate_w.h"
#include "meas/inline/io/named_gauge_field.h"
#include "meas/schrfun/sfpcac_w.h"
#include "util/ft/sftmom.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace InlineSFpcacEnv {

namespace {
bool registered = false;
}

const std::string name = "SCHROEDINGER_FUNCTIONAL_PCAC";

bool registerAll() {
  return registerMeasurement<InlineSFpcac, InlineSFpcacParams>(
      registered, name, {WilsonTypeFermActsEnv::registerAll});
}

}  // namespace InlineSFpcacEnv

void read(ZAM::XMLReader& xml, const std::string& path, InlineSFpcacParams::SFpcac_t& p) {
  ZAM::XMLReader top(xml, path);
  p.decay_dir = readDirection(top, "decay_dir", "InlineSFpcacParams");
  ZAM::read(top, "ZVfactP", p.ZVfactP);
  ZAM::read(top, "ZAfactP", p.ZAfactP);
  ZAM::read(top, "x0", p.x0);
  ZAM::read(top, "y0", p.y0);
}

void write(ZAM::XMLWriter& xml, const std::string& path, const InlineSFpcacParams::SFpcac_t& p) {
  ZAM::push(xml, path);
  ZAM::write(xml, "decay_dir", p.decay_dir);
  ZAM::write(xml, "ZVfactP", p.ZVfactP);
  ZAM::write(xml, "ZAfactP", p.ZAfactP);
  ZAM::write(xml, "x0", p.x0);
  ZAM::write(xml, "y0", p.y0);
  ZAM::pop(xml);
}

void read(ZAM::XMLReader& xml, const std::string& path, InlineSFpcacParams::NamedObject_t& p) {
  ZAM::XMLReader top(xml, path);
  ZAM::read(top, "gauge_id", p.gauge_id);
}

void write(ZAM::XMLWriter& xml, const std::string& path,
           const InlineSFpcacParams::NamedObject_t& p) {
  ZAM::push(xml, path);
  ZAM::write(xml, "gauge_id", p.gauge_id);
  ZAM::pop(xml);
}

InlineSFpcacParams::InlineSFpcacParams() : frequency(0) {
  sfpcac.decay_dir = ZAM::Nd - 1;
  sfpcac.ZVfactP = false;
  sfpcac.ZAfactP = false;
  sfpcac.x0 = 0;
  sfpcac.y0 = 0;
}

InlineSFpcacParams::InlineSFpcacParams(ZAM::XMLReader& xml_in, const std::string& path) {
  readEntry("InlineSFpcacParams: ", [&] {
    ZAM::XMLReader paramtop(xml_in, path);
    frequency = readFrequency(paramtop);
    read(paramtop, "Param", param);
    read(paramtop, "SFpcac", sfpcac);
    read(paramtop, "NamedObject", named_obj);
    if (paramtop.count("xml_file") != 0) ZAM::read(paramtop, "xml_file", xml_file);
  });
  // The Z_A correlators read slices x0 +- 1 and y0 +- 1 along decay_dir.
  if (sfpcac.ZAfactP)
    checkZASlices(sfpcac.x0, sfpcac.y0, ZAM::Layout::lattSize()[sfpcac.decay_dir]);
}

void InlineSFpcacParams::write(ZAM::XMLWriter& xml, const std::string& path) const {
  ZAM::push(xml, path);
  Veltra::write(xml, "Param", param);
  Veltra::write(xml, "SFpcac", sfpcac);
  Veltra::write(xml, "NamedObject", named_obj);
  ZAM::pop(xml);
}

void InlineSFpcac::operator()(unsigned long update_no, ZAM::XMLWriter& xml_out) {
  inOwnXMLFile("SFpcac", params.xml_file, update_no, xml_out,
               [&](ZAM::XMLWriter& xml) { func(update_no, xml); });
}

void InlineSFpcac::func(unsigned long update_no, ZAM::XMLWriter& xml_out) {
  typedef ZAM::multi1d<ZAM::LatticeColorMatrix> GaugeField;
  const std::string& name = InlineSFpcacEnv::name;
  MeasurementTimer timer;

  ZAM::XMLBufferWriter gauge_xml;
  const GaugeField& u = storedGaugeField(name, params.named_obj.gauge_id, gauge_xml);

  ZAM::push(xml_out, "SFpcac");
  ZAM::write(xml_out, "update_no", update_no);
  ZARIR::cout << name << ": Schroedinger functional calculation" << std::endl;

  writeMeasurementHead(
      xml_out, [&](ZAM::XMLWriter& x) { params.write(x, "Input"); }, gauge_xml, 1, u);

  const GroupXML_t& fermact = params.param.fermact;
  std::istringstream is(fermact.xml);
  ZAM::XMLReader fermacttop(is);
  ZARIR::cout << "FermAct = " << fermact.id << std::endl;

  const SftMom phases(0, true, params.sfpcac.decay_dir);

  // Whatever fails here leaves no correlators behind: it ends the job
  // rather than letting the run report success.
  guardedStep(name, ": caught dynamic cast error", ": caught exception with fermion action: ", [&] {
    ZAM::StopWatch swatch;
    swatch.reset();
    ZARIR::cout << "Try the various factories" << std::endl;
    Handle<WilsonTypeFermAction> S(TheWilsonTypeFermActFactory::Instance().createObject(
        fermact.id, fermacttop, fermact.path));
    Handle<WilsonTypeFermState> state(S->createState(u));
    ZARIR::cout << "Suitable factory found: do the measurements" << std::endl;
    Handle<const SystemSolver<ZAM::LatticeFermion>> qprop(
        S->qprop(state, params.param.invParam));
    swatch.start();
    SFpcac(qprop, state, phases, params.sfpcac.ZVfactP, params.sfpcac.ZAfactP, params.sfpcac.x0,
           params.sfpcac.y0, xml_out, "sfpcac");
    swatch.stop();
    ZARIR::cout << "SFpcac computed: time= " << swatch.getTimeInSeconds() << " secs"
                << std::endl;
  });

  ZAM::pop(xml_out);
  timer.finish(name, xml_out);
}

}  // namespace Veltra
