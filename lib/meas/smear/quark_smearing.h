// The quark-smearing interface and its factories, one per field type.
//
// QuarkSmearing<T>, T = LatticePropagator, LatticeFermion or
//     LatticeColorVector: operator()(obj, u) const smears obj in place with
//     the links u. Products hold their parameters and nothing else.
//     Collective.
// TheQuarkSmearingFactory<T>  key (the wvf_kind of a SmearingParam group)
//     -> creation function (XMLReader&, path) returning a new
//     QuarkSmearing<T> that reads its parameters at path; the caller owns
//     it. An unknown key lists the registered keys on ZARIR::cerr and
//     throws "Factory error: unknown identifier: id = KEY\n".
//     ThePropSmearingFactory, TheFermSmearingFactory and
//     TheColorVecSmearingFactory name the three. The kinds' shared parts
//     (key, creation functions, registration) are those of field_kinds.h.
#ifndef VELTRA_QUARK_SMEARING_H
#define VELTRA_QUARK_SMEARING_H

#include <string>

#include "objfactory.h"
#include "singleton.h"
#include "typelist.h"
#include "zam_multi.h"
#include "zam_types.h"
#include "zam_xml_reader.h"

namespace Veltra {

template <class T>
class QuarkSmearing {
 public:
  virtual ~QuarkSmearing() {}
  virtual void operator()(T& obj, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u) const = 0;
};

template <class T>
using QuarkSmearingCreator = QuarkSmearing<T>* (*)(ZAM::XMLReader&, const std::string&);

template <class T>
using TheQuarkSmearingFactory =
    SingletonHolder<ObjectFactory<QuarkSmearing<T>, std::string,
                                  MakeTypelist<ZAM::XMLReader&, const std::string&>::Result,
                                  QuarkSmearingCreator<T>, StringFactoryError>>;

typedef TheQuarkSmearingFactory<ZAM::LatticePropagator> ThePropSmearingFactory;
typedef TheQuarkSmearingFactory<ZAM::LatticeFermion> TheFermSmearingFactory;
typedef TheQuarkSmearingFactory<ZAM::LatticeColorVector> TheColorVecSmearingFactory;

}  // namespace Veltra

#endif
