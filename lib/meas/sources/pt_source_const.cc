// The point source (see pt_source_const.h).
#include "meas/sources/pt_source_const.h"

#include "actions/gauge/gaugebcs/kind_registration.h"
#include "meas/smear/field_kinds.h"
#include "meas/smear/link_smearing_aggregate.h"
#include "meas/smear/quark_displacement.h"
#include "meas/smear/quark_displacement_aggregate.h"
#include "meas/smear/smearing_groups.h"
#include "meas/sources/source_fillers.h"
#include "util/ferm/transf.h"
#include "zam.h"

namespace Veltra {

namespace PointQuarkSourceConstEnv {

VELTRA_KIND_NAME("POINT_SOURCE")

bool registerAll() {
  return registerKindAfter<ThePropSourceConstructionFactory>(
      registered, {LinkSmearingEnv::registerAll, QuarkDisplacementEnv::registerAll}, name,
      createProp);
}

QuarkSourceConstruction<ZAM::LatticePropagator>* createProp(ZAM::XMLReader& xml,
                                                            const std::string& path) {
  return new SourceConst(Params(xml, path));
}

Params::Params(ZAM::XMLReader& xml, const std::string& path) {
  ZAM::XMLReader paramtop(xml, path);
  const int version = readParamsVersion(paramtop, {1, 2});
  displacement_group = displacementGroupOf(paramtop, version, name);
  ZAM::read(paramtop, "j_decay", j_decay);
  ZAM::read(paramtop, "t_srce", t_srce);
  checkSite(name, "t_srce", t_srce);
  link_smearing_group = linkSmearingGroupOf(paramtop);
}

VELTRA_PARAMS_READ()

ZAM::LatticePropagator pointPropagator(const ZAM::multi1d<int>& t_srce) {
  ZAM::LatticePropagator result;
  for (int c = 0; c < ZAM::Nc; ++c) {
    ZARIR::cout << "color = " << c << std::endl;
    ZAM::LatticeColorVector unit = ZAM::zero;
    srcfil(unit, t_srce, c);
    for (int s = 0; s < ZAM::Ns; ++s) {
      ZARIR::cout << "spin = " << s << std::endl;
      ZAM::LatticeFermion column = ZAM::zero;
      CvToFerm(unit, column, s);
      FermToProp(column, result, c, s);
    }
  }
  return result;
}

ZAM::LatticePropagator SourceConst::operator()(
    const ZAM::multi1d<ZAM::LatticeColorMatrix>& u) const {
  ZARIR::cout << "Point source" << std::endl;
  try {
    ZAM::multi1d<ZAM::LatticeColorMatrix> links(u);
    ZARIR::cout << "Link smearing type = " << params.link_smearing_group.id << std::endl;
    linkSmear(links, params.link_smearing_group);
    Handle<QuarkDisplacement<ZAM::LatticePropagator>> displace =
        createFromGroup<ThePropDisplacementFactory>(params.displacement_group, "/Displacement");
    ZAM::LatticePropagator result = pointPropagator(params.t_srce);
    (*displace)(result, links, MINUS);
    return result;
  } catch (const std::string& e) {
    ZAM::fatal(name, ": Caught Exception in source construction: ", e);
  }
}

}  // namespace PointQuarkSourceConstEnv

}  // namespace Veltra
