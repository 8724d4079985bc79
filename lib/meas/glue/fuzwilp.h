// Wilson loops with APE-smeared ("fuzzed") spatial sides, written as
// tables.
//
//  fuzwilp(u, j_decay, tmax, n_smear, sm_fact, BlkAccu, BlkMax, xml)
//      u        the gauge field (Nd links), read only.
//      j_decay  the time direction of the loops, 0..3 (the caller checks);
//               the other three, in increasing order, are the spatial ones.
//      tmax     the largest time extent, 0 or more (the caller checks).
//      n_smear  the number of APE steps of the spatial links (none for 0
//               or less); each step smears every spatial direction from the
//               previous step's field with sm_fact, BlkAccu and BlkMax
//               (APE_Smear, staples in spatial directions only); the links
//               along j_decay stay those of u.
//  Sizes: lengtht = min(L_j_decay / 2, tmax) (" using lengtht = " and tmax
//  printed when tmax is the smaller), lengthr = L_0 / 2. Every direction
//  other than j_decay must have the extent L_0: otherwise " j_decay = N"
//  "and lengthr =L" is printed and the job ends through ZAM_error_exit with
//  "Wrong lattice size for Wilson loops: ". Printed: "Average link after
//  smearing: " and the mean Re tr / 3 of the smeared field, "t= " and t for
//  every time extent t + 1, and "fuz_wlp1 and fuz_wlp2 written to .xml file
//  " at the end.
//  Written at the writer's position:
//   fuz_wlp1 { lengthr, then for r = 0 .. lengthr-1: r, wloopr (lengtht
//      values) }: the mean Re tr / 3 of the R x T loops, R = r+1 smeared
//      links along a spatial direction, T = t+1 unsmeared links in time,
//      over sites and the three spatial directions;
//   fuz_wlp2 { lengthr, then for r: r, and for s = 0 .. r: s, wlooprs
//      (lengtht values) }: the same for the spatial side R mu + S k or
//      R mu - S k (S = s+1, k another spatial direction), its sides the sum
//      of the two L-shaped smeared paths, averaged over mu, k, the sign of
//      k and the 2 x 2 path pairs.
//  A unit field gives 1 everywhere; a gauge transformation of u changes
//  nothing. Collective; text on ZARIR::cout.
#ifndef VELTRA_FUZWILP_H
#define VELTRA_FUZWILP_H

#include "zam_multi.h"
#include "zam_types.h"
#include "zam_xml_writer.h"

namespace Veltra {

void fuzwilp(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, int j_decay, int tmax, int n_smear,
             const ZAM::Real& sm_fact, const ZAM::Real& BlkAccu, int BlkMax, ZAM::XMLWriter& xml);

}  // namespace Veltra

#endif
