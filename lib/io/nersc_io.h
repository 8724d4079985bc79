// NERSC archive gauge files: one SU(3) gauge configuration u (Nd = 4
// LatticeColorMatrix fields, u[mu] the links in direction mu) as a text
// header of "KEY = value" lines between BEGIN_HEADER and END_HEADER,
// followed by the links of every site in big-endian IEEE floating point.
//
// Data: for each site in global lexicographic order (direction 0 fastest),
// for mu = 0..3, the link u[mu] as mat_size reals: rows 0 and 1 (12 reals,
// "4D_SU3_GAUGE") or all three rows (18, "4D_SU3_GAUGE_3x3"), each row its
// three complex elements, real part then imaginary part; float_size bytes
// per real (4 or 8). The checksum is the sum modulo 2^32 of the data read
// as big-endian 32-bit words (an 8-byte real gives both halves). The reader
// checks it and the header's mean plaquette and link trace (absolute
// tolerance tol = 1e-5) against what it read; a NaN never passes.
//
// Only the primary node touches the file (binary streams); everything
// computed or read is the same on every node. Every function is collective.
// Every failure ends the job through ZAM::fatal (code 1, its message on
// the primary node's error stream; the messages are listed with each
// function), the one exception noted below.
//
// ArchivGauge_t()  the header record with its defaults: nrow the current
//     lattice extents, boundary 1 1 1 1, w_plaq = link = 0, mat_size 12,
//     float_size 4, checksum 0, sequence_number 0, ensemble_id "X" and the
//     time in seconds, ensemble_label "NERSC archive", creator "ZAM++",
//     creator_hardware the host name, creation_date = archive_date the
//     local time in the 24-character calendar form. Needs the layout.
// write(xml, name, header) / read(xml, path, header)
//     the record as the group `name`: mat_size, float_size, nrow, boundary,
//     w_plaq, link, ensemble_id, ensemble_label, creator, creator_hardware,
//     creation_date, archive_date, sequence_number, checksum (lower-case
//     hexadecimal). The reader needs all fourteen; it throws a std::string
//     for a missing element, for nrow or boundary without 4 entries, for a
//     mat_size other than 12 or 18, a float_size other than 4 or 8, and for
//     a checksum that is no 32-bit hexadecimal number. Both from the
//     record's declared layout (core/param_record.h).
//
// Writing (the data always in single precision, FLOATING_POINT IEEE32BIG):
// writeArchiv(u, file)            with a default record.
// writeArchiv(header, u, file)    sets header.w_plaq, link and checksum
//     from u, then writes the header text and the data. A boundary entry
//     other than 1 or -1: "writeArchiv: unknown boundary type" with no line
//     end, printed on the primary node before the job's abort (before the
//     file is touched); a mat_size other than 12 or 18: "computeChecksum:
//     unexpected size".
// writeArchiv(xml, u, file)       the record from the group "/NERSC" of the
//     buffer (its means and checksum are recomputed); a bad group ends the
//     job with "Error in writeArchiv: " and the reader's text.
// writeArchiv(bin, u, mat_size)   the data only, at the stream's position;
//     a write failure: "writeArchiv: error writing configuration".
// computeChecksum(u, mat_size)    the checksum of the data writeArchiv(bin,
//     u, mat_size) writes.
//
// Reading:
// readArchivHeader(bin, header)   reads the header up to END_HEADER, printing
//     "Start of header", each line and "End of header" on ZARIR::cout, and
//     leaves the stream at the first data byte. Messages: "Missing
//     BEGIN_HEADER"; "readArchivHeader" followed by ": incorrectly parsed
//     header line=XX<line>XX", ": expecting Nc == 4", ": unknown gauge type
//     = XX<value>XX", ": dimension number out of bounds", ": unknown
//     floating point type = XX<value>XX", ": checksum out of range =
//     XX<value>XX", ": did not find all the lattice sizes", ": archive
//     lattice size does not agree with current size". BOUNDARY_d takes a
//     number or the words PERIODIC (1) and ANTIPERIODIC (-1), as written.
// readArchiv(bin, u, checksum, mat_size, float_size)  the data and its
//     checksum; mat_size 12 or 18 and float_size 4 or 8, else
//     "readArchiv: unexpected size". A file that ends early is fatal with
//     the binary reader's message naming the file.
// readArchiv(header, u, file)     header, data and the checks, in this
//     order: "readArchiv: checksum mismatch: new=<c>  header value= <h>",
//     the links (checkGaugeLinks at the precision of FLOATING_POINT),
//     "readArchiv: plaquette out of bounds: new=<p>  header value= <h>",
//     "readArchiv: link out of bounds: new=<l>  header value= <h>". Read
//     here, every message above ends " (file <file>)" (the reading
//     context of core/param_record.h).
// readArchiv(u, file)             the same, the record discarded.
// readArchiv(xml, u, file)        the same, and xml opened on a document
//     holding the record as the group NERSC.
#ifndef VELTRA_NERSC_IO_H
#define VELTRA_NERSC_IO_H

#include <cstdint>
#include <string>

#include "core/param_record.h"
#include "zam_binaryio.h"
#include "zam_multi.h"
#include "zam_types.h"
#include "zam_xml_reader.h"
#include "zam_xml_writer.h"

namespace Veltra {

struct ArchivGauge_t {
  ArchivGauge_t();

  ZAM::multi1d<int> nrow;
  ZAM::multi1d<int> boundary;
  double w_plaq;
  double link;
  unsigned int mat_size;
  unsigned int float_size;
  uint32_t checksum;
  int sequence_number;
  std::string ensemble_id;
  std::string ensemble_label;
  std::string creator;
  std::string creator_hardware;
  std::string creation_date;
  std::string archive_date;
  static const RecordLayout<ArchivGauge_t>& layout();
};
VELTRA_RECORD_IO(ArchivGauge_t)

void writeArchiv(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, const std::string& file);
void writeArchiv(ArchivGauge_t& header, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                 const std::string& file);
void writeArchiv(ZAM::XMLBufferWriter& xml, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                 const std::string& file);
void writeArchiv(ZAM::BinaryWriter& bin, const ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                 unsigned int mat_size);
uint32_t computeChecksum(const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, unsigned int mat_size);

void readArchivHeader(ZAM::BinaryReader& bin, ArchivGauge_t& header);
void readArchiv(ZAM::BinaryReader& bin, ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                uint32_t& checksum, unsigned int mat_size, unsigned int float_size);
void readArchiv(ArchivGauge_t& header, ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                const std::string& file);
void readArchiv(ZAM::multi1d<ZAM::LatticeColorMatrix>& u, const std::string& file);
void readArchiv(ZAM::XMLReader& xml, ZAM::multi1d<ZAM::LatticeColorMatrix>& u,
                const std::string& file);

}  // namespace Veltra

#endif
