// WALL_SOURCE: the unit spin-colour matrix on every site of one slice (the
// sites whose coordinate along j_decay is t_source), zero elsewhere.
//
//  Params  j_decay, t_source (-1 each when default-constructed); the
//      declared record of the Source group at path, written and read in
//      this order: version (1, else "Params: parameter version N
//      unsupported." and the end of the job, code 1), j_decay and t_source;
//      once both are read, j_decay must be a direction 0..3 and t_source
//      inside the lattice along j_decay (checkSlice), each refused value
//      printing "WALL_SOURCE: Invalid ..." and ending the job with code 1;
//      reader failures pass through.
//  makeSource(p, u), the computation of SourceConst::operator()(u): prints
//      "Wall source" and returns the source (walfil for each column, colour
//      outer); u is not used.
//  registerAll()  the first-time registration of "WALL_SOURCE" in the
//      propagator source-construction factory.
#ifndef VELTRA_WALL_SOURCE_CONST_H
#define VELTRA_WALL_SOURCE_CONST_H

#include <string>

#include "core/param_record.h"
#include "meas/sources/source_construction.h"

namespace Veltra {

namespace WallQuarkSourceConstEnv {

struct Params {
  int j_decay = -1;
  int t_source = -1;
  static const RecordLayout<Params>& layout();
};
VELTRA_SOURCE_CONSTRUCTION_KIND(ZAM::LatticePropagator)

}  // namespace WallQuarkSourceConstEnv

}  // namespace Veltra

#endif
