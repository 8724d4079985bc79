// FunctionMap: a string-keyed table of plain functions, for choosing one of
// several functions by a name found in the input (the value type of a named
// object, for example). Each map is reached as a SingletonHolder instance.
//
// FunctionMap<Disambiguator, ReturnType, KeyType, ArgTList, FunctionType,
//             ErrorPolicy>
//  Disambiguator  an empty struct of the map's own namespace; two maps with
//                 the same signature but different disambiguators are
//                 different types, hence different tables;
//  ReturnType     the functions' return type;
//  KeyType        the key type (std::string in this program);
//  ArgTList       the functions' argument types as a type list (core/typelist.h);
//  FunctionType   a plain function pointer with those arguments and that
//                 return type (the default is exactly that type);
//  ErrorPolicy    the reaction to an unknown key: StringFunctionMapError.
//
//  registerFunction(key, f)   inserts the pair; returns true. A key
//      registered twice is a fault of the start-up: it ends the job
//      through ZAM::fatal with "FunctionMap::registerFunction: duplicate
//      registration of key = KEY" (ZAM::fatalLocal before the layer's
//      streams are attached); the first function is never replaced.
//  callFunction(key, args...) calls the function of key with the arguments
//      in order and returns its result; failures of the function pass
//      through. An unknown key prints "Couldnt find key KEY in the map: ",
//      "Available Keys are : " and every key in byte-wise order, one a line,
//      on ZARIR::cerr, then throws the std::string "FunctionMap error:
//      unknown identifier: id = KEY\n".
//  keys()                     the registered keys in map order.
//
// registerFunctionsOnce(registered, map, {{key, f}, ...})  the registerAll
//     of a map's namespace: the first call (flag `registered` false)
//     inserts the pairs in the order given and sets the flag, returning
//     true when every insertion did; later calls return true at once.
#ifndef VELTRA_FUNCMAP_H
#define VELTRA_FUNCMAP_H

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/registry_detail.h"
#include "core/singleton.h"
#include "core/typelist.h"

namespace Veltra {

template <typename IdentifierType, class ReturnType>
struct StringFunctionMapError {
  [[noreturn]] static ReturnType OnUnknownType(const IdentifierType& id) {
    throw registry_detail::unknownIdText("FunctionMap", id);
  }
};

template <class Disambiguator, typename ReturnType, typename IdentifierType, class ArgTList,
          typename FunctionType = typename FunctionPointer<ReturnType, ArgTList>::type,
          template <typename, class> class FunctionMapErrorPolicy = StringFunctionMapError>
class FunctionMap {
 public:
  typedef IdentifierType Key;
  typedef FunctionType Function;

  bool registerFunction(const IdentifierType& id, FunctionType f) {
    return table_.insert("FunctionMap::registerFunction", id, f);
  }

  template <typename... Args>
  ReturnType callFunction(const IdentifierType& id, Args&&... args) {
    if (const FunctionType* f = table_.find(id)) return (*f)(std::forward<Args>(args)...);
    return FunctionMapErrorPolicy<IdentifierType, ReturnType>::OnUnknownType(id);
  }

  std::vector<IdentifierType> keys() const { return table_.keys(); }

 private:
  registry_detail::KeyedTable<IdentifierType, FunctionType> table_;
};

template <class Map>
bool registerFunctionsOnce(
    bool& registered, Map& map,
    std::initializer_list<std::pair<typename Map::Key, typename Map::Function>> entries) {
  if (registered) return true;
  bool success = true;
  for (const auto& entry : entries) success &= map.registerFunction(entry.first, entry.second);
  registered = true;
  return success;
}

}  // namespace Veltra

#endif
