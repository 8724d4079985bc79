// The partial wall source (see partial_wall_source_const.h).
#include "meas/sources/partial_wall_source_const.h"

#include <vector>

#include "actions/gauge/gaugebcs/kind_registration.h"
#include "meas/smear/field_kinds.h"
#include "meas/smear/smearing_groups.h"
#include "util/ferm/transf.h"
#include "zam.h"

namespace Veltra {

void read(ZAM::XMLReader& xml, const std::string& path, FixedDir_t& d) {
  ZAM::XMLReader paramtop(xml, path);
  ZAM::read(paramtop, "dir", d.dir);
  ZAM::read(paramtop, "coord", d.coord);
}

void write(ZAM::XMLWriter& xml, const std::string& name, const FixedDir_t& d) {
  ZAM::push(xml, name);
  ZAM::write(xml, "dir", d.dir);
  ZAM::write(xml, "coord", d.coord);
  ZAM::pop(xml);
}

namespace PartialWallQuarkSourceConstEnv {

VELTRA_KIND_REGISTRATION(ThePropSourceConstructionFactory, "PARTIAL_WALL_SOURCE", createProp)

namespace {

void check(const FixedDir_t& d) {
  if (d.dir < 0 || d.dir >= ZAM::Nd) ZAM::fatal(name, ": invalid direction, dir=", d.dir);
  if (d.coord < 0 || d.coord >= ZAM::Layout::lattSize()[d.dir])
    ZAM::fatal(name, ": invalid coordinate, coord=", d.coord);
}

}  // namespace

QuarkSourceConstruction<ZAM::LatticePropagator>* createProp(ZAM::XMLReader& xml,
                                                            const std::string& path) {
  return new SourceConst(Params(xml, path));
}

Params::Params(ZAM::XMLReader& xml, const std::string& path) {
  ZAM::XMLReader paramtop(xml, path);
  readParamsVersion(paramtop, {1});
  ZAM::read(paramtop, "FixedDirs", FixedDirs);
  for (int k = 0; k < FixedDirs.size(); ++k) check(FixedDirs[k]);
}

void Params::writeXML(ZAM::XMLWriter& xml, const std::string& path) const {
  ZAM::push(xml, path);
  ZAM::write(xml, "version", 1);
  ZAM::push(xml, "FixedDirs");
  for (int k = 0; k < FixedDirs.size(); ++k) write(xml, "elem", FixedDirs[k]);
  ZAM::pop(xml);
  ZAM::pop(xml);
}

VELTRA_PARAMS_READ_WRITE()

ZAM::LatticePropagator SourceConst::operator()(const ZAM::multi1d<ZAM::LatticeColorMatrix>&) const {
  ZARIR::cout << "Partial Wall source" << std::endl;
  const int V = ZAM::Layout::sitesOnNode();
  std::vector<char> mask(static_cast<size_t>(V), 1);
  int x[ZAM::Nd];
  for (int k = 0; k < params.FixedDirs.size(); ++k) {
    const FixedDir_t& d = params.FixedDirs[k];
    check(d);
    for (int i = 0; i < V; ++i) {
      ZAM::Layout::siteCoordsOf(ZAM::Layout::nodeNumber(), i, x);
      if (x[d.dir] != d.coord) mask[static_cast<size_t>(i)] = 0;
    }
  }

  ZAM::LatticePropagator result = ZAM::zero;
  for (int c = 0; c < ZAM::Nc; ++c)
    for (int s = 0; s < ZAM::Ns; ++s) {
      ZAM::LatticeFermion column = ZAM::zero;
      for (int i = 0; i < V; ++i)
        if (mask[static_cast<size_t>(i)])
          column.elem(i).elem(s).elem(c) = ZAM::RComplex<double>(1.0, 0.0);
      FermToProp(column, result, c, s);
    }
  return result;
}

}  // namespace PartialWallQuarkSourceConstEnv

}  // namespace Veltra
