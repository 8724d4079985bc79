// The point source smearing of fermions (see pt_source_smearing.h).
#include "meas/sources/pt_source_smearing.h"

#include "actions/gauge/gaugebcs/kind_registration.h"
#include "meas/smear/field_kinds.h"
#include "meas/smear/link_smearing_aggregate.h"
#include "meas/smear/quark_displacement.h"
#include "meas/smear/quark_displacement_aggregate.h"
#include "meas/smear/smearing_groups.h"
#include "zam.h"

namespace Veltra {

namespace PointQuarkSourceSmearingEnv {

VELTRA_KIND_NAME("POINT_SOURCE")

bool registerAll() {
  return registerKindAfter<TheFermSourceSinkFactory>(
      registered, {LinkSmearingEnv::registerAll, QuarkDisplacementEnv::registerAll}, name,
      createFerm);
}

QuarkSourceSink<ZAM::LatticeFermion>* createFerm(ZAM::XMLReader& xml, const std::string& path,
                                                 const ZAM::multi1d<ZAM::LatticeColorMatrix>& u) {
  return new SourceSmear(Params(xml, path), u);
}

Params::Params(ZAM::XMLReader& xml, const std::string& path) {
  ZAM::XMLReader paramtop(xml, path);
  const int version = readParamsVersion(paramtop, {1, 2});
  displacement_group = displacementGroupOf(paramtop, version, name);
  ZAM::read(paramtop, "j_decay", j_decay);
  link_smearing_group = linkSmearingGroupOf(paramtop);
}

VELTRA_PARAMS_READ()

void SourceSmear::operator()(ZAM::LatticeFermion& psi) const {
  try {
    Handle<QuarkDisplacement<ZAM::LatticeFermion>> displace =
        createFromGroup<TheFermDisplacementFactory>(params.displacement_group, "/Displacement");
    (*displace)(psi, links, MINUS);
  } catch (const std::string& e) {
    ZAM::fatal(name, ": Caught Exception smearing: ", e);
  }
}

}  // namespace PointQuarkSourceSmearingEnv

}  // namespace Veltra
