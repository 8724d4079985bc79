// The XML write map (see xml_write_obj_funcmap.h): each key the fetch of
// its object and a call of the XML object file writer (io/xml_object_io.h).
#include "meas/inline/io/xml_write_obj_funcmap.h"

#include "io/xml_object_io.h"
#include "meas/inline/io/named_obj_values.h"
#include "zam_multi.h"
#include "zam_types.h"
#include "zam_xml_writer.h"

namespace Veltra {

namespace XMLWriteObjCallMapEnv {

namespace {

typedef ZAM::multi1d<ZAM::LatticeColorMatrix> GaugeField;

bool registered = false;

// The document of the object under id, its root element named `key`.
template <class Value>
void writeStored(const char* key, const std::string& id, const std::string& file) {
  ZAM::XMLBufferWriter file_xml, record_xml;
  const Value& value = fetchObject<Value>(id, file_xml, record_xml);
  writeXMLObject(file, key, file_xml, record_xml, value);
}

void XMLWriteLatProp(const std::string& id, const std::string& file) {
  writeStored<ZAM::LatticePropagator>("LatticePropagator", id, file);
}
void XMLWriteLatFerm(const std::string& id, const std::string& file) {
  writeStored<ZAM::LatticeFermion>("LatticeFermion", id, file);
}
void XMLWriteLatStagProp(const std::string& id, const std::string& file) {
  writeStored<ZAM::LatticeStaggeredPropagator>("LatticeStaggeredPropagator", id, file);
}
void XMLWriteArrayLatColMat(const std::string& id, const std::string& file) {
  writeStored<GaugeField>("Multi1dLatticeColorMatrix", id, file);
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
