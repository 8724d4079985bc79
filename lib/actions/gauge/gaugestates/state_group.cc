// Default groups and reader keys of the state registries (see
// state_group.h).
#include "actions/gauge/gaugestates/state_group.h"

#include "zam_xmlio.h"

namespace Veltra {

GroupXML_t keyOnlyGroup(const std::string& group, const std::string& key) {
  ZAM::XMLBufferWriter xml;
  ZAM::push(xml, group);
  ZAM::write(xml, "Name", key);
  // The element must be closed before its text is taken below, or the stored group would lack its
  // end tag.
  ZAM::pop(xml);
  GroupXML_t g;
  g.xml = xml.printCurrentContext();
  g.id = key;
  g.path = group;
  return g;
}

void stateKey(ZAM::XMLReader& paramtop, const std::string& group, const std::string& fallback,
              std::string& key, std::string& path) {
  // Absence of the group selects the fallback; a group that is present must have a Name, since the
  // fallback does not cover that case.
  if (paramtop.count(group) != 0) {
    ZAM::read(paramtop, group + "/Name", key);
    path = group;
  } else {
    key = fallback;
    path = ".";
  }
}

}  // namespace Veltra
