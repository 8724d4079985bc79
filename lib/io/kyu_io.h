// Kentucky (KYU) gauge files: the links only, no header, as 64-bit IEEE
// big-endian reals in 4 x 3 x 3 x 2 planes of V numbers: for mu = 0..3
// (outermost), column j = 0..2, row i = 0..2, the real parts of entry (i, j)
// of U_mu at every site, then their imaginary parts; within a plane the
// sites in lexicographic order (coordinate 0 fastest). 576 V bytes.
//
// readKYU(u, file)
//     collective: fills u[0..3]; u must already hold Nd = 4 fields (else
//     "readKYU: expected 4 link fields, got n"). Each plane moves as one
//     whole-lattice field. A file shorter than 576 V bytes ends the job
//     with "readKYU: file F holds n bytes, fewer than the m of a Kentucky
//     file of this lattice"; a file that cannot be opened ends it in the
//     binary reader. The links are then checked (checkGaugeLinks, double
//     precision).
// writeKYU(u, file)
//     collective: writes u[0..3] in the same layout (creating or truncating
//     the file).
#ifndef VELTRA_KYU_IO_H
#define VELTRA_KYU_IO_H

#include <string>

#include "zam_multi.h"
#include "zam_types.h"

namespace Veltra {

void readKYU(ZAM::multi1d<ZAM::LatticeColorMatrix>& u, const std::string& file);
void writeKYU(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, const std::string& file);

}  // namespace Veltra

#endif
