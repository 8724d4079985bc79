// The registration pattern every boundary-condition and state kind follows.
//
//  registerKind<Factory>(registered, name, create)
//      the first call (flag false) inserts (name, create) into the factory
//      instance Factory::Instance(), sets the flag and returns the
//      factory's answer; later calls return true and register nothing.
//  VELTRA_KIND_REGISTRATION(Factory, KEY, create)  inside a kind's
//      namespace: the key `name` (= KEY), the flag and registerAll(), which
//      registers (name, create) with registerKind.
//  registerKinds(registered, {registerAll...})
//      an aggregate: the first call runs every registration given, in order
//      and whatever their results, sets the flag and returns the AND of the
//      results; later calls return true at once.
#ifndef VELTRA_KIND_REGISTRATION_H
#define VELTRA_KIND_REGISTRATION_H

#include <initializer_list>
#include <string>

namespace Veltra {

template <class Factory, class Creator>
bool registerKind(bool& registered, const std::string& name, Creator create) {
  if (registered) return true;
  const bool success = Factory::Instance().registerObject(name, create);
  registered = true;
  return success;
}

inline bool registerKinds(bool& registered, std::initializer_list<bool (*)()> kinds) {
  if (registered) return true;
  bool success = true;
  for (bool (*kind)() : kinds) success &= kind();
  registered = true;
  return success;
}

}  // namespace Veltra

#define VELTRA_KIND_REGISTRATION(FACTORY, KEY, CREATE) \
  namespace {                                          \
  bool registered = false;                             \
  }                                                    \
  const std::string name = KEY;                        \
  bool registerAll() { return ::Veltra::registerKind<FACTORY>(registered, name, CREATE); }

#endif
