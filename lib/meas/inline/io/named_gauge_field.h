// Gauge fields in the named-object map, as the measurements that read one
// and those that store a new one handle them.
//
//  fetchGaugeField(id, u, record_xml)  u becomes a copy of the gauge field
//      stored under id, and record_xml receives its record XML. An id that
//      is not stored throws the map's std::string ("NamedObjectMap::get :
//      unknown id = ID\n"), an entry of another kind std::bad_cast; both
//      pass to the caller with u and record_xml as they were.
//  storeGaugeField(id, u, record_xml)  collective: a new gauge-field entry
//      under id holding a copy of u, with the file XML
//      <gauge><id>0</id></gauge> and a copy of record_xml as record XML. An
//      id already stored throws "NamedObjectMap::create : duplicate id =
//      ID\n" and stores nothing.
#ifndef VELTRA_NAMED_GAUGE_FIELD_H
#define VELTRA_NAMED_GAUGE_FIELD_H

#include <string>

#include "zam_multi.h"
#include "zam_types.h"
#include "zam_xml_writer.h"

namespace Veltra {

void fetchGaugeField(const std::string& id, ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                     ZAM::XMLBufferWriter& record_xml);
void storeGaugeField(const std::string& id, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                     ZAM::XMLBufferWriter& record_xml);

}  // namespace Veltra

#endif
