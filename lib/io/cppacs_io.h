// CP-PACS gauge files, read only.
//
// File layout (big-endian, or every number byte-reversed; the magic number
// tells which): the magic number 19920410 (i32); a 1020-byte text header
// whose characters 14-15 hold the spatial extent NS and 17-18 the time
// extent NT in decimal; then for each site in lexicographic order the
// links of mu = 0..3, each 18 eight-byte IEEE reals, row by row, real part
// first: 1024 + 576 V bytes.
//
// CPPACSGauge_t   an integer array and a text, both empty; the reader takes
//                 one but neither fills nor reads it, and there is no XML
//                 form.
// readCPPACS(header, u, file)
//     collective: fills u[0..3] (u must hold Nd = 4 fields). Prints
//     "readCPPACS: magic number invalid" and "Trying byte reversal" when
//     the magic number needs its bytes reversed, then "Magic number: " and
//     the value, and "Doing bytereversal on the links...\n" for a reversed
//     file. Ends the job (code 1) with "readCPPACS: unexpected magic
//     number"; with "readCPPACS: NT mismatch  <lattice> <file>" (then NX,
//     NY, NZ for directions 0, 1, 2 against NS), printed once by the
//     primary node, these ending " (file F)"; or for a file shorter than its layout ("readCPPACS:
//     file F holds n bytes, fewer than the m of a CP-PACS file of this
//     lattice"). The links are then checked (checkGaugeLinks, double
//     precision).
// readCPPACS(xml, u, file)
//     the same with an empty header; xml is left untouched.
#ifndef VELTRA_CPPACS_IO_H
#define VELTRA_CPPACS_IO_H

#include <string>

#include "zam_multi.h"
#include "zam_types.h"
#include "zam_xml_reader.h"

namespace Veltra {

struct CPPACSGauge_t {
  ZAM::multi1d<int> nrow;
  std::string text;
};

void readCPPACS(CPPACSGauge_t& header, ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                const std::string& file);
void readCPPACS(ZAM::XMLReader& xml, ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                const std::string& file);

}  // namespace Veltra

#endif
