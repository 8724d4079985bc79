// The shell source (see sh_source_const.h).
#include "meas/sources/sh_source_const.h"

#include "core/caught_error.h"
#include "meas/smear/quark_displacement.h"
#include "meas/smear/quark_smearing.h"
#include "meas/smear/smearing_groups.h"
#include "meas/sources/pt_source_const.h"
#include "zam.h"

namespace Veltra {

namespace ShellQuarkSourceConstEnv {

// Builds a propagator source by spreading a point source over neighbouring sites and shifting it
// along the links. The record layout fills a Params from XML, keeping each smearing or
// displacement group as text; makeSource turns those texts into objects through the factories and
// applies them to a fresh point source. The factories know the keys only after the registrations
// have run, so registerAll must come first.
const std::string name = "SHELL_SOURCE";

bool registerAll() {
  return registerSourceConstruction<ZAM::LatticePropagator, Params>(name,
                                                                    {registerShellGroupKinds});
}

const RecordLayout<Params>& Params::layout() {
  // Built on the first call and shared afterwards. since(3) qualifies the entry just before it,
  // and check() likewise belongs to t_srce, so moving either changes which member it governs.
  static const RecordLayout<Params> l =
      RecordLayout<Params>(name)
          .version(paramsVersions({1, 2, 3}, 3))
          .member("quark_smear_lastP", &Params::quark_smear_lastP)
          .since(3)
          .step(displacementEntry(&Params::displacement_group, name))
          .step(smearingEntry(&Params::smearing_group))
          .step(linkSmearingEntry(&Params::link_smearing_group))
          .member("t_srce", &Params::t_srce)
          .check(checks::site())
          .member("j_decay", &Params::j_decay);
  return l;
}

ZAM::LatticePropagator makeSource(const Params& p, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u) {
  ZARIR::cout << "Shell source" << std::endl;
  try {
    // The caller's field is const and linkSmear works in place, hence the copy.
    ZAM::multi1d<ZAM::LatticeColorMatrix> links(u);
    ZARIR::cout << "Link smearing type = " << p.link_smearing_group.id << std::endl;
    linkSmear(links, p.link_smearing_group);
    ZARIR::cout << "Quark smearing type = " << p.smearing_group.id << std::endl;
    Handle<QuarkSmearing<ZAM::LatticePropagator>> smear =
        createFromGroup<ThePropSmearingFactory>(p.smearing_group, "/SmearingParam");
    ZARIR::cout << "Displacement type = " << p.displacement_group.id << std::endl;
    Handle<QuarkDisplacement<ZAM::LatticePropagator>> displace =
        createFromGroup<ThePropDisplacementFactory>(p.displacement_group, "/Displacement");

    ZAM::LatticePropagator result = PointQuarkSourceConstEnv::pointPropagator(p.t_srce);
    // The order matters: here the displaced point is smeared, in the other branch the smeared
    // source is displaced.
    if (p.quark_smear_lastP) {
      (*displace)(result, links, MINUS);
      (*smear)(result, links);
    } else {
      (*smear)(result, links);
      (*displace)(result, links, MINUS);
    }
    return result;
  } catch (const std::string& e) {
    // Nothing is returned after this call, so it must not come back.
    fatalCaught(name, ": Caught Exception smearing: ", e);
  }
}

}  // namespace ShellQuarkSourceConstEnv

}  // namespace Veltra
