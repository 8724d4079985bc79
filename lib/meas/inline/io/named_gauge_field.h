// Gauge fields in the named-object map, as the measurements that read one
// and those that store a new one handle them.
//
//  fetchGaugeField(id, u, record_xml)  u becomes a copy of the gauge field
//      stored under id, and record_xml receives its record XML. An id that
//      is not stored throws the map's std::string ("NamedObjectMap::get :
//      unknown id = ID\n"), an entry of another kind std::bad_cast; both
//      pass to the caller with u and record_xml as they were.
//  namedGaugeField(id, gauge_xml)  the gauge field stored under id, by
//      reference, its record XML written into gauge_xml. The map's failures
//      (an id not stored: std::string; another kind: std::bad_cast) pass to
//      the caller.
//  storedGaugeField(key, id, gauge_xml)  collective: the gauge field stored
//      under id, by reference (it is never changed), its record XML written
//      into gauge_xml. A missing id prints key, ": map call failed: " and the
//      map's text, an entry of another kind key and ": caught dynamic cast
//      error"; both end the job through ZAM::fatal.
//  storeGaugeField(id, u, record_xml)  collective: a new gauge-field entry
//      under id holding a copy of u, with the file XML
//      <gauge><id>0</id></gauge> and a copy of record_xml as record XML. An
//      id already stored throws "NamedObjectMap::create : duplicate id =
//      ID\n" and stores nothing.
//  runLinkStateMeasurement(key, group, update_no, xml_out, writeInput,
//                          gauge_id, output_id, apply)
//      collective: the run of the measurements that store the links a state
//      makes of a gauge field: opens `group` with update_no, writeInput(xml)
//      (the Input group), Output_version 1; fetches gauge_id and writes its
//      record XML (Config_info) and plaquettes (Observables); apply(u, links)
//      makes the state's links; writes their plaquettes (Link_observables)
//      and stores them under output_id with the input's record XML; then
//      the end lines of key. A map or state failure while fetching or
//      applying prints key, ": map call failed: " and the text (another
//      kind: ": caught dynamic cast error") and ends the job through
//      ZAM::fatal; an output_id already stored passes to the caller.
#ifndef VELTRA_NAMED_GAUGE_FIELD_H
#define VELTRA_NAMED_GAUGE_FIELD_H

#include <string>

#include "meas/glue/mesplq.h"
#include "meas/inline/measurement_frame.h"
#include "zam_multi.h"
#include "zam_types.h"
#include "zam_xml_writer.h"

namespace Veltra {

void fetchGaugeField(const std::string& id, ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                     ZAM::XMLBufferWriter& record_xml);
const ZAM::multi1d<ZAM::LatticeColorMatrix>& namedGaugeField(const std::string& id,
                                                            ZAM::XMLBufferWriter& gauge_xml);
const ZAM::multi1d<ZAM::LatticeColorMatrix>& storedGaugeField(const std::string& key,
                                                             const std::string& id,
                                                             ZAM::XMLBufferWriter& gauge_xml);
void storeGaugeField(const std::string& id, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                     ZAM::XMLBufferWriter& record_xml);

template <class WriteInput, class Apply>
void runLinkStateMeasurement(const std::string& key, const std::string& group,
                             unsigned long update_no, ZAM::XMLWriter& xml_out,
                             WriteInput&& writeInput, const std::string& gauge_id,
                             const std::string& output_id, Apply&& apply) {
  typedef ZAM::multi1d<ZAM::LatticeColorMatrix> GaugeField;
  MeasurementTimer timer;

  ZAM::push(xml_out, group);
  ZAM::write(xml_out, "update_no", update_no);
  writeInput(xml_out);
  writeOutputVersion(xml_out, 1);

  GaugeField u;
  ZAM::XMLBufferWriter gauge_xml;
  mapCall(key, [&] { fetchGaugeField(gauge_id, u, gauge_xml); });
  ZAM::write(xml_out, "Config_info", gauge_xml);
  MesPlq(xml_out, "Observables", u);

  mapCall(key, [&] {
    GaugeField links;
    apply(u, links);
    u = links;
  });
  MesPlq(xml_out, "Link_observables", u);

  // An output_id already stored is not caught: the main program reports it.
  storeGaugeField(output_id, u, gauge_xml);

  ZAM::pop(xml_out);
  timer.finish(key, xml_out);
}

}  // namespace Veltra

#endif
