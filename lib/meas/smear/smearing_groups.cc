// Nested parameter groups of sources, sinks and smearings (see
// smearing_groups.h).
#include "meas/smear/smearing_groups.h"

#include "meas/smear/link_smearing.h"
#include "meas/smear/link_smearing_aggregate.h"
#include "meas/smear/quark_displacement_aggregate.h"
#include "meas/smear/quark_smearing_aggregate.h"
#include "zam_layout.h"
#include "zam_xmlio.h"

namespace Veltra {

using checks::enforce;

// Reads nested link-smearing and displacement groups, holding each as text plus the key of its
// kind, and falls back to a default when the element is absent. Objects are made from that text
// only on use, as linkSmear does, so the register functions must have run before a key is looked
// up. The coordinate checks need the lattice size to be set.
GroupXML_t optionalGroup(ZAM::XMLReader& xml, const std::string& tag, const std::string& key_tag,
                         const GroupXML_t& fallback) {
  if (xml.count(tag) != 0) return readXMLGroup(xml, tag, key_tag);
  return fallback;
}

GroupXML_t simpleDisplacementGroup(ZAM::XMLReader& xml, const std::string& who) {
  int disp_length = 0;
  int disp_dir = 0;
  // An absent element keeps its 0, so a group with neither gives a displacement of length 0 along
  // direction 0.
  if (xml.count("disp_length") != 0) ZAM::read(xml, "disp_length", disp_length);
  if (xml.count("disp_dir") != 0) ZAM::read(xml, "disp_dir", disp_dir);
  enforce(checks::direction()(who, "disp_dir", disp_dir));
  ZAM::XMLBufferWriter text;
  ZAM::push(text, "Displacement");
  ZAM::write(text, "DisplacementType", std::string("SIMPLE_DISPLACEMENT"));
  ZAM::write(text, "disp_length", disp_length);
  ZAM::write(text, "disp_dir", disp_dir);
  ZAM::pop(text);
  GroupXML_t group;
  group.xml = text.printCurrentContext();
  group.id = "SIMPLE_DISPLACEMENT";
  group.path = "";
  return group;
}

GroupXML_t displacementGroupOf(ZAM::XMLReader& xml, int version, const std::string& who) {
  // Version 1 takes the displacement from loose elements of the group itself; a nested
  // Displacement element is not looked at.
  if (version == 1) return simpleDisplacementGroup(xml, who);
  return optionalGroup(xml, "Displacement", "DisplacementType",
                       QuarkDisplacementEnv::nullXMLGroup());
}

GroupXML_t linkSmearingGroupOf(ZAM::XMLReader& xml) {
  return optionalGroup(xml, "LinkSmearing", "LinkSmearingType", LinkSmearingEnv::nullXMLGroup());
}

void checkSite(const std::string& record, const std::string& element,
               const ZAM::multi1d<int>& coords) {
  enforce(checks::site()(record, element, coords));
}

void checkSlice(const std::string& record, int j_decay, int t_source) {
  // This check must come first because j_decay indexes the lattice size next. An extent of 16 then
  // allows t_source from 0 to 15.
  enforce(checks::direction()(record, "j_decay", j_decay));
  const int L = ZAM::Layout::lattSize()[j_decay];
  enforce(checks::inRange(0, L - 1)(record, "t_source", t_source));
}

std::string groupText(const GroupXML_t& group) {
  const std::string& t = group.xml;
  size_t start = 0;
  if (t.compare(0, 5, "<?xml") == 0) {
    const size_t end = t.find("?>");
    // A closing mark found at position 19 gives start 21, just past its two characters. With no
    // closing mark the result is empty.
    start = end == std::string::npos ? t.size() : end + 2;
    while (start < t.size() && (t[start] == '\n' || t[start] == '\r' || t[start] == ' ')) ++start;
  }
  return t.substr(start);
}

// Each call parses the text again and makes a new smearing object, which then changes u in place.
void linkSmear(ZAM::multi1d<ZAM::LatticeColorMatrix>& u, const GroupXML_t& link_group) {
  Handle<LinkSmearing> smearing =
      createFromGroup<TheLinkSmearingFactory>(link_group, "/LinkSmearing");
  (*smearing)(u);
}

bool registerPointGroupKinds() {
  bool success = LinkSmearingEnv::registerAll();
  // The &= still runs this registration when the link smearings returned false, which && would
  // skip.
  success &= QuarkDisplacementEnv::registerAll();
  return success;
}

bool registerShellGroupKinds() {
  bool success = LinkSmearingEnv::registerAll();
  success &= QuarkSmearingEnv::registerAll();
  success &= QuarkDisplacementEnv::registerAll();
  return success;
}

Versions paramsVersions(std::initializer_list<int> accepted, int written) {
  return Versions(accepted, written).refusal("Params: parameter version ");
}

}  // namespace Veltra
