// RAND_Z2_WALL_SOURCE: on every site of one slice (coordinate t_source along
// j_decay) one random number (+-1 +- i)/sqrt(2) times the unit spin-colour
// matrix, zero elsewhere; the numbers come from the run's generator as it
// stands.
//
//  Params  ran_seed (the generator's seed when the record was read, taken
//      with RNG::savern; written out, not used), j_decay, t_source; the
//      declared record of the Source group at path, written and read in
//      this order: version (1, else "Params: parameter version N
//      unsupported." and the end of the job, code 1), ran_seed (taken, not
//      read; written as Seed with four elem), j_decay and t_source; once
//      both are read, j_decay must be a direction 0..3 and t_source inside
//      the lattice along j_decay (checkSlice), each refused value printing
//      "RAND_Z2_WALL_SOURCE: Invalid ..." and ending the job through
//      ZAM::fatal; reader failures pass through.
//  makeSource(p, u), the computation of SourceConst::operator()(u): prints
//      "Rand Z2 Wall source", draws two whole-lattice fields (real parts,
//      then imaginary parts: +1/sqrt(2) = 0.7071067811865476 where the
//      number is above 0.5, minus that elsewhere) and returns the source,
//      printing "color = " c and then "spin = " s for its columns; u is not
//      used. Restoring the generator to ran_seed and building again gives
//      the same source.
//  registerAll()  the first-time registration of "RAND_Z2_WALL_SOURCE" in
//      the propagator source-construction factory.
#ifndef VELTRA_RAND_Z2_WALL_SOURCE_CONST_H
#define VELTRA_RAND_Z2_WALL_SOURCE_CONST_H

#include <string>

#include "core/param_record.h"
#include "meas/sources/source_construction.h"

namespace Veltra {

namespace RandZ2WallQuarkSourceConstEnv {

struct Params {
  ZAM::Seed ran_seed;
  int j_decay = -1;
  int t_source = -1;
  static const RecordLayout<Params>& layout();
};
VELTRA_SOURCE_CONSTRUCTION_KIND(ZAM::LatticePropagator)

}  // namespace RandZ2WallQuarkSourceConstEnv

}  // namespace Veltra

#endif
