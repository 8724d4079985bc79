// The QPROPADD measurement (see inline_qpropadd_w.h).
#include "meas/inline/hadron/inline_qpropadd_w.h"

#include <ostream>

#include "meas/inline/io/named_obj_values.h"
#include "named_objmap.h"
#include "zam.h"
#include "zam_stdio.h"
#include "zam_xmlio.h"

namespace Veltra {

namespace InlineQpropAddEnv {
namespace {
bool registered = false;
}
const std::string name = "QPROPADD";
bool registerAll() {
  return registerMeasurement<InlineQpropAdd, InlineQpropAddParams>(registered, name);
}
}  // namespace InlineQpropAddEnv

void read(ZAM::XMLReader& xml, const std::string& path, InlineQpropAddParams::NamedObject_t& n) {
  ZAM::XMLReader top(xml, path);
  ZAM::read(top, "propA", n.propA);
  ZAM::read(top, "propB", n.propB);
  ZAM::read(top, "propApB", n.propApB);
}

void write(ZAM::XMLWriter& xml, const std::string& path,
           const InlineQpropAddParams::NamedObject_t& n) {
  ZAM::push(xml, path);
  ZAM::write(xml, "propA", n.propA);
  ZAM::write(xml, "propB", n.propB);
  ZAM::write(xml, "propApB", n.propApB);
  ZAM::pop(xml);
}

InlineQpropAddParams::InlineQpropAddParams(ZAM::XMLReader& xml_in, const std::string& path) {
  readEntry("InlineQpropAddParams: ", [&] {
    ZAM::XMLReader paramtop(xml_in, path);
    frequency = readFrequency(paramtop);
    read(paramtop, "NamedObject", named_obj);
  });
}

void InlineQpropAddParams::write(ZAM::XMLWriter& xml, const std::string& path) const {
  ZAM::push(xml, path);
  Veltra::write(xml, "NamedObject", named_obj);
  ZAM::pop(xml);
}

void InlineQpropAdd::operator()(unsigned long update_no, ZAM::XMLWriter& xml_out) {
  const std::string& key = InlineQpropAddEnv::name;
  NamedObjectMap& map = TheNamedObjMap::Instance();

  ZAM::push(xml_out, "qpropadd");
  ZAM::write(xml_out, "update_no", update_no);
  ZARIR::cout << "QPROPADD: propagator transformation utility" << std::endl;
  params.write(xml_out, "Input");

  ZAM::XMLReader file_xml, record_xml;
  ZAM::LatticePropagator A, B, S;
  ZARIR::cout << "Snarf the props from a named buffer" << std::endl;
  guardedStep(key, ": caught dynamic cast error", ": error extracting source_header: ", [&] {
    A = map.getData<ZAM::LatticePropagator>(params.named_obj.propA);
    map.get(params.named_obj.propA).getFileXML(file_xml);
    map.get(params.named_obj.propA).getRecordXML(record_xml);
    B = map.getData<ZAM::LatticePropagator>(params.named_obj.propB);
  });

  S = A + B;

  guardedStep(key, ": dynamic cast error", ": error storing the sum: ", [&] {
    const std::string& id = params.named_obj.propApB;
    createObject<ZAM::LatticePropagator>(id, S, file_xml, record_xml);
    ZARIR::cout << "Propagator sum successfully stored" << std::endl;
  });

  ZAM::pop(xml_out);
  confirmWritten(xml_out);
  ZARIR::cout << "QpropAdd ran successfully" << std::endl;
}

}  // namespace Veltra
