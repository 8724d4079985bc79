// The named-object map's lookups, erasure and listing, and the XML text
// transfers of its entries (see core/named_objmap.h).
#include "core/named_objmap.h"

#include <ostream>
#include <sstream>

#include "zam_stdio.h"

namespace Veltra {

namespace named_obj_detail {

std::string contextText(ZAM::XMLReader& xml) {
  std::ostringstream os;
  xml.printCurrentContext(os);
  return os.str();
}

void openOn(ZAM::XMLReader& xml, const std::string& text) {
  // The stream lives only for this call, so open must take in the whole text before it returns.
  std::istringstream is(text);
  xml.open(is);
}

}  // namespace named_obj_detail

NamedObjectMap::~NamedObjectMap() {
  for (auto& entry : the_map) delete entry.second;
}

NamedObjectBase& NamedObjectMap::get(const std::string& id) const {
  auto iter = the_map.find(id);
  if (iter == the_map.end()) {
    std::ostringstream os;
    os << "NamedObjectMap::get : unknown id = " << id << std::endl;
    throw os.str();
  }
  // Entries sit on the heap, so the reference stays valid while other ids are created or erased,
  // until this id itself is erased.
  return *iter->second;
}

void NamedObjectMap::erase(const std::string& id) {
  auto iter = the_map.find(id);
  if (iter == the_map.end()) {
    std::ostringstream os;
    os << "NamedObjectMap::erase : erasing unknown id = " << id << std::endl;
    throw os.str();
  }
  // The id is not read after the lookup, so it may even be a string inside the entry deleted here;
  // the iterator alone removes the slot.
  delete iter->second;
  the_map.erase(iter);
}

void NamedObjectMap::dump() const {
  ZARIR::cout << "Available Keys are : " << std::endl;
  for (const auto& entry : the_map) ZARIR::cout << entry.first << std::endl;
}

}  // namespace Veltra
