// Lattice record files written with the writer's state tested at every
// step: what the lattice-record forms of this folder (vorn_gauge_io.h,
// vorn_qprop_io.h, vorn_eigen_info_io.h and the eigenvector file set of
// eigen_io.h) write through.
//
// RecordFileWriter(file_xml, file, volfmt, serpar[, lfn][, refused])
//     collective: creates the file (file mode 1: an existing file is
//     replaced) in the volume format, with file_xml as its file XML. A
//     gauge field (four colour-matrix fields) written as the first record
//     also carries the ILDG records, with lfn as their logical file name
//     when it is not empty.
//   record(record_xml, object)  appends one record (any object the file
//     writer of zam_vornio.h takes).
//   close()  closes the file.
//   The writer's state is tested after the file is opened, after each
//   record and before the file is closed, so a record the file writer
//   refused (an empty array, for instance) never passes for written: a bad
//   writer calls refused(what) with what "the file was not opened", "record
//   K was not written" (K counting from 1) or "the file was left
//   unwritten"; it is meant to end the job or throw. When it is not given,
//   or returns, the writer throws "lattice record file F: <what>\n".
//   RecordFileWriter::endsJob(who, file)  the refusal of the writers that
//     end the job: "<who>: error writing file <file>" through ZAM::fatal.
//   Failures inside the file writer (a file that cannot be created, a
//   failing write) end the job there, with code 1.
#ifndef VELTRA_VORN_RECORD_FILE_H
#define VELTRA_VORN_RECORD_FILE_H

#include <functional>
#include <string>

#include "zam_vornio.h"
#include "zam_xml_writer.h"

namespace Veltra {

class RecordFileWriter {
 public:
  typedef std::function<void(const std::string& what)> Refusal;
  static Refusal endsJob(const std::string& who, const std::string& file);

  RecordFileWriter(ZAM::XMLBufferWriter& file_xml, const std::string& file,
                   ZAM::ZAM_volfmt_t volfmt, ZAM::ZAM_serialparallel_t serpar,
                   const std::string& lfn = std::string(), Refusal refused = Refusal());

  template <class T>
  void record(ZAM::XMLBufferWriter& record_xml, const T& object) {
    ++records_;
    ZAM::write(writer_, record_xml, object);
    check("record " + std::to_string(records_) + " was not written");
  }

  void close();

 private:
  void check(const std::string& what);

  std::string file_;
  Refusal refused_;
  ZAM::ZAMFileWriter writer_;
  int records_ = 0;
};

}  // namespace Veltra

#endif
