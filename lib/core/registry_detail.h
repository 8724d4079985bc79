// Messages shared by the string-keyed registries (object factories and
// function maps). Internal to those two headers.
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

#include <ostream>
#include <string>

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

}  // namespace registry_detail
}  // namespace Veltra

#endif
