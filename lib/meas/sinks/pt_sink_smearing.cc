// The point sink smearing (see pt_sink_smearing.h).
#include "meas/sinks/pt_sink_smearing.h"

#include <type_traits>

#include "actions/gauge/gaugebcs/kind_registration.h"
#include "meas/smear/field_kinds.h"
#include "meas/smear/link_smearing_aggregate.h"
#include "meas/smear/quark_displacement.h"
#include "meas/smear/quark_displacement_aggregate.h"
#include "meas/smear/smearing_groups.h"
#include "zam.h"

namespace Veltra {

namespace PointQuarkSinkSmearingEnv {

VELTRA_KIND_NAME("POINT_SINK")

bool registerAll() {
  return registerKindAfter<ThePropSourceSinkFactory, TheFermSourceSinkFactory>(
      registered, {LinkSmearingEnv::registerAll, QuarkDisplacementEnv::registerAll}, name,
      createProp, createFerm);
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
  const int version = readParamsVersion(paramtop, {1, 2});
  displacement_group = displacementGroupOf(paramtop, version, name);
  link_smearing_group = linkSmearingGroupOf(paramtop);
}

void Params::writeXML(ZAM::XMLWriter& xml, const std::string& path) const {
  ZAM::push(xml, path);
  ZAM::write(xml, "version", 2);
  ZAM::write(xml, "SinkType", name);
  xml.writeXML(groupText(link_smearing_group));
  xml.writeXML(groupText(displacement_group));
  ZAM::pop(xml);
}

VELTRA_PARAMS_READ_WRITE()

template <class T>
void SinkSmear<T>::operator()(T& quark) const {
  if (std::is_same<T, ZAM::LatticePropagator>::value) ZARIR::cout << "Point sink" << std::endl;
  try {
    Handle<QuarkDisplacement<T>> displace = createFromGroup<TheQuarkDisplacementFactory<T>>(
        this->params.displacement_group, "/Displacement");
    (*displace)(quark, this->links, PLUS);
  } catch (const std::string& e) {
    ZAM::fatal(name, ": Caught Exception in displacement: ", e);
  }
}

template class SinkSmear<ZAM::LatticePropagator>;
template class SinkSmear<ZAM::LatticeFermion>;

}  // namespace PointQuarkSinkSmearingEnv

}  // namespace Veltra
