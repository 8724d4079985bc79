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
// LinkSmearedSourceSink<T, Params>  the base of the kinds made with a gauge
//     field: it keeps a copy of the Params (`params`) and its own copy of
//     the gauge field (`links`), link-smeared once when it is made by
//     create(links, params.link_smearing_group); the caller's field is not
//     changed. Failures of the link smearing pass through.
// TheQuarkSourceSinkFactory<T>  key (SourceType of a Source group for the
//     source smearings, SinkType of a Sink group for the sink smearings)
//     -> creation function (XMLReader&, path, gauge field) returning a new
//     QuarkSourceSink<T>, owned by the caller. The fermion factory holds the
//     source and the sink smearings of fermions in one map; the propagator
//     factory the sink smearings of propagators. ThePropSourceSinkFactory
//     and TheFermSourceSinkFactory name the two. An unknown key lists the
//     registered keys on ZARIR::cerr and throws "Factory error: unknown
//     identifier: id = KEY\n".
#ifndef VELTRA_QUARK_SOURCE_SINK_H
#define VELTRA_QUARK_SOURCE_SINK_H

#include <string>

#include "io/xml_group_reader.h"
#include "objfactory.h"
#include "singleton.h"
#include "typelist.h"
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

template <class T, class Params>
class LinkSmearedSourceSink : public QuarkSourceSink<T> {
 public:
  LinkSmearedSourceSink(const Params& p, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u)
      : params(p), links(u) {
    this->create(links, params.link_smearing_group);
  }

 protected:
  Params params;
  ZAM::multi1d<ZAM::LatticeColorMatrix> links;
};

template <class T>
using QuarkSourceSinkCreator =
    QuarkSourceSink<T>* (*)(ZAM::XMLReader&, const std::string&,
                            const ZAM::multi1d<ZAM::LatticeColorMatrix>&);

template <class T>
using TheQuarkSourceSinkFactory = SingletonHolder<
    ObjectFactory<QuarkSourceSink<T>, std::string,
                  MakeTypelist<ZAM::XMLReader&, const std::string&,
                               const ZAM::multi1d<ZAM::LatticeColorMatrix>&>::Result,
                  QuarkSourceSinkCreator<T>, StringFactoryError>>;

typedef TheQuarkSourceSinkFactory<ZAM::LatticePropagator> ThePropSourceSinkFactory;
typedef TheQuarkSourceSinkFactory<ZAM::LatticeFermion> TheFermSourceSinkFactory;

}  // namespace Veltra

#endif
