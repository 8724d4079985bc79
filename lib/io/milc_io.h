// MILC gauge files, read only, with their header record.
//
// File layout (big-endian, or every number byte-reversed; the magic number
// tells which): magic number 20103 (i32), nrow (4 x i32), a 64-byte time
// stamp, the order flag (i32, 0: natural site order), the checksums sum29
// and sum31 (u32), then for each site in lexicographic order (coordinate 0
// fastest) the links of mu = 0..3, each 18 eight-byte IEEE reals, row by
// row, real part first: 96 + 576 V bytes.
//
// MILCGauge_t()   nrow the lattice extents; date the current local time in
//                 the ctime form without its line end.
// write(xml, name, header)   the group `name` holding date and nrow; the
//                 date as xmlSafeText gives it (bytes that XML cannot hold
//                 become '?'), escaped by the writer.
// read(xml, path, header)    both elements, required; nrow must hold 4
//                 entries (else a std::string error). Both from the
//                 record's declared layout (core/param_record.h).
//
// readMILC(header, u, file)
//     collective: reads the file into header (nrow, date up to its first
//     NUL) and the Nd fields of u (resized to Nd). A byte-reversed file is
//     read as such ("Doing bytereversal on the links...\n"). Prints
//     "Global sums (sum29, sum31): " and the two sums; they are not
//     compared with the data. Ends the job (code 1) with
//     "readMILC: unexpected magic number",
//     "readMILC: unexpected lattice size: header.nrow[j]=n",
//     "readMILC: only support non-sitelist format" (these three ending
//     " (file <file>)"), or, for a file shorter
//     than its layout, "readMILC: file F holds n bytes, fewer than the m of
//     a MILC file of this lattice"; a file that cannot be opened ends it in
//     the binary reader. The links are then checked (checkGaugeLinks,
//     double precision): a link not finite or not unitary ends the job
//     naming the site and the file.
// readMILC(xml, u, file)
//     the same with a default header, and xml opened on a document holding
//     the header as the group MILC; a parse failure there ends the job with
//     "Error in readMILC: " and the text.
#ifndef VELTRA_MILC_IO_H
#define VELTRA_MILC_IO_H

#include <string>

#include "core/param_record.h"
#include "zam_multi.h"
#include "zam_types.h"
#include "zam_xml_reader.h"
#include "zam_xml_writer.h"

namespace Veltra {

struct MILCGauge_t {
  MILCGauge_t();

  ZAM::multi1d<int> nrow;
  std::string date;
  static const RecordLayout<MILCGauge_t>& layout();
};
VELTRA_RECORD_IO(MILCGauge_t)

void readMILC(MILCGauge_t& header, ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
              const std::string& file);
void readMILC(ZAM::XMLReader& xml, ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
              const std::string& file);

}  // namespace Veltra

#endif
