// The point sink smearing (see pt_sink_smearing.h).
#include "meas/sinks/pt_sink_smearing.h"

#include <type_traits>

#include "core/caught_error.h"
#include "meas/smear/quark_displacement.h"
#include "meas/smear/smearing_groups.h"
#include "zam.h"

namespace Veltra {

namespace PointQuarkSinkSmearingEnv {

// Realises a point-like sink: the quark field gets no smearing, only an optional displacement. The
// record layout fills Params from the input group, registration ties the name to the propagator
// and fermion kinds, and smearSourceSink builds the displacement from displacement_group on each
// call. It does not consult link_smearing_group, because the links handed to it are already
// smeared.
const std::string name = "POINT_SINK";

bool registerAll() {
  return registerSourceSink<Params, ZAM::LatticePropagator, ZAM::LatticeFermion>(
      name, {registerPointGroupKinds});
}

const RecordLayout<Params>& Params::layout() {
  static const RecordLayout<Params> l =
      RecordLayout<Params>(name)
          .version(paramsVersions({1, 2}, 2))
          .constant("SinkType", name)
          .step(linkSmearingEntry(&Params::link_smearing_group))
          .step(displacementEntry(&Params::displacement_group, name));
  return l;
}

template <class T>
void smearSourceSink(const Params& p, const ZAM::multi1d<ZAM::LatticeColorMatrix>& links,
                     T& quark) {
  if (std::is_same<T, ZAM::LatticePropagator>::value) ZARIR::cout << "Point sink" << std::endl;
  // Making the displacement and applying it share one try block, so a text exception from either
  // ends the job under this sink's name; other exception types pass through.
  try {
    Handle<QuarkDisplacement<T>> displace =
        createFromGroup<TheQuarkDisplacementFactory<T>>(p.displacement_group, "/Displacement");
    (*displace)(quark, links, PLUS);
  } catch (const std::string& e) {
    fatalCaught(name, ": Caught Exception in displacement: ", e);
  }
}

// The template body is visible only in this source file, so both field types must be instantiated
// here for other units to link.
template void smearSourceSink(const Params&, const ZAM::multi1d<ZAM::LatticeColorMatrix>&,
                              ZAM::LatticePropagator&);
template void smearSourceSink(const Params&, const ZAM::multi1d<ZAM::LatticeColorMatrix>&,
                              ZAM::LatticeFermion&);

}  // namespace PointQuarkSinkSmearingEnv

}  // namespace Veltra
