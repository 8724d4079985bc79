// The frame every kind of the measurement factories is written on (link
// smearings, quark smearings, displacements, source constructions, source
// and sink smearings): a kind is its Params (a declared record,
// core/param_record.h), its computation and one registration line; the
// creation functions come from here. For example, a displacement kind
// declares in its namespace (header)
//   struct Params { int gamma = 0; static const RecordLayout<Params>& layout(); };
//   VELTRA_QUARK_DISPLACEMENT_KIND()   // name, registerAll, read/write,
//                                      // displaceQuark<T>, QuarkDisplace<T>
// and defines (source) its key, its layout, its displaceQuark<T> and
//   bool registerAll() { return registerQuarkDisplacement<Params>(name); }
// The product of each interface holds the Params and calls the computation,
// found by argument lookup in the namespace of the Params.
//
//  readKindParams<Params>(xml, path)  the kind's Params read from the group
//      at path (readRecord); a Params without members reads nothing, so
//      that the kinds that need no parameters are made from any reader and
//      path (an empty path included). Reader failures pass through.
//  KindProduct<Interface, Params>  the base of a product that holds a copy
//      of its Params (`params`) and nothing else.
//  Makes<Factory, Made>  an entry of a kind: in Factory, the creation
//      function making a new Made(Params, args...) from the Params read at
//      path and the factory's further arguments (the gauge field of the
//      source and sink smearings).
//  registerKindOf<Params>(name, first, Makes<Factory, Made>()...)  the
//      first call runs the registrations in `first` (the registerAll of
//      what the products make), then enters name with each entry's creation
//      function, in order, in its factory (registerKindAfter); the AND of
//      all results. Later calls return true at once: the flag is the
//      template's own, one per kind.
//  registerFieldKind<Factory, Product, Params, T...>(name, first)  the same
//      for a kind made for several field types: Product<T, Params> in
//      Factory<T> for each T, in the order given.
// Each interface names its own form of the registration line and its
// product classes (link_smearing.h, quark_smearing.h, quark_displacement.h,
// source_construction.h, quark_source_sink.h).
//
//  VELTRA_KIND_ENTRY()  inside a kind's namespace, after its Params: what
//      every kind declares: its key `name`, registerAll() and the free read
//      and write of the Params (VELTRA_RECORD_IO). The VELTRA_..._KIND()
//      line of each interface adds the kind's computation and its product.
#ifndef VELTRA_FIELD_KINDS_H
#define VELTRA_FIELD_KINDS_H

#include <initializer_list>
#include <string>
#include <type_traits>

#include "actions/gauge/gaugebcs/kind_registration.h"
#include "core/param_record.h"
#include "zam_types.h"
#include "zam_xml_reader.h"
#include "zam_xml_writer.h"

namespace Veltra {

template <class Params>
Params readKindParams(ZAM::XMLReader& xml, const std::string& path) {
  Params p;
  if constexpr (!std::is_empty<Params>::value) readRecord(xml, path, p);
  return p;
}

template <class Interface, class Params>
class KindProduct : public Interface {
 public:
  explicit KindProduct(const Params& p) : params(p) {}

 protected:
  Params params;
};

template <class Factory, class Made>
struct Makes {};

namespace kind_detail {

template <class Factory>
using CreatorOf = typename std::remove_reference_t<decltype(Factory::Instance())>::Creator;

// The creation function of a factory whose creators take (xml, path,
// extra...).
template <class Creator>
struct Creation;

template <class Product, class... Extra>
struct Creation<Product* (*)(ZAM::XMLReader&, const std::string&, Extra...)> {
  template <class Made, class Params>
  static Product* create(ZAM::XMLReader& xml, const std::string& path, Extra... extra) {
    return new Made(readKindParams<Params>(xml, path), extra...);
  }
};

}  // namespace kind_detail

template <class Params, class... Factory, class... Made>
bool registerKindOf(const std::string& name, std::initializer_list<bool (*)()> first,
                    Makes<Factory, Made>...) {
  static bool registered = false;
  return registerKindAfter<Factory...>(
      registered, first, name,
      &kind_detail::Creation<kind_detail::CreatorOf<Factory>>::template create<Made, Params>...);
}

template <template <class> class Factory, template <class, class> class Product, class Params,
          class... T>
bool registerFieldKind(const std::string& name, std::initializer_list<bool (*)()> first) {
  return registerKindOf<Params>(name, first, Makes<Factory<T>, Product<T, Params>>()...);
}

}  // namespace Veltra

#define VELTRA_KIND_ENTRY()      \
  extern const std::string name; \
  bool registerAll();            \
  VELTRA_RECORD_IO(Params)

#endif
