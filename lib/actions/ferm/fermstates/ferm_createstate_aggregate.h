// The fermion-state registry.
//
//  CreateFermStateEnv::registerAll()  once: the fermion BCs
//      (WilsonTypeFermBCEnv::registerAll), then PERIODIC_FERM_STATE,
//      SIMPLE_FERM_STATE, STOUT_FERM_STATE and SLIC_FERM_STATE; all are
//      called whatever their results; returns the AND of the five.
//  CreateFermStateEnv::nullXMLGroup()  the default group of the measurements
//      that take one: xml <FermState><Name>PERIODIC_FERM_STATE</Name>
//      </FermState> (without an XML declaration, so that writing it back
//      into an output document keeps that document well formed), id
//      "PERIODIC_FERM_STATE", path "FermState". Registers nothing.
//  CreateFermStateEnv::reader(xml, path)  collective: below the fermion
//      action's element at path, with a FermState group the creator its Name
//      names, made from the group; otherwise SIMPLE_FERM_STATE made from the
//      action's element itself (its FermionBC group or bare boundary). In a
//      new Handle, never empty. Factory, reader and BC failures pass to the
//      caller (a missing BC ends the job in the BC reader).
//  CreateFermStateEnv::linksOf(group, u)  collective: the links of the
//      fermion state that the creator of a FermState group (GroupXML_t, its
//      id the key) makes of the gauge field u. Factory and reader failures
//      pass to the caller.
#ifndef VELTRA_FERM_CREATESTATE_AGGREGATE_H
#define VELTRA_FERM_CREATESTATE_AGGREGATE_H

#include <string>

#include "actions/ferm/fermstates/ferm_createstate_factory.h"
#include "core/handle.h"
#include "core/xml_group_reader.h"

namespace Veltra {
namespace CreateFermStateEnv {

bool registerAll();
GroupXML_t nullXMLGroup();
Handle<CreateWilsonTypeFermState> reader(ZAM::XMLReader& xml, const std::string& path);
LinkFields linksOf(const GroupXML_t& group, const LinkFields& u);

}  // namespace CreateFermStateEnv
}  // namespace Veltra

#endif
