// The shell sink smearing (see sh_sink_smearing.h).
#include "meas/sinks/sh_sink_smearing.h"

#include <type_traits>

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

namespace ShellQuarkSinkSmearingEnv {

VELTRA_KIND_NAME("SHELL_SINK")

bool registerAll() {
  return registerKindAfter<ThePropSourceSinkFactory, TheFermSourceSinkFactory>(
      registered,
      {LinkSmearingEnv::registerAll, QuarkSmearingEnv::registerAll,
       QuarkDisplacementEnv::registerAll},
      name, createProp, createFerm);
}

QuarkSourceSink<ZAM::LatticePropagator>* createProp(
    ZAM::XMLReader& xml, const std::string& path, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u) {
  return new SinkSmear<ZAM::LatticePropagator>(Params(xml, path), u);
}
QuarkSourceSink<ZAM::LatticeFermion>* createFerm(ZAM::XMLReader& xml, const std::string& path,
                                                 const ZAM::multi1d<ZAM::LatticeColorMatrix>& u) {
  return new SinkSmear<ZAM::LatticeFermion>(Params(xml, path), u);
}

Params::Params(ZAM::XMLReader& xml, const std::string& path) {
  ZAM::XMLReader paramtop(xml, path);
  const int version = readParamsVersion(paramtop, {1, 2, 3});
  quark_smear_firstP = true;
  if (version == 3) ZAM::read(paramtop, "quark_smear_firstP", quark_smear_firstP);
  displacement_group = displacementGroupOf(paramtop, version, name);
  smearing_group = readXMLGroup(paramtop, "SmearingParam", "wvf_kind");
  link_smearing_group = linkSmearingGroupOf(paramtop);
}

void Params::writeXML(ZAM::XMLWriter& xml, const std::string& path) const {
  ZAM::push(xml, path);
  ZAM::write(xml, "version", 3);
  ZAM::write(xml, "SinkType", name);
  xml.writeXML(groupText(smearing_group));
  xml.writeXML(groupText(displacement_group));
  xml.writeXML(groupText(link_smearing_group));
  ZAM::write(xml, "quark_smear_firstP", quark_smear_firstP);
  ZAM::pop(xml);
}

VELTRA_PARAMS_READ_WRITE()

template <class T>
void SinkSmear<T>::operator()(T& quark) const {
  const bool talk = std::is_same<T, ZAM::LatticePropagator>::value;
  if (talk) ZARIR::cout << "Shell sink" << std::endl;
  try {
    const Params& p = this->params;
    if (talk) ZARIR::cout << "Quark smearing type = " << p.smearing_group.id << std::endl;
    Handle<QuarkSmearing<T>> smear =
        createFromGroup<TheQuarkSmearingFactory<T>>(p.smearing_group, "/SmearingParam");
    if (talk) ZARIR::cout << "Displacement type = " << p.displacement_group.id << std::endl;
    Handle<QuarkDisplacement<T>> displace =
        createFromGroup<TheQuarkDisplacementFactory<T>>(p.displacement_group, "/Displacement");
    if (p.quark_smear_firstP) {
      (*smear)(quark, this->links);
      (*displace)(quark, this->links, PLUS);
    } else {
      (*displace)(quark, this->links, PLUS);
      (*smear)(quark, this->links);
    }
  } catch (const std::string& e) {
    ZAM::fatal(name, ": Caught Exception smearing: ", e);
  }
}

template class SinkSmear<ZAM::LatticePropagator>;
template class SinkSmear<ZAM::LatticeFermion>;

}  // namespace ShellQuarkSinkSmearingEnv

}  // namespace Veltra
