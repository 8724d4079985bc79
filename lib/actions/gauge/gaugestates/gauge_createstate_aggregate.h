// The gauge-state registry.
//
//  CreateGaugeStateEnv::registerAll()  once: the gauge BCs
//      (GaugeTypeGaugeBCEnv::registerAll), then PERIODIC_GAUGE_STATE,
//      SIMPLE_GAUGE_STATE and STOUT_GAUGE_STATE; returns the AND of the four.
//  CreateGaugeStateEnv::nullXMLGroup()  the default group of the gauge
//      measurements: xml <GaugeState><Name>PERIODIC_GAUGE_STATE</Name>
//      </GaugeState> (without an XML declaration, so that writing it back
//      into an output document keeps that document well formed), id
//      "PERIODIC_GAUGE_STATE", path "GaugeState".
//  CreateGaugeStateEnv::reader(xml, path)  collective: with a GaugeState
//      group below path, the creator its Name names, made from the group;
//      otherwise SIMPLE_GAUGE_STATE made from the element at path itself
//      (its GaugeBC group). In a new Handle. Factory and reader failures
//      pass to the caller.
#ifndef VELTRA_GAUGE_CREATESTATE_AGGREGATE_H
#define VELTRA_GAUGE_CREATESTATE_AGGREGATE_H

#include <string>

#include "actions/gauge/gaugestates/gauge_createstate_factory.h"
#include "core/handle.h"
#include "core/xml_group_reader.h"

namespace Veltra {
namespace CreateGaugeStateEnv {

bool registerAll();
GroupXML_t nullXMLGroup();
Handle<CreateGaugeStateLinks> reader(ZAM::XMLReader& xml, const std::string& path);

}  // namespace CreateGaugeStateEnv
}  // namespace Veltra

#endif
