// The shell source smearing of fermions (see sh_source_smearing.h).
#include "meas/sources/sh_source_smearing.h"

#include "actions/gauge/gaugebcs/kind_registration.h"
#include "meas/smear/field_kinds.h"
#include "meas/smear/link_smearing_aggregate.h"
#include "meas/smear/quark_displacement.h"
#include "meas/smear/quark_displacement_aggregate.h"
#include "meas/smear/quark_smearing.h"
#include "meas/smear/quark_smearing_aggregate.h"
#include "meas/smear/smearing_groups.h"
#include "zam.h"

namespace Veltra {

namespace ShellQuarkSourceSmearingEnv {

VELTRA_KIND_NAME("SHELL_SOURCE")

bool registerAll() {
  return registerKindAfter<TheFermSourceSinkFactory>(
      registered,
      {LinkSmearingEnv::registerAll, QuarkSmearingEnv::registerAll,
       QuarkDisplacementEnv::registerAll},
      name, createFerm);
}

QuarkSourceSink<ZAM::LatticeFermion>* createFerm(ZAM::XMLReader& xml, const std::string& path,
                                                 const ZAM::multi1d<ZAM::LatticeColorMatrix>& u) {
  return new SourceSmearing(Params(xml, path), u);
}

Params::Params(ZAM::XMLReader& xml, const std::string& path) {
  ZAM::XMLReader paramtop(xml, path);
  const int version = readParamsVersion(paramtop, {1, 2, 3});
  quark_smear_lastP = true;
  if (version == 3) ZAM::read(paramtop, "quark_smear_lastP", quark_smear_lastP);
  displacement_group = displacementGroupOf(paramtop, version, name);
  smearing_group = readXMLGroup(paramtop, "SmearingParam", "wvf_kind");
  link_smearing_group = linkSmearingGroupOf(paramtop);
  ZAM::read(paramtop, "j_decay", j_decay);
}

void Params::writeXML(ZAM::XMLWriter& xml, const std::string& path) const {
  ZAM::push(xml, path);
  ZAM::write(xml, "version", 3);
  ZAM::write(xml, "SourceType", name);
  xml.writeXML(groupText(smearing_group));
  xml.writeXML(groupText(displacement_group));
  xml.writeXML(groupText(link_smearing_group));
  ZAM::write(xml, "j_decay", j_decay);
  ZAM::write(xml, "quark_smear_lastP", quark_smear_lastP);
  ZAM::pop(xml);
}

VELTRA_PARAMS_READ_WRITE()

void SourceSmearing::operator()(ZAM::LatticeFermion& psi) const {
  try {
    Handle<QuarkSmearing<ZAM::LatticeFermion>> smear =
        createFromGroup<TheFermSmearingFactory>(params.smearing_group, "/SmearingParam");
    Handle<QuarkDisplacement<ZAM::LatticeFermion>> displace =
        createFromGroup<TheFermDisplacementFactory>(params.displacement_group, "/Displacement");
    if (params.quark_smear_lastP) {
      (*displace)(psi, links, MINUS);
      (*smear)(psi, links);
    } else {
      (*smear)(psi, links);
      (*displace)(psi, links, MINUS);
    }
  } catch (const std::string& e) {
    ZAM::fatal(name, ": Caught Exception smearing: ", e);
  }
}

}  // namespace ShellQuarkSourceSmearingEnv

}  // namespace Veltra
