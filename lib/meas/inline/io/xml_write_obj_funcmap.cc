// The XML write map and its writers (see xml_write_obj_funcmap.h).
#include "meas/inline/io/xml_write_obj_funcmap.h"

#include "meas/inline/io/named_obj_values.h"
#include "zam_multi.h"
#include "zam_types.h"
#include "zam_xml_fields.h"
#include "zam_xml_writer.h"

namespace Veltra {

namespace XMLWriteObjCallMapEnv {

namespace {

typedef ZAM::multi1d<ZAM::LatticeColorMatrix> GaugeField;

bool registered = false;

template <class T>
void writeObject(ZAM::XMLWriter& xml, const ZAM::OLattice<T>& field) {
  xml << field;
}

void writeObject(ZAM::XMLWriter& xml, const GaugeField& u) {
  for (int mu = 0; mu < u.size(); ++mu) {
    ZAM::push(xml, "elem");
    xml << u[mu];
    ZAM::pop(xml);
  }
}

// The document of the object under id, its root element named `key`.
template <class Value>
void writeXMLObject(const char* key, const std::string& id, const std::string& file) {
  ZAM::XMLBufferWriter file_xml, record_xml;
  const Value& value = fetchObject<Value>(id, file_xml, record_xml);
  ZAM::XMLFileWriter out(file);
  ZAM::push(out, key);
  ZAM::write(out, "FileXML", file_xml);
  ZAM::write(out, "RecordXML", record_xml);
  ZAM::push(out, "Object");
  writeObject(out, value);
  ZAM::pop(out);
  ZAM::pop(out);
  out.close();
}

void XMLWriteLatProp(const std::string& id, const std::string& file) {
  writeXMLObject<ZAM::LatticePropagator>("LatticePropagator", id, file);
}
void XMLWriteLatFerm(const std::string& id, const std::string& file) {
  writeXMLObject<ZAM::LatticeFermion>("LatticeFermion", id, file);
}
void XMLWriteLatStagProp(const std::string& id, const std::string& file) {
  writeXMLObject<ZAM::LatticeStaggeredPropagator>("LatticeStaggeredPropagator", id, file);
}
void XMLWriteArrayLatColMat(const std::string& id, const std::string& file) {
  writeXMLObject<GaugeField>("Multi1dLatticeColorMatrix", id, file);
}

}  // namespace

bool registerAll() {
  return registerFunctionsOnce(registered, TheXMLWriteObjFuncMap::Instance(),
                               {{"LatticePropagator", XMLWriteLatProp},
                                {"LatticeFermion", XMLWriteLatFerm},
                                {"LatticeStaggeredPropagator", XMLWriteLatStagProp},
                                {"Multi1dLatticeColorMatrix", XMLWriteArrayLatColMat}});
}

}  // namespace XMLWriteObjCallMapEnv

}  // namespace Veltra
