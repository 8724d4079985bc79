// Gauge fields in the named-object map, as the measurements that read one
// and those that store a new one handle them. The measurements on the
// skeleton fetch theirs through MeasurementRun::gaugeField
// (inline_measurement.h), which uses namedGaugeField.
//
//  namedGaugeField(id, gauge_xml)  the gauge field stored under id, by
//      reference, its record XML written into gauge_xml. The map's failures
//      (an id not stored: std::string "NamedObjectMap::get : unknown id =
//      ID\n"; another kind: std::bad_cast) pass to the caller.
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

const ZAM::multi1d<ZAM::LatticeColorMatrix>& namedGaugeField(const std::string& id,
                                                            ZAM::XMLBufferWriter& gauge_xml);
void storeGaugeField(const std::string& id, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                     ZAM::XMLBufferWriter& record_xml);

}  // namespace Veltra

#endif
