// The shell sink smearing (see sh_sink_smearing.h).
#include "meas/sinks/sh_sink_smearing.h"

#include <type_traits>

#include "core/caught_error.h"
#include "meas/smear/quark_displacement.h"
#include "meas/smear/quark_smearing.h"
#include "meas/smear/smearing_groups.h"
#include "zam.h"

namespace Veltra {

namespace ShellQuarkSinkSmearingEnv {

// Realises an extended sink by combining a quark smearing with a displacement, both on the links
// passed in. The record layout fills Params, registration ties the name to the propagator and
// fermion kinds, and smearSourceSink makes both operators from their groups before applying them
// in place in the order set by quark_smear_firstP.
const std::string name = "SHELL_SINK";

bool registerAll() {
  return registerSourceSink<Params, ZAM::LatticePropagator, ZAM::LatticeFermion>(
      name, {registerShellGroupKinds});
}

const RecordLayout<Params>& Params::layout() {
  // since(3) qualifies only quark_smear_firstP: input of version 1 or 2 leaves it at the default
  // true, so such input smears first and then displaces.
  static const RecordLayout<Params> l =
      RecordLayout<Params>(name)
          .version(paramsVersions({1, 2, 3}, 3))
          .constant("SinkType", name)
          .step(smearingEntry(&Params::smearing_group))
          .step(displacementEntry(&Params::displacement_group, name))
          .step(linkSmearingEntry(&Params::link_smearing_group))
          .member("quark_smear_firstP", &Params::quark_smear_firstP)
          .since(3);
  return l;
}

template <class T>
void smearSourceSink(const Params& p, const ZAM::multi1d<ZAM::LatticeColorMatrix>& links,
                     T& quark) {
  const bool talk = std::is_same<T, ZAM::LatticePropagator>::value;
  if (talk) ZARIR::cout << "Shell sink" << std::endl;
  // Both operators are made before either is applied, so a group that cannot be made is reported
  // while the quark is still unchanged.
  try {
    if (talk) ZARIR::cout << "Quark smearing type = " << p.smearing_group.id << std::endl;
    Handle<QuarkSmearing<T>> smear =
        createFromGroup<TheQuarkSmearingFactory<T>>(p.smearing_group, "/SmearingParam");
    if (talk) ZARIR::cout << "Displacement type = " << p.displacement_group.id << std::endl;
    Handle<QuarkDisplacement<T>> displace =
        createFromGroup<TheQuarkDisplacementFactory<T>>(p.displacement_group, "/Displacement");
    // The order matters because both operators carry gauge links, and on a non-trivial gauge field
    // they do not commute in general.
    if (p.quark_smear_firstP) {
      (*smear)(quark, links);
      (*displace)(quark, links, PLUS);
    } else {
      (*displace)(quark, links, PLUS);
      (*smear)(quark, links);
    }
  } catch (const std::string& e) {
    fatalCaught(name, ": Caught Exception smearing: ", e);
  }
}

template void smearSourceSink(const Params&, const ZAM::multi1d<ZAM::LatticeColorMatrix>&,
                              ZAM::LatticePropagator&);
template void smearSourceSink(const Params&, const ZAM::multi1d<ZAM::LatticeColorMatrix>&,
                              ZAM::LatticeFermion&);

}  // namespace ShellQuarkSinkSmearingEnv

}  // namespace Veltra
