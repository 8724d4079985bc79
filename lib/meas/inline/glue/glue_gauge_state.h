// The gauge state through which the gauge measurements see their field:
// a GaugeState group names, in its child Name, the kind of state that turns
// the stored links into the links measured.
//
// Only the periodic state (the links unchanged) is part of this build; the
// states with boundary conditions and stout smearing join the same factory
// when they are built.
//
//  GlueGaugeStateEnv::registerAll()  registers "PERIODIC_GAUGE_STATE" in the
//      gauge-state factory once; later calls return true at once.
//  GlueGaugeStateEnv::nullXMLGroup() the default group: <GaugeState>
//      <Name>PERIODIC_GAUGE_STATE</Name></GaugeState>, key
//      "PERIODIC_GAUGE_STATE", path "GaugeState".
//  GlueGaugeStateEnv::applyGaugeState(group, u, links)  collective: parses
//      the group's text, makes the state of its key from the factory with
//      (reader, group path) and sets `links` to the state's links built on
//      u. An unregistered key takes the factory's path: the list of the
//      registered keys on ZARIR::cerr and the std::string "Factory error:
//      unknown identifier: id = KEY\n"; the group's own read failures pass
//      through too.
//
//  readGaugeStateGroup(param)  collective: the optional GaugeState group
//      below the reader's context, read with readXMLGroup under the key
//      Name; the default group when there is none.
//
// The parameter record that PLAQUETTE and POLYAKOV_LOOP share (its
// NamedObject_t and writer serve WILSLP too):
//  GaugeStateMeasParams(default_id)  frequency 0, the default gauge-state
//      group, gauge_id default_id.
//  GaugeStateMeasParams(xml, path, version_prefix)  collective: the entry at
//      path: Frequency (readFrequency), Param with version 2 (otherwise
//      version_prefix, the number and " unsupported.", code 1) and an
//      optional GaugeState group (read with readXMLGroup under the key Name;
//      the default group without it), NamedObject/gauge_id (required). A
//      text exception prints "Caught Exception reading XML: " and the text
//      and ends the job with code 1.
//  write(xml, path, Param_t)        a group holding version 2 and the
//      gauge-state text as stored;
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

namespace GlueGaugeStateEnv {

bool registerAll();
GroupXML_t nullXMLGroup();
GroupXML_t readGaugeStateGroup(ZAM::XMLReader& param);
void applyGaugeState(const GroupXML_t& group, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                     ZAM::multi1d<ZAM::LatticeColorMatrix>& links);

}  // namespace GlueGaugeStateEnv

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

void write(ZAM::XMLWriter& xml, const std::string& path,
           const GaugeStateMeasParams::Param_t& param);
void write(ZAM::XMLWriter& xml, const std::string& path,
           const GaugeStateMeasParams::NamedObject_t& input);

}  // namespace Veltra

#endif
