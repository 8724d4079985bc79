// The wall source (see wall_source_const.h).
#include "meas/sources/wall_source_const.h"

#include "meas/smear/smearing_groups.h"
#include "meas/sources/source_fillers.h"
#include "util/ferm/transf.h"
#include "zam.h"

namespace Veltra {

namespace WallQuarkSourceConstEnv {

// Builds a propagator that is the unit spin-colour matrix on one slice, one column at a time. The
// layout reads the direction and slice and checks them together at the end, because the range of
// t_source depends on j_decay.
const std::string name = "WALL_SOURCE";

bool registerAll() { return registerSourceConstruction<ZAM::LatticePropagator, Params>(name); }

const RecordLayout<Params>& Params::layout() {
  static const RecordLayout<Params> l =
      RecordLayout<Params>(name)
          .version(paramsVersions({1}, 1))
          .member("j_decay", &Params::j_decay)
          .member("t_source", &Params::t_source)
          .finally([](Params& p) { checkSlice(name, p.j_decay, p.t_source); });
  return l;
}

ZAM::LatticePropagator makeSource(const Params& p, const ZAM::multi1d<ZAM::LatticeColorMatrix>&) {
  ZARIR::cout << "Wall source" << std::endl;
  ZAM::LatticePropagator result;
  ZAM::LatticeFermion column;
  for (int c = 0; c < ZAM::Nc; ++c)
    for (int s = 0; s < ZAM::Ns; ++s) {
      // walfil overwrites the whole column, so it can be reused without clearing.
      walfil(column, p.t_source, p.j_decay, c, s);
      // The result starts unset and is complete only after every colour and spin has been stored.
      FermToProp(column, result, c, s);
    }
  return result;
}

}  // namespace WallQuarkSourceConstEnv

}  // namespace Veltra
