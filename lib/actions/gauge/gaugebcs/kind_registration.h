// The registration pattern every boundary-condition and state kind follows.
//
//  registerKind<Factory>(registered, name, create)
//      the first call (flag false) inserts (name, create) into the factory
//      instance Factory::Instance(), sets the flag and returns the
//      factory's answer; later calls return true and register nothing.
//  registerKind<Factory1, Factory2, ...>(registered, name, create1, ...)
//      the same for a kind made in several factories (one per field type):
//      create i goes to factory i, in order, a null one being skipped; the
//      AND of the answers.
//  registerKindAfter<Factories...>(registered, {registerAll...}, name,
//      create...)  the same for a kind whose products make others: the
//      first call runs the registrations given (in order, whatever their
//      results), then enters the kind; the AND of everything.
//  VELTRA_KIND_NAME(KEY)  inside a kind's namespace: the key `name` (= KEY)
//      and the flag `registered`.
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

template <class... Factories, class... Creators>
bool registerKind(bool& registered, const std::string& name, Creators... create) {
  static_assert(sizeof...(Factories) == sizeof...(Creators), "one creation function per factory");
  if (registered) return true;
  bool success = true;
  // Every factory in turn, in the order given.
  const bool entered[] = {
      (create == nullptr ? true : Factories::Instance().registerObject(name, create))...};
  for (bool e : entered) success = success && e;
  registered = true;
  return success;
}

template <class... Factories, class... Creators>
bool registerKindAfter(bool& registered, std::initializer_list<bool (*)()> first,
                       const std::string& name, Creators... create) {
  if (registered) return true;
  bool success = true;
  for (bool (*kind)() : first) success &= kind();
  bool entered = false;
  success &= registerKind<Factories...>(entered, name, create...);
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

#define VELTRA_KIND_NAME(KEY) \
  namespace {                 \
  bool registered = false;    \
  }                           \
  const std::string name = KEY;

#define VELTRA_KIND_REGISTRATION(FACTORY, KEY, CREATE) \
  VELTRA_KIND_NAME(KEY)                                \
  bool registerAll() { return ::Veltra::registerKind<FACTORY>(registered, name, CREATE); }

#endif
