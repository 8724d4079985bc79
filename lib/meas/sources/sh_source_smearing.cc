// The shell source smearing of fermions (see sh_source_smearing.h).
#include "meas/sources/sh_source_smearing.h"

#include "core/caught_error.h"
#include "meas/smear/quark_displacement.h"
#include "meas/smear/quark_smearing.h"
#include "meas/smear/smearing_groups.h"
#include "zam.h"

namespace Veltra {

namespace ShellQuarkSourceSmearingEnv {

// Applies a quark smearing and a displacement in place to a fermion source that already exists.
// Params holds the group texts read through the layout, and smearSourceSink makes both operators
// from them on each call. The links it receives are already smeared, so unlike the propagator
// construction it never uses link_smearing_group itself.
const std::string name = "SHELL_SOURCE";

bool registerAll() {
  return registerSourceSink<Params, ZAM::LatticeFermion>(name, {registerShellGroupKinds});
}

const RecordLayout<Params>& Params::layout() {
  // The entry order is also the order of the record; quark_smear_lastP comes last here, and
  // since(3) applies to it alone.
  static const RecordLayout<Params> l =
      RecordLayout<Params>(name)
          .version(paramsVersions({1, 2, 3}, 3))
          .constant("SourceType", name)
          .step(smearingEntry(&Params::smearing_group))
          .step(displacementEntry(&Params::displacement_group, name))
          .step(linkSmearingEntry(&Params::link_smearing_group))
          .member("j_decay", &Params::j_decay)
          .member("quark_smear_lastP", &Params::quark_smear_lastP)
          .since(3);
  return l;
}

void smearSourceSink(const Params& p, const ZAM::multi1d<ZAM::LatticeColorMatrix>& links,
                     ZAM::LatticeFermion& psi) {
  try {
    // Both operators are made before psi is touched, so a group that cannot be turned into an
    // operator leaves psi unchanged.
    Handle<QuarkSmearing<ZAM::LatticeFermion>> smear =
        createFromGroup<TheFermSmearingFactory>(p.smearing_group, "/SmearingParam");
    Handle<QuarkDisplacement<ZAM::LatticeFermion>> displace =
        createFromGroup<TheFermDisplacementFactory>(p.displacement_group, "/Displacement");
    if (p.quark_smear_lastP) {
      (*displace)(psi, links, MINUS);
      (*smear)(psi, links);
    } else {
      (*smear)(psi, links);
      (*displace)(psi, links, MINUS);
    }
  } catch (const std::string& e) {
    // Only text exceptions are caught; other types pass to the caller.
    fatalCaught(name, ": Caught Exception smearing: ", e);
  }
}

}  // namespace ShellQuarkSourceSmearingEnv

}  // namespace Veltra
