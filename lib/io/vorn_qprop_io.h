// Propagator and fermion fields as single-record lattice record files: the
// caller's file XML and one record (record XML and field), in any volume
// format of the record layer.
//
// writeQprop(file_xml, record_xml, q, file, volfmt, serpar)
//     collective: creates the file (file mode 1: an existing file is
//     replaced) and writes q as its one record.
// writeQprop(file_xml, header, q, file, volfmt, serpar)
//     the same with the record XML <Propagator> holding the VeltraProp_t
//     header's elements.
// writeFermion(file_xml, record_xml, psi, file, volfmt, serpar)
//     the same for a fermion field (double precision).
// readQprop(file_xml, record_xml, q, file, serpar)
//     collective: opens the file, file_xml on its file XML, and reads its
//     first record into record_xml and q.
// readQprop(file_xml, header, q, file, serpar)
//     the same, the header read from the record XML at "/Propagator".
// readFermion(file_xml, record_xml, psi, file, serpar)
//     the same for a fermion field.
// Failures are those of the record files (fatal); a record the file writer
// refused ends the job with "writeQprop: error writing file F" (or
// "writeFermion: ...") instead of leaving a file without its field.
#ifndef VELTRA_VORN_QPROP_IO_H
#define VELTRA_VORN_QPROP_IO_H

#include <string>

#include "io/qprop_io.h"
#include "zam_types.h"
#include "zam_vornio.h"
#include "zam_xml_reader.h"
#include "zam_xml_writer.h"

namespace Veltra {

void writeQprop(ZAM::XMLBufferWriter& file_xml, ZAM::XMLBufferWriter& record_xml,
                const ZAM::LatticePropagator& q, const std::string& file,
                ZAM::ZAM_volfmt_t volfmt, ZAM::ZAM_serialparallel_t serpar);
void writeQprop(ZAM::XMLBufferWriter& file_xml, const VeltraProp_t& header,
                const ZAM::LatticePropagator& q, const std::string& file,
                ZAM::ZAM_volfmt_t volfmt, ZAM::ZAM_serialparallel_t serpar);
void writeFermion(ZAM::XMLBufferWriter& file_xml, ZAM::XMLBufferWriter& record_xml,
                  const ZAM::LatticeFermion& psi, const std::string& file,
                  ZAM::ZAM_volfmt_t volfmt, ZAM::ZAM_serialparallel_t serpar);

void readQprop(ZAM::XMLReader& file_xml, ZAM::XMLReader& record_xml, ZAM::LatticePropagator& q,
               const std::string& file, ZAM::ZAM_serialparallel_t serpar);
void readQprop(ZAM::XMLReader& file_xml, VeltraProp_t& header, ZAM::LatticePropagator& q,
               const std::string& file, ZAM::ZAM_serialparallel_t serpar);
void readFermion(ZAM::XMLReader& file_xml, ZAM::XMLReader& record_xml, ZAM::LatticeFermion& psi,
                 const std::string& file, ZAM::ZAM_serialparallel_t serpar);

}  // namespace Veltra

#endif
