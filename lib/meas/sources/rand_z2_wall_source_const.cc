// The random Z2 wall source (see rand_z2_wall_source_const.h).
#include "meas/sources/rand_z2_wall_source_const.h"

#include <vector>

#include "meas/smear/smearing_groups.h"
#include "util/ferm/transf.h"
#include "zam.h"

namespace Veltra {

namespace RandZ2WallQuarkSourceConstEnv {

const std::string name = "RAND_Z2_WALL_SOURCE";

bool registerAll() { return registerSourceConstruction<ZAM::LatticePropagator, Params>(name); }

namespace {

// The seed is the generator's as the record is read.
void takeSeed(ZAM::XMLReader&, Params& p, int) { ZAM::RNG::savern(p.ran_seed); }
void writeSeed(ZAM::XMLWriter& xml, const Params& p) { ZAM::write(xml, "ran_seed", p.ran_seed); }

}  // namespace

const RecordLayout<Params>& Params::layout() {
  static const RecordLayout<Params> l =
      RecordLayout<Params>(name)
          .version(paramsVersions({1}, 1))
          .step(takeSeed, writeSeed)
          .member("j_decay", &Params::j_decay)
          .member("t_source", &Params::t_source)
          .finally([](Params& p) { checkSlice(name, p.j_decay, p.t_source); });
  return l;
}

ZAM::LatticePropagator makeSource(const Params& p, const ZAM::multi1d<ZAM::LatticeColorMatrix>&) {
  ZARIR::cout << "Rand Z2 Wall source" << std::endl;

  // One number a site: 1/sqrt(2) times +-1 for the real and for the
  // imaginary part, from two whole-lattice draws.
  const double half_root = 0.7071067811865476;
  const int V = ZAM::Layout::sitesOnNode();
  ZAM::LatticeReal r;
  ZAM::random(r);
  ZAM::LatticeReal re;
  for (int i = 0; i < V; ++i)
    re.elem(i).elem().elem().elem() = r.elem(i).elem().elem().elem() > 0.5 ? half_root : -half_root;
  ZAM::random(r);
  ZAM::LatticeComplex eta;
  for (int i = 0; i < V; ++i)
    eta.elem(i).elem().elem() =
        ZAM::RComplex<double>(re.elem(i).elem().elem().elem(),
                              r.elem(i).elem().elem().elem() > 0.5 ? half_root : -half_root);

  // The on-node sites of the wall, found once for all colours.
  std::vector<int> onWall;
  int x[ZAM::Nd];
  for (int i = 0; i < V; ++i) {
    ZAM::Layout::siteCoordsOf(ZAM::Layout::nodeNumber(), i, x);
    if (x[p.j_decay] == p.t_source) onWall.push_back(i);
  }

  ZAM::LatticePropagator result;
  for (int c = 0; c < ZAM::Nc; ++c) {
    ZARIR::cout << "color = " << c << std::endl;
    // eta in colour c on the wall, zero elsewhere.
    ZAM::LatticeColorVector wall = ZAM::zero;
    for (int i : onWall) wall.elem(i).elem().elem(c) = eta.elem(i).elem().elem();
    for (int s = 0; s < ZAM::Ns; ++s) {
      ZARIR::cout << "spin = " << s << std::endl;
      ZAM::LatticeFermion column = ZAM::zero;
      CvToFerm(wall, column, s);
      FermToProp(column, result, c, s);
    }
  }
  return result;
}

}  // namespace RandZ2WallQuarkSourceConstEnv

}  // namespace Veltra
