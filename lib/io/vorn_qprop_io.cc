// Propagator and fermion record files (see vorn_qprop_io.h): the field
// form of the header, with refusals that end the job under the writer's
// name.
#include "io/vorn_qprop_io.h"

namespace Veltra {

void writeQprop(ZAM::XMLBufferWriter& file_xml, ZAM::XMLBufferWriter& record_xml,
                const ZAM::LatticePropagator& q, const std::string& file,
                ZAM::ZAM_volfmt_t volfmt, ZAM::ZAM_serialparallel_t serpar) {
  // The literal name goes into the refusal message, so a failure in the overload below, which ends
  // up here, is reported as writeQprop too.
  writeFieldFile(file_xml, record_xml, q, file, volfmt, serpar,
                 RecordFileWriter::endsJob("writeQprop", file));
}

void writeQprop(ZAM::XMLBufferWriter& file_xml, const VeltraProp_t& header,
                const ZAM::LatticePropagator& q, const std::string& file,
                ZAM::ZAM_volfmt_t volfmt, ZAM::ZAM_serialparallel_t serpar) {
  ZAM::XMLBufferWriter record_xml;
  // The root element name must stay the same as the path "/Propagator" that the header form of
  // readQprop looks up; changing one alone makes files whose header cannot be read back.
  write(record_xml, "Propagator", header);
  writeQprop(file_xml, record_xml, q, file, volfmt, serpar);
}

void writeFermion(ZAM::XMLBufferWriter& file_xml, ZAM::XMLBufferWriter& record_xml,
                  const ZAM::LatticeFermion& psi, const std::string& file,
                  ZAM::ZAM_volfmt_t volfmt, ZAM::ZAM_serialparallel_t serpar) {
  // Passing a refusal replaces the exception that writeFieldFile raises by default, so callers get
  // no string to catch for a refused record.
  writeFieldFile(file_xml, record_xml, psi, file, volfmt, serpar,
                 RecordFileWriter::endsJob("writeFermion", file));
}

void readQprop(ZAM::XMLReader& file_xml, ZAM::XMLReader& record_xml, ZAM::LatticePropagator& q,
               const std::string& file, ZAM::ZAM_serialparallel_t serpar) {
  readFieldFile(file_xml, record_xml, q, file, serpar);
}

void readQprop(ZAM::XMLReader& file_xml, VeltraProp_t& header, ZAM::LatticePropagator& q,
               const std::string& file, ZAM::ZAM_serialparallel_t serpar) {
  ZAM::XMLReader record_xml;
  // This call fills q, opens record_xml and closes the file, so it has to come before the header
  // is looked up.
  readQprop(file_xml, record_xml, q, file, serpar);
  // By now q already holds the new field: if the header cannot be read, the caller's propagator
  // has been overwritten all the same.
  read(record_xml, "/Propagator", header);
}

void readFermion(ZAM::XMLReader& file_xml, ZAM::XMLReader& record_xml, ZAM::LatticeFermion& psi,
                 const std::string& file, ZAM::ZAM_serialparallel_t serpar) {
  readFieldFile(file_xml, record_xml, psi, file, serpar);
}

}  // namespace Veltra
