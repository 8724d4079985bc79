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
// key `name`, its `Params` (a declared record: read, write), its
// computation smearLinks(params, u), the product `LinkSmear` and
// `registerAll`. Their shared frame (field_kinds.h):
//  LinkSmearingOf<Params>  the product of a kind: a copy of its Params;
//      operator()(u) is smearLinks(params, u), the computation declared in
//      the namespace of the Params.
//  registerLinkSmearing<Params>(name)  the first call enters name in the
//      factory with the creation function making a LinkSmearingOf<Params>
//      of the Params read at path (readKindParams: reader failures pass
//      through) and returns true; later calls return true at once.
//  noSmearDirection()  the check of a no_smear_dir (APE, HYP, STOUT): -1, the
//      value that leaves no direction out, or a direction 0..3; else
//      "RECORD: Invalid value for no_smear_dir. Should be between -1 and 3
//      but is N" (checks of core/param_record.h).
//  smearLinksOfGroup(group, path, u)  prints "Link smearing type = KEY",
//      makes the smearing of the group (text, key; read at path) and
//      smears u with it; a factory or reader failure is its text error.
//  VELTRA_LINK_SMEARING_KIND()  the declarations of a kind, in its
//      namespace after its Params: VELTRA_KIND_ENTRY(), smearLinks(params,
//      u) (defined by the kind) and the product LinkSmear.
#ifndef VELTRA_LINK_SMEARING_H
#define VELTRA_LINK_SMEARING_H

#include <memory>
#include <sstream>
#include <string>

#include "core/objfactory.h"
#include "core/param_record.h"
#include "core/singleton.h"
#include "core/typelist.h"
#include "meas/smear/field_kinds.h"
#include "core/xml_group_reader.h"
#include "zam_multi.h"
#include "zam_stdio.h"
#include "zam_types.h"
#include "zam_xml_reader.h"

namespace Veltra {

class LinkSmearing {
 public:
  virtual ~LinkSmearing() {}
  virtual void operator()(ZAM::multi1d<ZAM::LatticeColorMatrix>& u) const = 0;
};

typedef XMLFactory<LinkSmearing> TheLinkSmearingFactory;

template <class Params>
class LinkSmearingOf : public KindProduct<LinkSmearing, Params> {
 public:
  using KindProduct<LinkSmearing, Params>::KindProduct;
  void operator()(ZAM::multi1d<ZAM::LatticeColorMatrix>& u) const override {
    smearLinks(this->params, u);
  }
};

template <class Params>
bool registerLinkSmearing(const std::string& name) {
  return registerKindOf<Params>(name, {}, Makes<TheLinkSmearingFactory, LinkSmearingOf<Params>>());
}

inline void smearLinksOfGroup(const GroupXML_t& group, const std::string& path,
                              ZAM::multi1d<ZAM::LatticeColorMatrix>& u) {
  std::istringstream is(group.xml);
  ZAM::XMLReader top(is);
  ZARIR::cout << "Link smearing type = " << group.id << std::endl;
  const std::unique_ptr<LinkSmearing> link(
      TheLinkSmearingFactory::Instance().createObject(group.id, top, path));
  (*link)(u);
}

inline checks::Check<int> noSmearDirection() { return checks::inRange(-1, ZAM::Nd - 1); }

}  // namespace Veltra

#define VELTRA_LINK_SMEARING_KIND()                                           \
  VELTRA_KIND_ENTRY()                                                         \
  void smearLinks(const Params& p, ZAM::multi1d<ZAM::LatticeColorMatrix>& u); \
  typedef LinkSmearingOf<Params> LinkSmear;

#endif
