// Gauge fields as lattice record files: one record holding the Nd = 4 link
// fields as an array of colour-matrix fields, with the file XML and the
// record XML passed through unchanged.
//
// readGauge(file_xml, record_xml, u, file, serpar)
//     collective: opens the lattice record file (or an ILDG lattice file
//     written elsewhere) and opens file_xml on its file XML; reads the first
//     record into u, as many fields as u has on entry, and opens record_xml
//     on its record XML. A record stored in double precision is delivered
//     bit for bit; one stored in single precision is converted up. The
//     record must be an array of that many colour-matrix fields: any other
//     record, a file that cannot be opened and a checksum that does not
//     match end the job with code 1 inside the file reader; a reader left
//     bad prints "readGauge: error reading file <file>" and ends the job
//     through ZAM::fatal. A field of 4 links is then checked (checkGaugeLinks,
//     at the precision of the record): a link not finite or not unitary
//     ends the job naming the site and the file, also for an ILDG file
//     without checksum records.
// writeGauge(file_xml, record_xml, u, file, volfmt, serpar)
//     collective: creates the file (file mode 1: an existing file is
//     replaced) in the volume format with file_xml as its file XML, and
//     writes u converted to single precision as one record with record_xml
//     ("ZAM_F3_ColorMatrix", with the ILDG records of a gauge field when u
//     has 4 entries, without a logical file name). A writer that is bad
//     after opening or after the write (a record it refused) prints
//     "writeGauge: error writing file <file>" and ends the job through
//     ZAM::fatal (RecordFileWriter, vorn_record_file.h); other failures end
//     it inside the file writer.
// writeGaugeRecordFile(file_xml, record_xml, u, file, volfmt, serpar)
//     collective: the same file of u in its own precision (an array of
//     LatticeColorMatrix: "ZAM_D3_ColorMatrix", of LatticeColorMatrixF:
//     "ZAM_F3_ColorMatrix"), the ILDG records of a gauge field naming the
//     file as their logical file name. A record the writer refused (an
//     empty array, for instance) throws "lattice record file F: record 1
//     was not written\n".
#ifndef VELTRA_VORN_GAUGE_IO_H
#define VELTRA_VORN_GAUGE_IO_H

#include <string>

#include "io/vorn_record_file.h"
#include "zam_multi.h"
#include "zam_types.h"
#include "zam_vornio.h"
#include "zam_xml_reader.h"
#include "zam_xml_writer.h"

namespace Veltra {

void readGauge(ZAM::XMLReader& file_xml, ZAM::XMLReader& record_xml,
               ZAM::multi1d<ZAM::LatticeColorMatrix>& u, const std::string& file,
               ZAM::ZAM_serialparallel_t serpar);

void writeGauge(ZAM::XMLBufferWriter& file_xml, ZAM::XMLBufferWriter& record_xml,
                const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, const std::string& file,
                ZAM::ZAM_volfmt_t volfmt, ZAM::ZAM_serialparallel_t serpar);

template <class Link>
void writeGaugeRecordFile(ZAM::XMLBufferWriter& file_xml, ZAM::XMLBufferWriter& record_xml,
                          const ZAM::multi1d<Link>& u, const std::string& file,
                          ZAM::ZAM_volfmt_t volfmt, ZAM::ZAM_serialparallel_t serpar) {
  RecordFileWriter out(file_xml, file, volfmt, serpar, file);
  out.record(record_xml, u);
  out.close();
}

}  // namespace Veltra

#endif
