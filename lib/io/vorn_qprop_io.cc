// Propagator and fermion record files (see vorn_qprop_io.h): one writer
// and one reader for both field types.
#include "io/vorn_qprop_io.h"

#include "zam_init.h"

namespace Veltra {

namespace {

template <class Field>
void writeOne(const char* who, ZAM::XMLBufferWriter& file_xml, ZAM::XMLBufferWriter& record_xml,
              const Field& f, const std::string& file, ZAM::ZAM_volfmt_t volfmt,
              ZAM::ZAM_serialparallel_t serpar) {
  ZAM::ZAMFileWriter writer(file_xml, file, volfmt, serpar, ZAM::ZAM_TRUNCATE);
  ZAM::write(writer, record_xml, f);
  if (writer.bad()) ZAM::fatal(who, ": error writing file ", file);
  ZAM::close(writer);
}

template <class Field>
void readOne(ZAM::XMLReader& file_xml, ZAM::XMLReader& record_xml, Field& f,
             const std::string& file, ZAM::ZAM_serialparallel_t serpar) {
  ZAM::ZAMFileReader reader(file_xml, file, serpar);
  ZAM::read(reader, record_xml, f);
  ZAM::close(reader);
}

}  // namespace

void writeQprop(ZAM::XMLBufferWriter& file_xml, ZAM::XMLBufferWriter& record_xml,
                const ZAM::LatticePropagator& q, const std::string& file,
                ZAM::ZAM_volfmt_t volfmt, ZAM::ZAM_serialparallel_t serpar) {
  writeOne("writeQprop", file_xml, record_xml, q, file, volfmt, serpar);
}

void writeQprop(ZAM::XMLBufferWriter& file_xml, const VeltraProp_t& header,
                const ZAM::LatticePropagator& q, const std::string& file,
                ZAM::ZAM_volfmt_t volfmt, ZAM::ZAM_serialparallel_t serpar) {
  ZAM::XMLBufferWriter record_xml;
  write(record_xml, "Propagator", header);
  writeQprop(file_xml, record_xml, q, file, volfmt, serpar);
}

void writeFermion(ZAM::XMLBufferWriter& file_xml, ZAM::XMLBufferWriter& record_xml,
                  const ZAM::LatticeFermion& psi, const std::string& file,
                  ZAM::ZAM_volfmt_t volfmt, ZAM::ZAM_serialparallel_t serpar) {
  writeOne("writeFermion", file_xml, record_xml, psi, file, volfmt, serpar);
}

void readQprop(ZAM::XMLReader& file_xml, ZAM::XMLReader& record_xml, ZAM::LatticePropagator& q,
               const std::string& file, ZAM::ZAM_serialparallel_t serpar) {
  readOne(file_xml, record_xml, q, file, serpar);
}

void readQprop(ZAM::XMLReader& file_xml, VeltraProp_t& header, ZAM::LatticePropagator& q,
               const std::string& file, ZAM::ZAM_serialparallel_t serpar) {
  ZAM::XMLReader record_xml;
  readQprop(file_xml, record_xml, q, file, serpar);
  read(record_xml, "/Propagator", header);
}

void readFermion(ZAM::XMLReader& file_xml, ZAM::XMLReader& record_xml, ZAM::LatticeFermion& psi,
                 const std::string& file, ZAM::ZAM_serialparallel_t serpar) {
  readOne(file_xml, record_xml, psi, file, serpar);
}

}  // namespace Veltra
