// Nested parameter groups of sources, sinks and smearings (see
// smearing_groups.h).
#include "meas/smear/smearing_groups.h"

#include "actions/gauge/gaugebcs/param_checks.h"
#include "meas/inline/measurement_frame.h"
#include "meas/smear/link_smearing.h"
#include "zam_xmlio.h"

namespace Veltra {

GroupXML_t optionalGroup(ZAM::XMLReader& xml, const std::string& tag, const std::string& key_tag,
                         const GroupXML_t& fallback) {
  if (xml.count(tag) != 0) return readXMLGroup(xml, tag, key_tag);
  return fallback;
}

GroupXML_t simpleDisplacementGroup(ZAM::XMLReader& xml, const std::string& who) {
  int disp_length = 0;
  int disp_dir = 0;
  if (xml.count("disp_length") != 0) ZAM::read(xml, "disp_length", disp_length);
  if (xml.count("disp_dir") != 0) ZAM::read(xml, "disp_dir", disp_dir);
  checkDirection(who, "disp_dir", disp_dir);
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

std::string groupText(const GroupXML_t& group) {
  const std::string& t = group.xml;
  size_t start = 0;
  if (t.compare(0, 5, "<?xml") == 0) {
    const size_t end = t.find("?>");
    start = end == std::string::npos ? t.size() : end + 2;
    while (start < t.size() && (t[start] == '\n' || t[start] == '\r' || t[start] == ' '))
      ++start;
  }
  return t.substr(start);
}

void linkSmear(ZAM::multi1d<ZAM::LatticeColorMatrix>& u, const GroupXML_t& link_group) {
  Handle<LinkSmearing> smearing =
      createFromGroup<TheLinkSmearingFactory>(link_group, "/LinkSmearing");
  (*smearing)(u);
}

void unsupportedParams(int version) { unsupportedVersion("Params: parameter version ", version); }


}  // namespace Veltra
