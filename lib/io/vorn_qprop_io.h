// Fields as single-record lattice record files: the caller's file XML and
// one record (record XML and field), in any volume format of the record
// layer. The propagator and fermion forms below and the field files of the
// named-object maps are this one form.
//
// readFieldFile(file_xml, record_xml, field, file, serpar)
//     collective: opens the file (file_xml on its file XML), reads its
//     first record into field and record_xml on the record's XML, and
//     closes the file. field is a LatticePropagator or LatticeFermion, in
//     double or single precision; a record of either precision is converted
//     to the field's (a double record into a double field bit for bit). The
//     failures are the file reader's (zam_vornio.h): a file it cannot open,
//     a record of another kind, a bad checksum each end the job with code 1;
//     a record XML that does not parse throws.
// writeFieldFile(file_xml, record_xml, field, file, volfmt, serpar[, refused])
//     collective: creates the file (file mode 1: an existing file is
//     replaced) and writes field, in its own precision, as its one record.
//     field is any field type the file writer takes (propagators, fermions
//     and staggered propagators, double or single precision). The writer's
//     state is tested as RecordFileWriter (vorn_record_file.h) does: a
//     record it refused throws "lattice record file F: record 1 was not
//     written\n", or calls refused when given.
//
// writeQprop(file_xml, record_xml, q, file, volfmt, serpar)
//     writeFieldFile of a propagator, but a record the file writer refused
//     ends the job with "writeQprop: error writing file F" instead.
// writeQprop(file_xml, header, q, file, volfmt, serpar)
//     the same with the record XML <Propagator> holding the VeltraProp_t
//     header's elements.
// writeFermion(file_xml, record_xml, psi, file, volfmt, serpar)
//     the same for a fermion field (double precision), ending the job with
//     "writeFermion: error writing file F".
// readQprop(file_xml, record_xml, q, file, serpar)
//     readFieldFile of a propagator.
// readQprop(file_xml, header, q, file, serpar)
//     the same, the header read from the record XML at "/Propagator".
// readFermion(file_xml, record_xml, psi, file, serpar)
//     readFieldFile of a fermion field.
#ifndef VELTRA_VORN_QPROP_IO_H
#define VELTRA_VORN_QPROP_IO_H

#include <string>
#include <utility>

#include "io/qprop_io.h"
#include "io/vorn_record_file.h"
#include "zam_types.h"
#include "zam_vornio.h"
#include "zam_xml_reader.h"
#include "zam_xml_writer.h"

namespace Veltra {

template <class Field>
void readFieldFile(ZAM::XMLReader& file_xml, ZAM::XMLReader& record_xml, Field& field,
                   const std::string& file, ZAM::ZAM_serialparallel_t serpar) {
  ZAM::ZAMFileReader reader(file_xml, file, serpar);
  ZAM::read(reader, record_xml, field);
  ZAM::close(reader);
}

template <class Field>
void writeFieldFile(ZAM::XMLBufferWriter& file_xml, ZAM::XMLBufferWriter& record_xml,
                    const Field& field, const std::string& file, ZAM::ZAM_volfmt_t volfmt,
                    ZAM::ZAM_serialparallel_t serpar,
                    RecordFileWriter::Refusal refused = RecordFileWriter::Refusal()) {
  RecordFileWriter out(file_xml, file, volfmt, serpar, std::string(), std::move(refused));
  out.record(record_xml, field);
  out.close();
}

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
