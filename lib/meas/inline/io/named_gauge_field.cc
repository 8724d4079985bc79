// Gauge fields in the named-object map (see named_gauge_field.h).
#include "meas/inline/io/named_gauge_field.h"

#include "core/named_objmap.h"
#include "meas/inline/io/named_obj_values.h"
#include "zam_xmlio.h"

namespace Veltra {

// Fetches and stores gauge fields in the named-object map, each together with its record XML.
typedef ZAM::multi1d<ZAM::LatticeColorMatrix> GaugeField;

const GaugeField& namedGaugeField(const std::string& id, ZAM::XMLBufferWriter& gauge_xml) {
  NamedObjectMap& map = TheNamedObjMap::Instance();
  // Fetched first: an unknown id or another type throws here, before anything is written into
  // gauge_xml.
  const GaugeField& stored = map.getData<GaugeField>(id);
  map.get(id).getRecordXML(gauge_xml);
  return stored;
}

void storeGaugeField(const std::string& id, const GaugeField& u, ZAM::XMLBufferWriter& record_xml) {
  // The caller supplies only record XML, so a fixed file XML is built here for the new entry.
  ZAM::XMLBufferWriter file_xml;
  ZAM::push(file_xml, "gauge");
  ZAM::write(file_xml, "id", int(0));
  ZAM::pop(file_xml);

  createObject<GaugeField>(id, u, file_xml, record_xml);
}

}  // namespace Veltra
