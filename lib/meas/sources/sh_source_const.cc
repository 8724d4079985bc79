// The shell source (see sh_source_const.h).
#include "meas/sources/sh_source_const.h"

#include "actions/gauge/gaugebcs/kind_registration.h"
#include "meas/smear/field_kinds.h"
#include "meas/smear/link_smearing_aggregate.h"
#include "meas/smear/quark_displacement.h"
#include "meas/smear/quark_displacement_aggregate.h"
#include "meas/smear/quark_smearing.h"
#include "meas/smear/quark_smearing_aggregate.h"
#include "meas/smear/smearing_groups.h"
#include "meas/sources/pt_source_const.h"
#include "zam.h"

namespace Veltra {

namespace ShellQuarkSourceConstEnv {

VELTRA_KIND_NAME("SHELL_SOURCE")

bool registerAll() {
  return registerKindAfter<ThePropSourceConstructionFactory>(
      registered,
      {LinkSmearingEnv::registerAll, QuarkSmearingEnv::registerAll,
       QuarkDisplacementEnv::registerAll},
      name, createProp);
}

QuarkSourceConstruction<ZAM::LatticePropagator>* createProp(ZAM::XMLReader& xml,
                                                            const std::string& path) {
  return new SourceConst(Params(xml, path));
}

Params::Params(ZAM::XMLReader& xml, const std::string& path) {
  ZAM::XMLReader paramtop(xml, path);
  const int version = readParamsVersion(paramtop, {1, 2, 3});
  quark_smear_lastP = true;
  if (version == 3) ZAM::read(paramtop, "quark_smear_lastP", quark_smear_lastP);
  displacement_group = displacementGroupOf(paramtop, version, name);
  smearing_group = readXMLGroup(paramtop, "SmearingParam", "wvf_kind");
  link_smearing_group = linkSmearingGroupOf(paramtop);
  ZAM::read(paramtop, "t_srce", t_srce);
  checkSite(name, "t_srce", t_srce);
  ZAM::read(paramtop, "j_decay", j_decay);
}

VELTRA_PARAMS_READ()

ZAM::LatticePropagator SourceConst::operator()(
    const ZAM::multi1d<ZAM::LatticeColorMatrix>& u) const {
  ZARIR::cout << "Shell source" << std::endl;
  try {
    ZAM::multi1d<ZAM::LatticeColorMatrix> links(u);
    ZARIR::cout << "Link smearing type = " << params.link_smearing_group.id << std::endl;
    linkSmear(links, params.link_smearing_group);
    ZARIR::cout << "Quark smearing type = " << params.smearing_group.id << std::endl;
    Handle<QuarkSmearing<ZAM::LatticePropagator>> smear =
        createFromGroup<ThePropSmearingFactory>(params.smearing_group, "/SmearingParam");
    ZARIR::cout << "Displacement type = " << params.displacement_group.id << std::endl;
    Handle<QuarkDisplacement<ZAM::LatticePropagator>> displace =
        createFromGroup<ThePropDisplacementFactory>(params.displacement_group, "/Displacement");

    ZAM::LatticePropagator result = PointQuarkSourceConstEnv::pointPropagator(params.t_srce);
    if (params.quark_smear_lastP) {
      (*displace)(result, links, MINUS);
      (*smear)(result, links);
    } else {
      (*smear)(result, links);
      (*displace)(result, links, MINUS);
    }
    return result;
  } catch (const std::string& e) {
    ZAM::fatal(name, ": Caught Exception smearing: ", e);
  }
}

}  // namespace ShellQuarkSourceConstEnv

}  // namespace Veltra
