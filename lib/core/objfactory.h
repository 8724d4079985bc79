// ObjectFactory: a string-keyed table of creation functions, one factory
// per product kind, each reached as a SingletonHolder instance.
//
// ObjectFactory<AbstractProduct, IdentifierType, CreatorParmTList,
//               ProductCreator, FactoryErrorPolicy>
//  AbstractProduct    the interface class of the products;
//  IdentifierType     the key type (std::string in this program);
//  CreatorParmTList   the creation function's argument types as a type list
//                     (core/typelist.h), e.g. MakeTypelist<XMLReader&,
//                     const std::string&>::Result;
//  ProductCreator     the creation function: a plain function pointer
//                     returning AbstractProduct* and taking those arguments
//                     (the default is exactly that type);
//  FactoryErrorPolicy the reaction to an unknown key: StringFactoryError.
//
//  registerObject(key, creator)  inserts the pair; returns true. The keys
//      are fixed by the program, so a key registered twice is a fault of
//      the start-up: it ends the job through ZAM::fatal with
//      "ObjectFactory::registerObject: duplicate registration of key = KEY"
//      (ZAM::fatalLocal before the layer's streams are attached); the first
//      creation function is never replaced.
//  createObject(key, args...)    calls the creation function of key with
//      the arguments, in order, and returns its product unchanged; the
//      caller owns it (as a rule it wraps it in a Handle at once). The
//      arguments are handed on as given, so a parameter the creation
//      function takes by value (an operator Handle) is copied exactly once.
//      An unknown key prints "Couldnt find key KEY in the map: ",
//      "Available Keys are : " and every key in byte-wise order, one a line,
//      on ZARIR::cerr, then throws the std::string "Factory error: unknown
//      identifier: id = KEY\n" (through StringFactoryError::OnUnknownType).
//  Failures of a creation function pass through unchanged.
//  keys()                        the registered keys in map order.
// Keys are compared exactly (byte-wise, case-sensitive).
//
// XMLFactory<Product, Extra...>  the process-wide factory of a kind family
//     (SingletonHolder of an ObjectFactory with string keys and
//     StringFactoryError) whose creation functions take the reader and the
//     path of the kind's parameters, then the further arguments Extra, and
//     return a new Product. Every factory of parameter-read kinds is one of
//     these, so that its type is named once.
#ifndef VELTRA_OBJFACTORY_H
#define VELTRA_OBJFACTORY_H

#include <string>
#include <utility>
#include <vector>

#include "core/registry_detail.h"
#include "core/singleton.h"
#include "core/typelist.h"
#include "zam_xml_reader.h"

namespace Veltra {

template <typename IdentifierType, class AbstractProduct>
struct StringFactoryError {
  [[noreturn]] static AbstractProduct* OnUnknownType(const IdentifierType& id) {
    throw registry_detail::unknownIdText("Factory", id);
  }
};

template <class AbstractProduct, typename IdentifierType, class CreatorParmTList,
          typename ProductCreator =
              typename FunctionPointer<AbstractProduct*, CreatorParmTList>::type,
          template <typename, class> class FactoryErrorPolicy = StringFactoryError>
class ObjectFactory {
 public:
  typedef AbstractProduct Product;
  typedef IdentifierType Key;
  typedef ProductCreator Creator;

  bool registerObject(const IdentifierType& id, ProductCreator creator) {
    return table_.insert("ObjectFactory::registerObject", id, creator);
  }

  template <typename... Args>
  AbstractProduct* createObject(const IdentifierType& id, Args&&... args) {
    if (const ProductCreator* creator = table_.find(id))
      return (*creator)(std::forward<Args>(args)...);
    return FactoryErrorPolicy<IdentifierType, AbstractProduct>::OnUnknownType(id);
  }

  std::vector<IdentifierType> keys() const { return table_.keys(); }

 private:
  registry_detail::KeyedTable<IdentifierType, ProductCreator> table_;
};

template <class Product, class... Extra>
using XMLFactory = SingletonHolder<
    ObjectFactory<Product, std::string,
                  typename MakeTypelist<ZAM::XMLReader&, const std::string&, Extra...>::Result,
                  Product* (*)(ZAM::XMLReader&, const std::string&, Extra...), StringFactoryError>>;

}  // namespace Veltra

#endif
