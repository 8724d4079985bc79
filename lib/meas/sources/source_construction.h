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
// SourceConstOf<T, Params>  the base of a construction that holds a copy of
//     its Params (`params`) and nothing else.
#ifndef VELTRA_SOURCE_CONSTRUCTION_H
#define VELTRA_SOURCE_CONSTRUCTION_H

#include <string>

#include "objfactory.h"
#include "singleton.h"
#include "typelist.h"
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

template <class T, class Params>
class SourceConstOf : public QuarkSourceConstruction<T> {
 public:
  explicit SourceConstOf(const Params& p) : params(p) {}

 protected:
  Params params;
};

template <class T>
using QuarkSourceConstructionCreator = QuarkSourceConstruction<T>* (*)(ZAM::XMLReader&,
                                                                       const std::string&);

template <class T>
using TheQuarkSourceConstructionFactory =
    SingletonHolder<ObjectFactory<QuarkSourceConstruction<T>, std::string,
                                  MakeTypelist<ZAM::XMLReader&, const std::string&>::Result,
                                  QuarkSourceConstructionCreator<T>, StringFactoryError>>;

typedef TheQuarkSourceConstructionFactory<ZAM::LatticePropagator> ThePropSourceConstructionFactory;
typedef TheQuarkSourceConstructionFactory<ZAM::LatticeFermion> TheFermSourceConstructionFactory;

}  // namespace Veltra

#endif
