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
// Parameter reading shared by the gauge measurements:
//  GlueGaugeStateEnv::readFrequency(xml)  collective: the entry's Frequency
//      when exactly one such element exists below the reader's context,
//      else 1.
//  GlueGaugeStateEnv::readParam(xml, path, record_name, cgs)  collective:
//      the group at path holds version, which must be 2 (otherwise prints
//      record_name, ": ", the number and " unsupported." on ZARIR::cerr and
//      ends the job with code 1), and an optional GaugeState group, read
//      with readXMLGroup under the key Name (the default group without it).
//      Reader failures pass through as std::string exceptions.
#ifndef VELTRA_GLUE_GAUGE_STATE_H
#define VELTRA_GLUE_GAUGE_STATE_H

#include <string>

#include "io/xml_group_reader.h"
#include "zam_multi.h"
#include "zam_types.h"
#include "zam_xml_reader.h"

namespace Veltra {

namespace GlueGaugeStateEnv {

bool registerAll();
GroupXML_t nullXMLGroup();
void applyGaugeState(const GroupXML_t& group, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                     ZAM::multi1d<ZAM::LatticeColorMatrix>& links);

unsigned long readFrequency(ZAM::XMLReader& xml);
void readParam(ZAM::XMLReader& xml, const std::string& path, const std::string& record_name,
               GroupXML_t& cgs);

}  // namespace GlueGaugeStateEnv

}  // namespace Veltra

#endif
