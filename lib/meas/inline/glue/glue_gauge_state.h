// The gauge state through which the gauge measurements see their field:
// a GaugeState group names, in its child Name, the kind of state (a key of
// the gauge-state factory, gauge_createstate_aggregate.h) that turns the
// stored links into the links measured.
//
//  applyGaugeState(group, u, links)  collective: parses the group's text,
//      makes the creator of its key from the gauge-state factory with
//      (reader, group path), applies it to u and sets `links` to the state's
//      links. An unregistered key takes the factory's path: the list of the
//      registered keys on ZARIR::cerr and the std::string "Factory error:
//      unknown identifier: id = KEY\n"; the group's own read failures pass
//      through too.
//
//  readGaugeStateGroup(param)  collective: the optional GaugeState group
//      below the reader's context, read with readXMLGroup under the key
//      Name; the default group (CreateGaugeStateEnv::nullXMLGroup) when
//      there is none.
//
// The parameter record that PLAQUETTE and POLYAKOV_LOOP share (its
// NamedObject_t and writer serve WILSLP too):
//  GaugeStateMeasParams(default_id)  frequency 0, the default gauge-state
//      group (CreateGaugeStateEnv::nullXMLGroup), gauge_id default_id.
//  GaugeStateMeasParams(xml, path, version_prefix)  collective: the entry at
//      path: Frequency (readFrequency), Param with version 2 (otherwise
//      version_prefix, the number and " unsupported.", code 1) and an
//      optional GaugeState group (read with readXMLGroup under the key Name;
//      the default group without it), NamedObject/gauge_id (required). A
//      text exception prints "Caught Exception reading XML: " and the text
//      and ends the job through ZAM::fatal.
//  writeGaugeStateParam(xml, path, version, group)  the group path
//      holding version and the gauge-state text as stored (the Param
//      group of the gauge-state measurements);
//  write(xml, path, Param_t)        that group with version 2;
//  write(xml, path, NamedObject_t)  a group holding gauge_id.
#ifndef VELTRA_GLUE_GAUGE_STATE_H
#define VELTRA_GLUE_GAUGE_STATE_H

#include <string>

#include "io/xml_group_reader.h"
#include "zam_multi.h"
#include "zam_types.h"
#include "zam_xml_reader.h"
#include "zam_xml_writer.h"

namespace Veltra {

void applyGaugeState(const GroupXML_t& group, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                     ZAM::multi1d<ZAM::LatticeColorMatrix>& links);
GroupXML_t readGaugeStateGroup(ZAM::XMLReader& param);

struct GaugeStateMeasParams {
  explicit GaugeStateMeasParams(const std::string& default_id);
  GaugeStateMeasParams(ZAM::XMLReader& xml_in, const std::string& path,
                       const std::string& version_prefix);

  unsigned long frequency;

  struct Param_t {
    GroupXML_t cgs;  // the gauge-state group
  } param;

  struct NamedObject_t {
    std::string gauge_id;
  } named_obj;
};

void writeGaugeStateParam(ZAM::XMLWriter& xml, const std::string& path, int version,
                          const GroupXML_t& group);
void write(ZAM::XMLWriter& xml, const std::string& path,
           const GaugeStateMeasParams::Param_t& param);
void write(ZAM::XMLWriter& xml, const std::string& path,
           const GaugeStateMeasParams::NamedObject_t& input);

}  // namespace Veltra

#endif
