// Reader of XML parameter groups (see xml_group_reader.h).
#include "core/xml_group_reader.h"

#include <ostream>
#include <sstream>

#include "core/caught_error.h"
#include "zam_init.h"
#include "zam_stdio.h"

namespace Veltra {

GroupXML_t readXMLGroup(ZAM::XMLReader& xml, const std::string& path,
                        const std::string& type_name) {
  GroupXML_t group;
  try {
    // A second reader rooted at the group makes print() write just this element and lets type_name
    // resolve inside it.
    ZAM::XMLReader grouptop(xml, path);
    std::ostringstream os;
    grouptop.print(os);
    ZAM::read(grouptop, type_name, group.id);
    group.xml = os.str();
    // The group's own element is the root of the stored text, so a path of "InvertParam" becomes
    // "/InvertParam".
    group.path = "/" + path;
  } catch (const std::string& e) {
    fatalCaught("readXMLGroup", ": caught exception reading XML: ", e);
  }
  return group;
}

}  // namespace Veltra
