// The quark-displacement interface and its factories, one per field type.
//
// QuarkDisplacement<T>, T = LatticePropagator, LatticeFermion or
//     LatticeColorVector: operator()(obj, u, isign) const displaces obj in
//     place along the links u; PLUS and MINUS are opposite displacements.
//     Products hold their parameters and nothing else. Collective.
// TheQuarkDisplacementFactory<T>  key (the DisplacementType of a
//     Displacement group) -> creation function (XMLReader&, path) returning
//     a new QuarkDisplacement<T> that reads its parameters at path; the
//     caller owns it. An unknown key lists the registered keys on
//     ZARIR::cerr and throws "Factory error: unknown identifier: id =
//     KEY\n". ThePropDisplacementFactory, TheFermDisplacementFactory and
//     TheColorVecDisplacementFactory name the three.
// The kinds' shared parts (key, creation functions, registration) are
// those of field_kinds.h.
#ifndef VELTRA_QUARK_DISPLACEMENT_H
#define VELTRA_QUARK_DISPLACEMENT_H

#include <string>

#include "actions/ferm/linop/plus_minus.h"
#include "objfactory.h"
#include "singleton.h"
#include "typelist.h"
#include "zam_multi.h"
#include "zam_types.h"
#include "zam_xml_reader.h"

namespace Veltra {

template <class T>
class QuarkDisplacement {
 public:
  virtual ~QuarkDisplacement() {}
  virtual void operator()(T& obj, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                          PlusMinus isign) const = 0;
};

template <class T>
using QuarkDisplacementCreator = QuarkDisplacement<T>* (*)(ZAM::XMLReader&, const std::string&);

template <class T>
using TheQuarkDisplacementFactory =
    SingletonHolder<ObjectFactory<QuarkDisplacement<T>, std::string,
                                  MakeTypelist<ZAM::XMLReader&, const std::string&>::Result,
                                  QuarkDisplacementCreator<T>, StringFactoryError>>;

typedef TheQuarkDisplacementFactory<ZAM::LatticePropagator> ThePropDisplacementFactory;
typedef TheQuarkDisplacementFactory<ZAM::LatticeFermion> TheFermDisplacementFactory;
typedef TheQuarkDisplacementFactory<ZAM::LatticeColorVector> TheColorVecDisplacementFactory;

}  // namespace Veltra

#endif
