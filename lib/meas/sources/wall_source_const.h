// WALL_SOURCE: the unit spin-colour matrix on every site of one slice (the
// sites whose coordinate along j_decay is t_source), zero elsewhere.
//
//  Params  j_decay, t_source (-1 each when default-constructed). Read from
//      the Source group at path: version (1, else "Params: parameter
//      version N unsupported." and the end of the job, code 1), j_decay (a
//      direction 0..3) and t_source (inside the lattice along j_decay),
//      each refused value printing "WALL_SOURCE: Invalid ..." and ending
//      the job with code 1; reader failures pass through. writeXML(xml,
//      name): version 1, j_decay, t_source.
//  SourceConst::operator()(u)  prints "Wall source" and returns the source
//      (walfil for each column, colour outer); u is not used.
//  createProp(xml, path), registerAll()  the creation function and the
//      first-time registration of "WALL_SOURCE" in the propagator
//      source-construction factory.
#ifndef VELTRA_WALL_SOURCE_CONST_H
#define VELTRA_WALL_SOURCE_CONST_H

#include <string>

#include "meas/sources/source_construction.h"
#include "zam_xml_writer.h"

namespace Veltra {

namespace WallQuarkSourceConstEnv {

extern const std::string name;
bool registerAll();

struct Params {
  Params() {}
  Params(ZAM::XMLReader& xml, const std::string& path);
  void writeXML(ZAM::XMLWriter& xml, const std::string& path) const;

  int j_decay = -1;
  int t_source = -1;
};

void read(ZAM::XMLReader& xml, const std::string& path, Params& param);
void write(ZAM::XMLWriter& xml, const std::string& path, const Params& param);

class SourceConst : public SourceConstOf<ZAM::LatticePropagator, Params> {
 public:
  using SourceConstOf::SourceConstOf;
  ZAM::LatticePropagator operator()(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u) const override;
};

QuarkSourceConstruction<ZAM::LatticePropagator>* createProp(ZAM::XMLReader& xml,
                                                            const std::string& path);

}  // namespace WallQuarkSourceConstEnv

}  // namespace Veltra

#endif
