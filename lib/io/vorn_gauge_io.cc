// Gauge fields as lattice record files (see vorn_gauge_io.h). The field is
// read straight into double precision: the file reader converts a
// single-precision record up and copies a double-precision one unchanged,
// so a double file loses nothing on the way in. The writers test the file
// writer's state through RecordFileWriter.
#include "io/vorn_gauge_io.h"

#include "io/gauge_check.h"
#include "zam_init.h"

namespace Veltra {

void readGauge(ZAM::XMLReader& file_xml, ZAM::XMLReader& record_xml,
               ZAM::multi1d<ZAM::LatticeColorMatrix>& u, const std::string& file,
               ZAM::ZAM_serialparallel_t serpar) {
  ZAM::ZAMFileReader reader(file_xml, file, serpar);
  ZAM::read(reader, record_xml, u);
  if (reader.bad()) {
    ZAM::fatal("readGauge", ": error reading file ", file);
  }
  const char precision = reader.recordPrecision();
  ZAM::close(reader);
  if (u.size() == ZAM::Nd)
    checkGaugeLinks(u, "readGauge", file,
                    precision == 'F' ? FilePrecision::Single : FilePrecision::Double);
}

void writeGauge(ZAM::XMLBufferWriter& file_xml, ZAM::XMLBufferWriter& record_xml,
                const ZAM::multi1d<ZAM::LatticeColorMatrix>& u, const std::string& file,
                ZAM::ZAM_volfmt_t volfmt, ZAM::ZAM_serialparallel_t serpar) {
  RecordFileWriter out(file_xml, file, volfmt, serpar, std::string(),
                       RecordFileWriter::endsJob("writeGauge", file));
  ZAM::multi1d<ZAM::LatticeColorMatrixF> u_f(u.size());
  for (int mu = 0; mu < u.size(); ++mu) u_f[mu] = u[mu];
  out.record(record_xml, u_f);
  out.close();
}

}  // namespace Veltra
