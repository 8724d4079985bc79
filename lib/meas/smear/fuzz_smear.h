// Fuzzing: a field replaced by the sum of its gauge-covariant displacements
// by a fixed number of links, forward and backward, along every direction
// but one (the time direction). The staggered spectrum fuzzes its sinks and
// sources with it, on APE-smeared links.
//
//  fuzz_smear(smeared_links, psi, psi_fuzzed, length, j_decay)
//      psi_fuzzed = sum over mu = 0..3, mu != j_decay, of
//                   D(+length, mu) psi + D(-length, mu) psi,
//      D the displacement of meas/smear/displacement.h on smeared_links
//      (Nd link fields). No normalisation and no term of psi itself: with
//      j_decay a direction there are six terms (length 0 gives 6 psi); a
//      j_decay outside 0..3 leaves no direction out (eight terms).
//      psi_fuzzed is overwritten whole; psi and the links are unchanged.
//      psi_fuzzed must not be psi. Collective (shifts).
// One form per field type; they share one body.
#ifndef VELTRA_FUZZ_SMEAR_H
#define VELTRA_FUZZ_SMEAR_H

#include "zam_multi.h"
#include "zam_types.h"

namespace Veltra {

void fuzz_smear(const ZAM::multi1d<ZAM::LatticeColorMatrix>& smeared_links,
                const ZAM::LatticeStaggeredFermion& psi, ZAM::LatticeStaggeredFermion& psi_fuzzed,
                int length, int j_decay);
void fuzz_smear(const ZAM::multi1d<ZAM::LatticeColorMatrix>& smeared_links,
                const ZAM::LatticeFermion& psi, ZAM::LatticeFermion& psi_fuzzed, int length,
                int j_decay);
void fuzz_smear(const ZAM::multi1d<ZAM::LatticeColorMatrix>& smeared_links,
                const ZAM::LatticeColorVector& psi, ZAM::LatticeColorVector& psi_fuzzed,
                int length, int j_decay);
void fuzz_smear(const ZAM::multi1d<ZAM::LatticeColorMatrix>& smeared_links,
                const ZAM::LatticePropagator& psi, ZAM::LatticePropagator& psi_fuzzed, int length,
                int j_decay);

}  // namespace Veltra

#endif
