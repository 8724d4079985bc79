// PARTIAL_WALL_SOURCE: the unit spin-colour matrix on every site whose
// coordinates match each entry of a list of fixed directions, zero
// elsewhere: one entry a slice, two a plane, four a site, none the whole
// lattice.
//
//  FixedDir_t  dir (a direction 0..3), coord (a coordinate along dir);
//      read(xml, path, d) reads dir then coord, write(xml, name, d) writes
//      them as the element name.
//  Params  FixedDirs (any length). Read from the Source group at path:
//      version (1, else "Params: parameter version N unsupported." and the
//      end of the job, code 1), then FixedDirs (one elem per entry); reader
//      failures pass through. Each entry is checked where it is read and
//      again, in list order, before it enters the source: a dir outside
//      0..3 prints "PARTIAL_WALL_SOURCE: invalid direction, dir=N", a coord
//      outside the lattice along dir "PARTIAL_WALL_SOURCE: invalid
//      coordinate, coord=N", each ending the job through ZAM::fatal.
//      writeXML(xml, name): version 1, FixedDirs.
//  SourceConst::operator()(u)  prints "Partial Wall source" and returns the
//      source; u is not used.
//  createProp(xml, path), registerAll()  the creation function and the
//      first-time registration of "PARTIAL_WALL_SOURCE" in the propagator
//      source-construction factory.
#ifndef VELTRA_PARTIAL_WALL_SOURCE_CONST_H
#define VELTRA_PARTIAL_WALL_SOURCE_CONST_H

#include <string>

#include "meas/sources/source_construction.h"
#include "zam_xml_writer.h"

namespace Veltra {

struct FixedDir_t {
  int dir = 0;
  int coord = 0;
};

void read(ZAM::XMLReader& xml, const std::string& path, FixedDir_t& d);
void write(ZAM::XMLWriter& xml, const std::string& name, const FixedDir_t& d);

namespace PartialWallQuarkSourceConstEnv {

extern const std::string name;
bool registerAll();

struct Params {
  Params() {}
  Params(ZAM::XMLReader& xml, const std::string& path);
  void writeXML(ZAM::XMLWriter& xml, const std::string& path) const;

  ZAM::multi1d<FixedDir_t> FixedDirs;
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

}  // namespace PartialWallQuarkSourceConstEnv

}  // namespace Veltra

#endif
