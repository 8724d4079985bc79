// The link-smearing interface and its factory.
//
// LinkSmearing  replaces a gauge field (Nd = 4 link fields) by its smeared
//     form: operator()(u) const smears u in place. The products of the
//     factory hold their parameters and nothing else, so applying one twice
//     smears twice. Collective: every node applies the same smearing.
//
// TheLinkSmearingFactory  key (the LinkSmearingType of a group) -> creation
//     function (XMLReader&, path) returning a new LinkSmearing that reads
//     its parameters from the group at path; the caller owns it (through a
//     Handle). An unknown key lists the registered keys on ZARIR::cerr and
//     throws "Factory error: unknown identifier: id = KEY\n".
//
// Each kind lives in a namespace of its own (APELinkSmearingEnv,
// HypLinkSmearingEnv, NoLinkSmearingEnv, StoutLinkSmearingEnv) holding its
// key `name`, its `Params` (read from (xml, path) by a constructor and by
// read(), written by writeXML(xml, path) and write()), the product
// `LinkSmear`, the creation function `createSource` and `registerAll`.
// Their shared parts:
//  LinkSmearingOf<Params>  the base of a product holding a copy of its
//      Params (`params`).
//  createLinkSmearing<LinkSmear, Params>(xml, path)  a new LinkSmear of
//      Params(xml, path); the readers' failures pass through.
//  registerLinkSmearing(registered, name, creator)  the first call (flag
//      `registered` false) inserts name and creator into the factory and
//      returns true; later calls return true at once.
#ifndef VELTRA_LINK_SMEARING_H
#define VELTRA_LINK_SMEARING_H

#include <string>

#include "objfactory.h"
#include "singleton.h"
#include "typelist.h"
#include "zam_multi.h"
#include "zam_types.h"
#include "zam_xml_reader.h"

namespace Veltra {

class LinkSmearing {
 public:
  virtual ~LinkSmearing() {}
  virtual void operator()(ZAM::multi1d<ZAM::LatticeColorMatrix>& u) const = 0;
};

typedef SingletonHolder<ObjectFactory<
    LinkSmearing, std::string, MakeTypelist<ZAM::XMLReader&, const std::string&>::Result,
    LinkSmearing* (*)(ZAM::XMLReader&, const std::string&), StringFactoryError>>
    TheLinkSmearingFactory;

template <class Params>
class LinkSmearingOf : public LinkSmearing {
 public:
  explicit LinkSmearingOf(const Params& p) : params(p) {}

 protected:
  Params params;
};

template <class LinkSmear, class Params>
LinkSmearing* createLinkSmearing(ZAM::XMLReader& xml, const std::string& path) {
  return new LinkSmear(Params(xml, path));
}

inline bool registerLinkSmearing(bool& registered, const std::string& name,
                                 LinkSmearing* (*creator)(ZAM::XMLReader&, const std::string&)) {
  if (registered) return true;
  const bool success = TheLinkSmearingFactory::Instance().registerObject(name, creator);
  registered = true;
  return success;
}

}  // namespace Veltra

#endif
