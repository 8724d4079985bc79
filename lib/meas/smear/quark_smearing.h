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
//     TheColorVecSmearingFactory name the three.
// The frame of the kinds (GausQuarkSmearingEnv, NoQuarkSmearingEnv: `name`,
// `Params`, the product `QuarkSmear<T>`, `registerAll`; field_kinds.h):
//  QuarkSmearingOf<T, Params>  the product of a kind: a copy of its Params;
//      operator()(quark, u) is smearQuark(params, quark, u), the
//      computation declared in the namespace of the Params.
//  registerQuarkSmearing<Params>(name)  the first call enters name in the
//      three factories (propagator, fermion, colour vector, in this order)
//      with creation functions making a QuarkSmearingOf of the Params read
//      at path (reader failures pass through); later calls return true at
//      once.
//  VELTRA_QUARK_SMEARING_KIND()  the declarations of a kind, in its
//      namespace after its Params: VELTRA_KIND_ENTRY(), smearQuark(params,
//      quark, u) for each field type (defined by the kind) and the product
//      QuarkSmear<T>.
#ifndef VELTRA_QUARK_SMEARING_H
#define VELTRA_QUARK_SMEARING_H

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
class QuarkSmearing {
 public:
  virtual ~QuarkSmearing() {}
  virtual void operator()(T& obj, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u) const = 0;
};

template <class T>
using TheQuarkSmearingFactory = XMLFactory<QuarkSmearing<T>>;

typedef TheQuarkSmearingFactory<ZAM::LatticePropagator> ThePropSmearingFactory;
typedef TheQuarkSmearingFactory<ZAM::LatticeFermion> TheFermSmearingFactory;
typedef TheQuarkSmearingFactory<ZAM::LatticeColorVector> TheColorVecSmearingFactory;

template <class T, class Params>
class QuarkSmearingOf : public KindProduct<QuarkSmearing<T>, Params> {
 public:
  using KindProduct<QuarkSmearing<T>, Params>::KindProduct;
  void operator()(T& quark, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u) const override {
    smearQuark(this->params, quark, u);
  }
};

template <class Params>
bool registerQuarkSmearing(const std::string& name) {
  return registerFieldKind<TheQuarkSmearingFactory, QuarkSmearingOf, Params, ZAM::LatticePropagator,
                           ZAM::LatticeFermion, ZAM::LatticeColorVector>(name, {});
}

}  // namespace Veltra

#define VELTRA_QUARK_SMEARING_KIND()                                                          \
  VELTRA_KIND_ENTRY()                                                                         \
  template <class T>                                                                          \
  void smearQuark(const Params& p, T& quark, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u); \
  template <class T>                                                                          \
  using QuarkSmear = QuarkSmearingOf<T, Params>;

#endif
