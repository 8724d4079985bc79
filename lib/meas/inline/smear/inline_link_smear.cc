// The LINK_SMEAR measurement (see inline_link_smear.h).
#include "meas/inline/smear/inline_link_smear.h"

#include <ostream>
#include <sstream>

#include "handle.h"
#include "meas/glue/mesplq.h"
#include "meas/inline/io/named_gauge_field.h"
#include "meas/smear/link_smearing.h"
#include "util/gauge/reunit.h"
#include "zam_init.h"
#include "zam_multi.h"
#include "zam_stdio.h"
#include "zam_types.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace InlineLinkSmearEnv {

namespace {
bool registered = false;
typedef ZAM::multi1d<ZAM::LatticeColorMatrix> GaugeField;
}  // namespace

const std::string name = "LINK_SMEAR";

bool registerAll() { return registerMeasurement<InlineMeas, Params>(registered, name); }

Params::Params(ZAM::XMLReader& xml_in, const std::string& path) {
  readEntry([&] {
    ZAM::XMLReader paramtop(xml_in, path);
    frequency = readFrequency(paramtop);
    param = readXMLGroup(paramtop, "Param", "LinkSmearingType");
    ZAM::XMLReader objtop(paramtop, "NamedObject");
    ZAM::read(objtop, "gauge_id", named_obj.gauge_id);
    ZAM::read(objtop, "linksmear_id", named_obj.linksmear_id);
  });
}

void Params::writeXML(ZAM::XMLWriter& xml_out, const std::string& path) const {
  ZAM::push(xml_out, path);
  xml_out.writeXML(param.xml);
  ZAM::push(xml_out, "NamedObject");
  ZAM::write(xml_out, "gauge_id", named_obj.gauge_id);
  ZAM::write(xml_out, "linksmear_id", named_obj.linksmear_id);
  ZAM::pop(xml_out);
  ZAM::pop(xml_out);
}

void InlineMeas::operator()(unsigned long update_no, ZAM::XMLWriter& xml_out) {
  MeasurementTimer timer;

  // Map failures are not caught here: the main program reports them.
  GaugeField u;
  ZAM::XMLBufferWriter gauge_xml;
  fetchGaugeField(params.named_obj.gauge_id, u, gauge_xml);

  ZAM::push(xml_out, "linksmear");
  ZAM::write(xml_out, "update_no", update_no);
  params.writeXML(xml_out, "Input");
  ZAM::write(xml_out, "Config_info", gauge_xml);
  writeOutputVersion(xml_out, 1);
  MesPlq(xml_out, "Observables", u);

  GaugeField u_smr(u);
  try {
    std::istringstream is(params.param.xml);
    ZAM::XMLReader smeartop(is);
    ZARIR::cout << "Link smearing type = " << params.param.id << std::endl;
    Handle<LinkSmearing> smearing(
        TheLinkSmearingFactory::Instance().createObject(params.param.id, smeartop, "/Param"));
    (*smearing)(u_smr);
  } catch (const std::string& e) {
    ZAM::fatal(name, ": error creating link smearing: ", e);
  }

  unitarityCheck(u_smr);
  MesPlq(xml_out, "Link_observables", u_smr);

  // A linksmear_id already stored is not caught either.
  storeGaugeField(params.named_obj.linksmear_id, u_smr, gauge_xml);

  ZAM::pop(xml_out);
  timer.finish(name, xml_out);
}

}  // namespace InlineLinkSmearEnv

}  // namespace Veltra
