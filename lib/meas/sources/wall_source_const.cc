// The wall source (see wall_source_const.h).
#include "meas/sources/wall_source_const.h"

#include "actions/gauge/gaugebcs/kind_registration.h"
#include "meas/smear/field_kinds.h"
#include "meas/smear/smearing_groups.h"
#include "meas/sources/source_fillers.h"
#include "util/ferm/transf.h"
#include "zam.h"

namespace Veltra {

namespace WallQuarkSourceConstEnv {

VELTRA_KIND_REGISTRATION(ThePropSourceConstructionFactory, "WALL_SOURCE", createProp)

QuarkSourceConstruction<ZAM::LatticePropagator>* createProp(ZAM::XMLReader& xml,
                                                            const std::string& path) {
  return new SourceConst(Params(xml, path));
}

Params::Params(ZAM::XMLReader& xml, const std::string& path) {
  ZAM::XMLReader paramtop(xml, path);
  readParamsVersion(paramtop, {1});
  ZAM::read(paramtop, "j_decay", j_decay);
  ZAM::read(paramtop, "t_source", t_source);
  checkSlice(name, j_decay, t_source);
}

void Params::writeXML(ZAM::XMLWriter& xml, const std::string& path) const {
  ZAM::push(xml, path);
  ZAM::write(xml, "version", 1);
  ZAM::write(xml, "j_decay", j_decay);
  ZAM::write(xml, "t_source", t_source);
  ZAM::pop(xml);
}

VELTRA_PARAMS_READ_WRITE()

ZAM::LatticePropagator SourceConst::operator()(const ZAM::multi1d<ZAM::LatticeColorMatrix>&) const {
  ZARIR::cout << "Wall source" << std::endl;
  ZAM::LatticePropagator result;
  ZAM::LatticeFermion column;
  for (int c = 0; c < ZAM::Nc; ++c)
    for (int s = 0; s < ZAM::Ns; ++s) {
      walfil(column, params.t_source, params.j_decay, c, s);
      FermToProp(column, result, c, s);
    }
  return result;
}

}  // namespace WallQuarkSourceConstEnv

}  // namespace Veltra
