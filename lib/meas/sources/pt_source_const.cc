// The point source (see pt_source_const.h).
#include "meas/sources/pt_source_const.h"

#include "core/caught_error.h"
#include "meas/smear/quark_displacement.h"
#include "meas/smear/smearing_groups.h"
#include "meas/sources/source_fillers.h"
#include "util/ferm/transf.h"
#include "zam.h"

namespace Veltra {

namespace PointQuarkSourceConstEnv {

// Makes a point source propagator and displaces it. The layout reads the site and the two group
// descriptions; makeSource smears a private copy of the links, creates the displacement from its
// group, has pointPropagator fill the columns, and applies the displacement to the finished
// propagator. The smearing must come before the displacement, which moves along the smeared links.
const std::string name = "POINT_SOURCE";

bool registerAll() {
  return registerSourceConstruction<ZAM::LatticePropagator, Params>(name,
                                                                    {registerPointGroupKinds});
}

const RecordLayout<Params>& Params::layout() {
  static const RecordLayout<Params> l =
      RecordLayout<Params>(name)
          .version(paramsVersions({1, 2}, 2))
          .step(displacementEntry(&Params::displacement_group, name))
          .member("j_decay", &Params::j_decay)
          .member("t_srce", &Params::t_srce)
          .check(checks::site())
          .step(linkSmearingEntry(&Params::link_smearing_group));
  return l;
}

ZAM::LatticePropagator pointPropagator(const ZAM::multi1d<int>& t_srce) {
  ZAM::LatticePropagator result;
  for (int c = 0; c < ZAM::Nc; ++c) {
    ZARIR::cout << "color = " << c << std::endl;
    // One colour vector serves all spins of this colour, so srcfil runs once per colour.
    ZAM::LatticeColorVector unit = ZAM::zero;
    srcfil(unit, t_srce, c);
    for (int s = 0; s < ZAM::Ns; ++s) {
      ZARIR::cout << "spin = " << s << std::endl;
      // Zeroed for each spin, so that the components CvToFerm does not fill stay zero.
      ZAM::LatticeFermion column = ZAM::zero;
      CvToFerm(unit, column, s);
      FermToProp(column, result, c, s);
    }
  }
  return result;
}

ZAM::LatticePropagator makeSource(const Params& p, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u) {
  ZARIR::cout << "Point source" << std::endl;
  try {
    // linkSmear works in place, and u is the caller's constant field, hence the copy.
    ZAM::multi1d<ZAM::LatticeColorMatrix> links(u);
    ZARIR::cout << "Link smearing type = " << p.link_smearing_group.id << std::endl;
    linkSmear(links, p.link_smearing_group);
    Handle<QuarkDisplacement<ZAM::LatticePropagator>> displace =
        createFromGroup<ThePropDisplacementFactory>(p.displacement_group, "/Displacement");
    ZAM::LatticePropagator result = pointPropagator(p.t_srce);
    (*displace)(result, links, MINUS);
    return result;
  } catch (const std::string& e) {
    // Ends the job, which is why no return follows the catch.
    fatalCaught(name, ": Caught Exception in source construction: ", e);
  }
}

}  // namespace PointQuarkSourceConstEnv

}  // namespace Veltra
