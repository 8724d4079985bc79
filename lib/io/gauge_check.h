// The check every gauge-file reader makes before it hands a field on: each
// link finite and unitary to a tolerance that fits the precision the file
// stored it in.
//
// checkGaugeLinks(u, who, file, precision)
//     collective: every node tests its own links; for each link U the
//     deviation is the largest modulus over the nine entries of
//     U U^dagger - 1. A link with a number that is not finite, or whose
//     deviation is not within linkTolerance(precision), is bad. When any
//     link is bad the job ends (code 1) with one line from the primary
//     node naming the first bad link in file order (lowest lexicographic
//     site, then lowest direction), the file and the number of bad links:
//       "<who>: link u[<mu>] at site (x y z t) of file <file> is not
//        finite (<n> bad links in all)"
//       "<who>: link u[<mu>] at site (x y z t) of file <file> is not
//        unitary: |U U^dagger - 1| = <d> exceeds <tol> (<n> bad links in
//        all)"
//     u must hold Nd = 4 fields, else the job ends with "<who>: expected 4
//     link fields, got <n>". A failed global reduction ends the job too.
// latticeSizes(nrow)
//     ": the file holds X Y Z T, the run's lattice is X Y Z T", the words a
//     reader adds to its text when the extents nrow of a file differ from
//     the run's lattice.
// linkTolerance(precision)
//     1e-5 for single-precision data (a float holds about 7 digits and the
//     product of two rounded rows loses a few more), 1e-10 for double.
#ifndef VELTRA_GAUGE_CHECK_H
#define VELTRA_GAUGE_CHECK_H

#include <string>

#include "zam_multi.h"
#include "zam_types.h"

namespace Veltra {

std::string latticeSizes(const ZAM::multi1d<int>& nrow);

enum class FilePrecision { Single, Double };

double linkTolerance(FilePrecision precision);

void checkGaugeLinks(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, const std::string& who,
                     const std::string& file, FilePrecision precision);

}  // namespace Veltra

#endif
