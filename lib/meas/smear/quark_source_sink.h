// The source and sink smearing interface and its factories.
//
// QuarkSourceSink<T>, T = LatticePropagator or LatticeFermion: smears a
//     built source or a propagator (fermion) at the sink.
//   operator()(obj) const   smears obj in place; the object does not change,
//                           so it may be applied to any number of fields.
//   create(u, link_group)   u replaced by its link-smeared form, the link
//                           smearing made from link_group at
//                           "/LinkSmearing"; a key that is not registered or
//                           a bad group passes its text exception on. The
//                           kinds call it on their private copy of the
//                           gauge field when they are made.
// The frame of the kinds (each in its namespace with `name`, `Params`, the
// computation smearSourceSink(params, links, obj), the product and
// `registerAll`; field_kinds.h):
//  LinkSmearedSourceSink<T, Params>  the product of a kind: a copy of the
//      Params (`params`) and its own copy of the gauge field (`links`),
//      link-smeared once when it is made by create(links,
//      params.link_smearing_group); the caller's field is not changed.
//      Failures of the link smearing pass through. operator()(obj) is
//      smearSourceSink(params, links, obj), the computation declared in the
//      namespace of the Params.
//  registerSourceSink<Params, T...>(name, first)  the first call runs the
//      registrations in `first`, then enters name in the factories of the
//      field types T, in that order, with creation functions making a
//      LinkSmearedSourceSink of the Params read at path and the gauge field
//      (failures of the reading and of the link smearing pass through); the
//      AND of the results. Later calls return true at once.
// TheQuarkSourceSinkFactory<T>  key (SourceType of a Source group for the
//     source smearings, SinkType of a Sink group for the sink smearings)
//     -> creation function (XMLReader&, path, gauge field) returning a new
//     QuarkSourceSink<T>, owned by the caller. The fermion factory holds the
//     source and the sink smearings of fermions in one map; the propagator
//     factory the sink smearings of propagators. ThePropSourceSinkFactory
//     and TheFermSourceSinkFactory name the two. An unknown key lists the
//     registered keys on ZARIR::cerr and throws "Factory error: unknown
//     identifier: id = KEY\n".
//  VELTRA_SINK_SMEARING_KIND()  the declarations of a sink smearing, in
//      its namespace after its Params: VELTRA_KIND_ENTRY(),
//      smearSourceSink(params, links, quark) for each field type (defined by
//      the kind) and the product SinkSmear<T>.
//  VELTRA_SOURCE_SMEARING_KIND(Product)  the same for a smearing of fermion
//      sources: smearSourceSink(params, links, psi) and the product, named
//      Product.
#ifndef VELTRA_QUARK_SOURCE_SINK_H
#define VELTRA_QUARK_SOURCE_SINK_H

#include <initializer_list>
#include <string>

#include "core/objfactory.h"
#include "core/singleton.h"
#include "core/typelist.h"
#include "core/xml_group_reader.h"
#include "meas/smear/field_kinds.h"
#include "zam_multi.h"
#include "zam_types.h"
#include "zam_xml_reader.h"

namespace Veltra {

template <class T>
class QuarkSourceSink {
 public:
  virtual ~QuarkSourceSink() {}
  virtual void operator()(T& obj) const = 0;
  virtual void create(ZAM::multi1d<ZAM::LatticeColorMatrix>& u, const GroupXML_t& link_group);
};

template <class T>
using TheQuarkSourceSinkFactory =
    XMLFactory<QuarkSourceSink<T>, const ZAM::multi1d<ZAM::LatticeColorMatrix>&>;

typedef TheQuarkSourceSinkFactory<ZAM::LatticePropagator> ThePropSourceSinkFactory;
typedef TheQuarkSourceSinkFactory<ZAM::LatticeFermion> TheFermSourceSinkFactory;

template <class T, class Params>
class LinkSmearedSourceSink : public KindProduct<QuarkSourceSink<T>, Params> {
 public:
  LinkSmearedSourceSink(const Params& p, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u)
      : KindProduct<QuarkSourceSink<T>, Params>(p), links(u) {
    this->create(links, this->params.link_smearing_group);
  }
  void operator()(T& obj) const override { smearSourceSink(this->params, links, obj); }

 private:
  ZAM::multi1d<ZAM::LatticeColorMatrix> links;
};

template <class Params, class... T>
bool registerSourceSink(const std::string& name, std::initializer_list<bool (*)()> first) {
  return registerFieldKind<TheQuarkSourceSinkFactory, LinkSmearedSourceSink, Params, T...>(name,
                                                                                           first);
}

}  // namespace Veltra

#define VELTRA_SINK_SMEARING_KIND()                                                         \
  VELTRA_KIND_ENTRY()                                                                       \
  template <class T>                                                                        \
  void smearSourceSink(const Params& p, const ZAM::multi1d<ZAM::LatticeColorMatrix>& links, \
                       T& quark);                                                           \
  template <class T>                                                                        \
  using SinkSmear = LinkSmearedSourceSink<T, Params>;

#define VELTRA_SOURCE_SMEARING_KIND(PRODUCT)                                                \
  VELTRA_KIND_ENTRY()                                                                       \
  void smearSourceSink(const Params& p, const ZAM::multi1d<ZAM::LatticeColorMatrix>& links, \
                       ZAM::LatticeFermion& psi);                                           \
  typedef LinkSmearedSourceSink<ZAM::LatticeFermion, Params> PRODUCT;

#endif
