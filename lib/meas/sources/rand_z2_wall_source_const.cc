// The random Z2 wall source (see rand_z2_wall_source_const.h).
#include "meas/sources/rand_z2_wall_source_const.h"

#include <vector>

#include "actions/gauge/gaugebcs/kind_registration.h"
#include "meas/smear/field_kinds.h"
#include "meas/smear/smearing_groups.h"
#include "util/ferm/transf.h"
#include "zam.h"

namespace Veltra {

namespace RandZ2WallQuarkSourceConstEnv {

VELTRA_KIND_REGISTRATION(ThePropSourceConstructionFactory, "RAND_Z2_WALL_SOURCE", createProp)

QuarkSourceConstruction<ZAM::LatticePropagator>* createProp(ZAM::XMLReader& xml,
                                                            const std::string& path) {
  return new SourceConst(Params(xml, path));
}

Params::Params(ZAM::XMLReader& xml, const std::string& path) {
  ZAM::XMLReader paramtop(xml, path);
  readParamsVersion(paramtop, {1});
  ZAM::RNG::savern(ran_seed);
  ZAM::read(paramtop, "j_decay", j_decay);
  ZAM::read(paramtop, "t_source", t_source);
  checkSlice(name, j_decay, t_source);
}

void Params::writeXML(ZAM::XMLWriter& xml, const std::string& path) const {
  ZAM::push(xml, path);
  ZAM::write(xml, "version", 1);
  ZAM::write(xml, "ran_seed", ran_seed);
  ZAM::write(xml, "j_decay", j_decay);
  ZAM::write(xml, "t_source", t_source);
  ZAM::pop(xml);
}

VELTRA_PARAMS_READ_WRITE()

ZAM::LatticePropagator SourceConst::operator()(const ZAM::multi1d<ZAM::LatticeColorMatrix>&) const {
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
    if (x[params.j_decay] == params.t_source) onWall.push_back(i);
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
