// The quark-source-construction interface and its factories.
//
// QuarkSourceConstruction<T>, T = LatticePropagator or LatticeFermion:
//     operator()(u) const returns a new source built on the gauge field u,
//     which it does not change. Constructions that draw random numbers draw
//     them from the global generator (or from a seed of their own, which
//     they restore). Collective.
// TheQuarkSourceConstructionFactory<T>  key (the SourceType of a Source
//     group) -> creation function (XMLReader&, path) returning a new
//     construction that reads its parameters at path; the caller owns it.
//     An unknown key lists the registered keys on ZARIR::cerr and throws
//     "Factory error: unknown identifier: id = KEY\n".
//     ThePropSourceConstructionFactory and TheFermSourceConstructionFactory
//     name the two.
// The frame of the kinds (each in its namespace with `name`, `Params`, the
// computation makeSource(params, u), the product `SourceConst` and
// `registerAll`; field_kinds.h):
//  SourceConstOf<T, Params>  the construction of a kind: a copy of its
//      Params and nothing else; operator()(u) returns makeSource(params, u),
//      the computation declared in the namespace of the Params.
//  registerSourceConstruction<T, Params>(name, first)  the first call runs
//      the registrations in `first` (those of what the construction makes),
//      then enters name in the source-construction factory of T with the
//      creation function making a SourceConstOf of the Params read at path
//      (reader failures pass through); the AND of the results. Later calls
//      return true at once.
//  VELTRA_SOURCE_CONSTRUCTION_KIND(T)  the declarations of a kind of
//      sources of type T, in its namespace after its Params:
//      VELTRA_KIND_ENTRY(), makeSource(params, u) (defined by the kind) and
//      the product SourceConst.
#ifndef VELTRA_SOURCE_CONSTRUCTION_H
#define VELTRA_SOURCE_CONSTRUCTION_H

#include <initializer_list>
#include <string>

#include "core/objfactory.h"
#include "core/singleton.h"
#include "core/typelist.h"
#include "meas/smear/field_kinds.h"
#include "zam_multi.h"
#include "zam_types.h"
#include "zam_xml_reader.h"

namespace Veltra {

template <class T>
class QuarkSourceConstruction {
 public:
  virtual ~QuarkSourceConstruction() {}
  virtual T operator()(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u) const = 0;
};

template <class T>
using TheQuarkSourceConstructionFactory = XMLFactory<QuarkSourceConstruction<T>>;

typedef TheQuarkSourceConstructionFactory<ZAM::LatticePropagator> ThePropSourceConstructionFactory;
typedef TheQuarkSourceConstructionFactory<ZAM::LatticeFermion> TheFermSourceConstructionFactory;

template <class T, class Params>
class SourceConstOf : public KindProduct<QuarkSourceConstruction<T>, Params> {
 public:
  using KindProduct<QuarkSourceConstruction<T>, Params>::KindProduct;
  T operator()(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u) const override {
    return makeSource(this->params, u);
  }
};

template <class T, class Params>
bool registerSourceConstruction(const std::string& name,
                                std::initializer_list<bool (*)()> first = {}) {
  return registerFieldKind<TheQuarkSourceConstructionFactory, SourceConstOf, Params, T>(name,
                                                                                        first);
}

}  // namespace Veltra

#define VELTRA_SOURCE_CONSTRUCTION_KIND(T)                                       \
  VELTRA_KIND_ENTRY()                                                            \
  T makeSource(const Params& p, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u); \
  typedef SourceConstOf<T, Params> SourceConst;

#endif
