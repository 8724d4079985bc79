// RAND_DILUTE_ZN_SOURCE: a diluted random Z(N) fermion source, the one
// construction of the fermion source-construction factory.
//
// The noise is Z(N) on every site, spin and colour (zN_src), drawn from a
// seed of its own; of it only one dilution piece stays: the sites of time
// slice t_source whose spatial coordinates, taken modulo the periods
// spatial_mask_size, equal one of the spatial_mask entries, and there only
// the spins of spin_mask and the colours of color_mask. Everything else is
// zero. Sources that differ only in their masks are thus disjoint pieces of
// one noise field, and making one leaves the run's generator as it was.
//
//  Params  the declared record of the Source group at path, read (and
//      written) in this order, every element required: version (1; another
//      prints "Params: parameter version N unsupported." and ends the job
//      through ZAM::fatal), ran_seed (holding Seed with four elem, checked
//      by the seed reader), N, j_decay, t_source, spatial_mask_size (one
//      element of three integers: the periods of the three directions other
//      than j_decay, in increasing order), spatial_mask (one elem of three
//      offsets per entry), color_mask and spin_mask (integer lists). Checked
//      once all are read, each failure printing "RAND_DILUTE_ZN_SOURCE" and
//      a message and ending the job with code 1: spatial_mask_size not of 3
//      entries (": spatial mask size incorrect 1"), spatial_mask empty (":
//      spatial mask incorrect 2"), an entry not of 3 (": spatial mask
//      incorrect 3"), a colour outside 0..2 (": color mask incorrect 6"), a
//      spin outside 0..3 (": spin mask incorrect 7"); a period below 1, N
//      below 1 and j_decay outside 0..3 (": Invalid value for ..."). A
//      t_source outside the lattice is allowed and gives a zero source.
//      Reader failures pass through.
//  makeSource(p, u), the computation of SourceConst::operator()(u): prints
//      "Diluted random complex ZN source", checks the record again, saves
//      the run's seed, draws the noise from ran_seed, restores the seed and
//      returns the diluted source; u is not used. Collective.
//  dilutedNoise(p, who)  the same source without the line, its check
//      messages beginning with who instead of "RAND_DILUTE_ZN_SOURCE" (for
//      the owners of a dilution scheme that is not a source group).
//  registerAll()  the first call enters "RAND_DILUTE_ZN_SOURCE" in the
//      fermion source-construction factory; later calls return true.
#ifndef VELTRA_DILUTEZN_SOURCE_CONST_H
#define VELTRA_DILUTEZN_SOURCE_CONST_H

#include <string>

#include "core/param_record.h"
#include "meas/sources/source_construction.h"

namespace Veltra {

namespace DiluteZNQuarkSourceConstEnv {

struct Params {
  ZAM::Seed ran_seed;
  int N = 0;
  int j_decay = -1;
  int t_source = -1;
  ZAM::multi1d<int> spatial_mask_size;
  ZAM::multi1d<ZAM::multi1d<int>> spatial_mask;
  ZAM::multi1d<int> color_mask;
  ZAM::multi1d<int> spin_mask;
  static const RecordLayout<Params>& layout();
};
VELTRA_SOURCE_CONSTRUCTION_KIND(ZAM::LatticeFermion)

ZAM::LatticeFermion dilutedNoise(const Params& p, const std::string& who);

}  // namespace DiluteZNQuarkSourceConstEnv

}  // namespace Veltra

#endif
