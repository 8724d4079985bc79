// The nested parameter groups of sources, sinks and smearings (LinkSmearing,
// SmearingParam, Displacement): kept as text by the kind that reads them,
// turned into objects only when that kind builds or applies them.
//
//  createFromGroup<Factory>(group, root, args...)  a Handle on a new product
//      of Factory: the group's text parsed as a document, the product of key
//      group.id reading its parameters at the fixed root ("/LinkSmearing",
//      "/SmearingParam", "/Displacement"), args handed on after the reader
//      and the path. Factory misses and reader failures (std::string) pass
//      through. Collective.
//  optionalGroup(xml, tag, key_tag, fallback)  the element tag below xml's
//      context read as a group keyed by key_tag (readXMLGroup, whose
//      failures end the job) when it is present, else fallback.
//  simpleDisplacementGroup(xml, who)  the displacement of the version-1
//      groups, made from their top-level disp_length and disp_dir (each 0
//      when absent): id "SIMPLE_DISPLACEMENT", path empty, xml the text
//      (without prologue) of <Displacement><DisplacementType>
//      SIMPLE_DISPLACEMENT</DisplacementType><disp_length/><disp_dir/>
//      </Displacement>. A disp_dir outside 0..3 ends the job with "WHO:
//      Invalid value for disp_dir. Should be between 0 and 3  but is N"
//      (checks::direction).
//  writtenGroup(params, tag, id)  the group that write(xml, tag, params)
//      writes, as text without prologue (on the primary node), with the
//      given id and an empty path: the default groups of the smearing kinds.
//  displacementGroupOf(xml, version, who)  the displacement of a point or
//      shell group: for version 1 simpleDisplacementGroup(xml, who), for
//      the later versions the optional Displacement group, else the default
//      (QuarkDisplacementEnv::nullXMLGroup).
//  linkSmearingGroupOf(xml)  the optional LinkSmearing group (key
//      LinkSmearingType), else the default (LinkSmearingEnv::nullXMLGroup).
//  checkSite(record, element, coords)  Nd coordinates, each inside the
//      lattice (checks::site()), else the job ends with "RECORD: Invalid
//      size for ELEMENT..." or "RECORD: Invalid value for ELEMENT[mu].
//      Should be between 0 and L-1  but is N" (code 1).
//  checkSlice(record, j_decay, t_source)  j_decay a direction 0..3 and
//      t_source a coordinate inside the lattice along it, else "RECORD:
//      Invalid value for j_decay..." or "RECORD: Invalid value for t_source.
//      Should be between 0 and L-1  but is N" and the end of the job (the
//      checks of param_record.h, for the records that read the two).
//  groupText(group)  the group's text without a leading XML declaration,
//      for writers that insert it into another document.
//  linkSmear(u, link_group)  u replaced by its smeared links, the link
//      smearing made from link_group at "/LinkSmearing". Collective.
//  registerPointGroupKinds()  the link smearings, then the displacements
//      (their registerAll): the kinds the groups of the point sources and
//      sinks name, registered before those; the AND of the two.
//  registerShellGroupKinds()  the link smearings, the quark smearings, then
//      the displacements: the same for the shell sources and sinks.
//
// The entries the records of sources, sinks and smearings share
// (core/param_record.h):
//  paramsVersions(accepted, written)  the version rule whose refusal is
//      "Params: parameter version N unsupported.", the one message of every
//      source, sink and smearing record given a version it does not know.
//  displacementEntry(&R::m, who)  reads m with displacementGroupOf (by the
//      version read), writes groupText(m).
//  smearingEntry(&R::m)  reads the required SmearingParam group (key
//      wvf_kind; readXMLGroup), writes groupText(m).
//  linkSmearingEntry(&R::m)  reads m with linkSmearingGroupOf, writes
//      groupText(m).
#ifndef VELTRA_SMEARING_GROUPS_H
#define VELTRA_SMEARING_GROUPS_H

#include <initializer_list>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>

#include "core/handle.h"
#include "core/param_record.h"
#include "core/xml_group_reader.h"
#include "zam_multi.h"
#include "zam_types.h"
#include "zam_xml_reader.h"
#include "zam_xml_writer.h"

namespace Veltra {

template <class Factory, class... Args>
Handle<typename std::remove_reference_t<decltype(Factory::Instance())>::Product> createFromGroup(
    const GroupXML_t& group, const std::string& root, Args&&... args) {
  typedef typename std::remove_reference_t<decltype(Factory::Instance())>::Product Product;
  std::istringstream is(group.xml);
  ZAM::XMLReader reader(is);
  return Handle<Product>(
      Factory::Instance().createObject(group.id, reader, root, std::forward<Args>(args)...));
}

template <class Params>
GroupXML_t writtenGroup(const Params& params, const std::string& tag, const std::string& id) {
  ZAM::XMLBufferWriter xml;
  write(xml, tag, params);
  GroupXML_t group;
  group.xml = xml.printCurrentContext();
  group.id = id;
  group.path = "";
  return group;
}

GroupXML_t optionalGroup(ZAM::XMLReader& xml, const std::string& tag, const std::string& key_tag,
                         const GroupXML_t& fallback);
GroupXML_t simpleDisplacementGroup(ZAM::XMLReader& xml, const std::string& who);
GroupXML_t displacementGroupOf(ZAM::XMLReader& xml, int version, const std::string& who);
GroupXML_t linkSmearingGroupOf(ZAM::XMLReader& xml);
void checkSite(const std::string& record, const std::string& element,
               const ZAM::multi1d<int>& coords);
void checkSlice(const std::string& record, int j_decay, int t_source);
std::string groupText(const GroupXML_t& group);
void linkSmear(ZAM::multi1d<ZAM::LatticeColorMatrix>& u, const GroupXML_t& link_group);
bool registerPointGroupKinds();
bool registerShellGroupKinds();

Versions paramsVersions(std::initializer_list<int> accepted, int written);

namespace smearing_groups_detail {
// The entry of a group member m read by read(xml, version), written as its
// text.
template <class R, class Read>
RecordStep<R> groupEntry(GroupXML_t R::*m, Read read) {
  return RecordStep<R>{
      [m, read](ZAM::XMLReader& xml, R& r, int version) { r.*m = read(xml, version); },
      [m](ZAM::XMLWriter& xml, const R& r) { xml.writeXML(groupText(r.*m)); }};
}
}  // namespace smearing_groups_detail

template <class R>
RecordStep<R> displacementEntry(GroupXML_t R::*m, const std::string& who) {
  return smearing_groups_detail::groupEntry(m, [who](ZAM::XMLReader& xml, int version) {
    return displacementGroupOf(xml, version, who);
  });
}

template <class R>
RecordStep<R> smearingEntry(GroupXML_t R::*m) {
  return smearing_groups_detail::groupEntry(
      m, [](ZAM::XMLReader& xml, int) { return readXMLGroup(xml, "SmearingParam", "wvf_kind"); });
}

template <class R>
RecordStep<R> linkSmearingEntry(GroupXML_t R::*m) {
  return smearing_groups_detail::groupEntry(
      m, [](ZAM::XMLReader& xml, int) { return linkSmearingGroupOf(xml); });
}

}  // namespace Veltra

#endif
