// The gauge boundary-condition registry.
//
//  GaugeTypeGaugeBCEnv::registerAll()  registers, once, the eight kinds in
//      this order: SIMPLE_GAUGEBC, PERIODIC_GAUGEBC and the Schroedinger-
//      functional TRIVIAL, NONPERT, COUPLING, CHROMOMAG, DIRICHLET and ZERO
//      kinds; all are called whatever their results; returns their AND.
//  GaugeTypeGaugeBCEnv::reader(xml, path)  collective: the kind named by
//      GaugeBC/Name below the element at path, made from the factory with
//      the parameters inside that GaugeBC group, in a new Handle. Without a
//      GaugeBC group it prints "Error: GaugeBC group not found" and ends the
//      job through ZAM::fatal; a missing Name, an unknown key (the factory's
//      listing and text) and the kind's own reader failures pass to the
//      caller.
#ifndef VELTRA_GAUGEBC_AGGREGATE_H
#define VELTRA_GAUGEBC_AGGREGATE_H

#include <string>

#include "actions/gauge/gaugebcs/gaugebc.h"
#include "core/handle.h"
#include "zam_xml_reader.h"

namespace Veltra {
namespace GaugeTypeGaugeBCEnv {

bool registerAll();
Handle<GaugeBC<LinkFields, LinkFields>> reader(ZAM::XMLReader& xml, const std::string& path);

}  // namespace GaugeTypeGaugeBCEnv
}  // namespace Veltra

#endif
