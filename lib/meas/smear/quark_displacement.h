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
// The frame of the kinds (`name`, `Params`, the product `QuarkDisplace<T>`,
// `registerAll`; field_kinds.h):
//  QuarkDisplacementOf<T, Params>  the product of a kind: a copy of its
//      Params; operator()(obj, u, isign) is displaceQuark(params, obj, u,
//      isign), the computation declared in the namespace of the Params.
//  registerQuarkDisplacement<Params, T...>(name)  the first call enters
//      name in the displacement factories of the field types T (all three,
//      propagator, fermion, colour vector, when none is given), in that
//      order, with creation functions making a QuarkDisplacementOf of the
//      Params read at path (reader failures pass through); later calls
//      return true at once.
//  VELTRA_QUARK_DISPLACEMENT_KIND()  the declarations of a kind, in its
//      namespace after its Params: VELTRA_KIND_ENTRY(), displaceQuark(params,
//      obj, u, isign) for each field type (defined by the kind) and the
//      product QuarkDisplace<T>.
#ifndef VELTRA_QUARK_DISPLACEMENT_H
#define VELTRA_QUARK_DISPLACEMENT_H

#include <string>

#include "actions/ferm/linop/plus_minus.h"
#include "core/objfactory.h"
#include "core/singleton.h"
#include "core/typelist.h"
#include "meas/smear/field_kinds.h"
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
using TheQuarkDisplacementFactory = XMLFactory<QuarkDisplacement<T>>;

typedef TheQuarkDisplacementFactory<ZAM::LatticePropagator> ThePropDisplacementFactory;
typedef TheQuarkDisplacementFactory<ZAM::LatticeFermion> TheFermDisplacementFactory;
typedef TheQuarkDisplacementFactory<ZAM::LatticeColorVector> TheColorVecDisplacementFactory;

template <class T, class Params>
class QuarkDisplacementOf : public KindProduct<QuarkDisplacement<T>, Params> {
 public:
  using KindProduct<QuarkDisplacement<T>, Params>::KindProduct;
  void operator()(T& obj, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                  PlusMinus isign) const override {
    displaceQuark(this->params, obj, u, isign);
  }
};

template <class Params, class... T>
bool registerQuarkDisplacement(const std::string& name) {
  if constexpr (sizeof...(T) == 0)
    return registerQuarkDisplacement<Params, ZAM::LatticePropagator, ZAM::LatticeFermion,
                                     ZAM::LatticeColorVector>(name);
  else
    return registerFieldKind<TheQuarkDisplacementFactory, QuarkDisplacementOf, Params, T...>(name,
                                                                                             {});
}

}  // namespace Veltra

#define VELTRA_QUARK_DISPLACEMENT_KIND()                                                      \
  VELTRA_KIND_ENTRY()                                                                         \
  template <class T>                                                                          \
  void displaceQuark(const Params& p, T& obj, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, \
                     PlusMinus isign);                                                        \
  template <class T>                                                                          \
  using QuarkDisplace = QuarkDisplacementOf<T, Params>;

#endif
