// The table and the messages shared by the string-keyed registries (object
// factories and function maps). Internal to those two headers.
//
//  KeyedTable<Key, Value>  the registry's key -> value map:
//    insert(what, key, value)  adds the pair and returns true; a key
//        already present ends the job with duplicateKeyText(what, key)
//        (ZAM::fatal, or ZAM::fatalLocal while the data-parallel layer's
//        streams are not attached), keeping the first value.
//    find(key)   the value of key, or null after printUnknownKey(key).
//    keys()      the keys in map order.
//  unknownIdText(what, key)  "WHAT error: unknown identifier: id = KEY\n",
//                             the text the registries' error policies throw.
//
//  printUnknownKey(key, map)  on ZARIR::cerr (primary node): "Couldnt find
//                             key KEY in the map: ", "Available Keys are : ",
//                             then every key of the map in map order, each
//                             on its own line and flushed.
//  duplicateKeyText(what, key)  "WHAT: duplicate registration of key =
//                             KEY". A second registration under one key is a
//                             fault of the program's start-up; the registry
//                             ends the job with this text through ZAM::fatal,
//                             or through ZAM::fatalLocal (every process
//                             prints) while the data-parallel layer's
//                             streams are not attached yet.
#ifndef VELTRA_REGISTRY_DETAIL_H
#define VELTRA_REGISTRY_DETAIL_H

#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "zam_init.h"
#include "zam_stdio.h"

namespace Veltra {
namespace registry_detail {

template <class Key, class Map>
void printUnknownKey(const Key& key, const Map& map) {
  ZARIR::cerr << "Couldnt find key " << key << " in the map: " << std::endl;
  ZARIR::cerr << "Available Keys are : " << std::endl;
  for (const auto& entry : map) {
    ZARIR::cerr << entry.first << std::endl;
    ZARIR::cerr.flush();
  }
}

inline std::string duplicateKeyText(const char* what, const std::string& key) {
  return std::string(what) + ": duplicate registration of key = " + key;
}

template <class Key>
std::string unknownIdText(const char* what, const Key& key) {
  std::ostringstream os;
  os << what << " error: unknown identifier: id = " << key << std::endl;
  return os.str();
}

template <class Key, class Value>
class KeyedTable {
 public:
  bool insert(const char* what, const Key& key, Value value) {
    if (!entries_.insert(std::make_pair(key, value)).second) {
      const std::string text = duplicateKeyText(what, key);
      // Before the layer's streams are attached every process reports.
      if (ZARIR::cerr.is_initialized()) ZAM::fatal(text);
      ZAM::fatalLocal(text);
    }
    return true;
  }

  const Value* find(const Key& key) const {
    const auto i = entries_.find(key);
    if (i != entries_.end()) return &i->second;
    printUnknownKey(key, entries_);
    return nullptr;
  }

  std::vector<Key> keys() const {
    std::vector<Key> out;
    for (const auto& entry : entries_) out.push_back(entry.first);
    return out;
  }

 private:
  std::map<Key, Value> entries_;
};

}  // namespace registry_detail
}  // namespace Veltra

#endif
