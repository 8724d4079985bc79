// PARTIAL_WALL_SOURCE: the unit spin-colour matrix on every site whose
// coordinates match each entry of a list of fixed directions, zero
// elsewhere: one entry a slice, two a plane, four a site, none the whole
// lattice.
//
//  FixedDir_t  dir (a direction 0..3), coord (a coordinate along dir); a
//      declared record, read and written in this order.
//  Params  FixedDirs (any length); the declared record of the Source group
//      at path, written and read in this order: version (1, else "Params:
//      parameter version N unsupported." and the end of the job, code 1),
//      then FixedDirs (one elem per entry); reader failures pass through.
//      Each entry is checked once the list is read and again, in list
//      order, before it enters the source: a dir outside 0..3 prints
//      "PARTIAL_WALL_SOURCE: invalid direction, dir=N", a coord outside the
//      lattice along dir "PARTIAL_WALL_SOURCE: invalid coordinate,
//      coord=N", each ending the job through ZAM::fatal. Once the list is
//      read, a direction that two entries fix prints "PARTIAL_WALL_SOURCE:
//      direction fixed twice, dir=N" and ends the job the same way.
//  makeSource(p, u), the computation of SourceConst::operator()(u): prints
//      "Partial Wall source" and returns the source; u is not used.
//  registerAll()  the first-time registration of "PARTIAL_WALL_SOURCE" in
//      the propagator source-construction factory.
#ifndef VELTRA_PARTIAL_WALL_SOURCE_CONST_H
#define VELTRA_PARTIAL_WALL_SOURCE_CONST_H

#include <string>

#include "core/param_record.h"
#include "meas/sources/source_construction.h"

namespace Veltra {

struct FixedDir_t {
  int dir = 0;
  int coord = 0;
  static const RecordLayout<FixedDir_t>& layout();
};
VELTRA_RECORD_IO(FixedDir_t)

namespace PartialWallQuarkSourceConstEnv {

struct Params {
  ZAM::multi1d<FixedDir_t> FixedDirs;
  static const RecordLayout<Params>& layout();
};
VELTRA_SOURCE_CONSTRUCTION_KIND(ZAM::LatticePropagator)

}  // namespace PartialWallQuarkSourceConstEnv

}  // namespace Veltra

#endif
