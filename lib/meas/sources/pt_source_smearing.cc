// The point source smearing of fermions (see pt_source_smearing.h).
#include "meas/sources/pt_source_smearing.h"

#include "core/caught_error.h"
#include "meas/smear/quark_displacement.h"
#include "meas/smear/smearing_groups.h"
#include "zam.h"

namespace Veltra {

namespace PointQuarkSourceSmearingEnv {

// Applies the displacement of a point source to a fermion field that already exists. The layout
// accepts the same versions and groups as the propagator source but has no site, since
// smearSourceSink changes psi in place instead of creating a source.
const std::string name = "POINT_SOURCE";

bool registerAll() {
  return registerSourceSink<Params, ZAM::LatticeFermion>(name, {registerPointGroupKinds});
}

const RecordLayout<Params>& Params::layout() {
  static const RecordLayout<Params> l =
      RecordLayout<Params>(name)
          .version(paramsVersions({1, 2}, 2))
          .step(displacementEntry(&Params::displacement_group, name))
          .member("j_decay", &Params::j_decay)
          .step(linkSmearingEntry(&Params::link_smearing_group));
  return l;
}

// The links are used as passed in: link_smearing_group is read with the record but not applied in
// this function.
void smearSourceSink(const Params& p, const ZAM::multi1d<ZAM::LatticeColorMatrix>& links,
                     ZAM::LatticeFermion& psi) {
  try {
    // Created on every call from the group text, inside the try so that a text exception from the
    // factory ends in fatalCaught.
    Handle<QuarkDisplacement<ZAM::LatticeFermion>> displace =
        createFromGroup<TheFermDisplacementFactory>(p.displacement_group, "/Displacement");
    (*displace)(psi, links, MINUS);
  } catch (const std::string& e) {
    fatalCaught(name, ": Caught Exception smearing: ", e);
  }
}

}  // namespace PointQuarkSourceSmearingEnv

}  // namespace Veltra
