// The checked lattice record file writer (see vorn_record_file.h).
#include "io/vorn_record_file.h"

#include <utility>

#include "zam_init.h"

namespace Veltra {

RecordFileWriter::RecordFileWriter(ZAM::XMLBufferWriter& file_xml, const std::string& file,
                                   ZAM::ZAM_volfmt_t volfmt, ZAM::ZAM_serialparallel_t serpar,
                                   const std::string& lfn, Refusal refused)
    : file_(file),
      refused_(std::move(refused)),
      writer_(file_xml, file, volfmt, serpar, ZAM::ZAM_TRUNCATE, lfn) {
  // Runs after all members are initialised, since check() uses writer_, refused_ and file_; a
  // throw here means no object is constructed.
  check("the file was not opened");
}

RecordFileWriter::Refusal RecordFileWriter::endsJob(const std::string& who,
                                                    const std::string& file) {
  // Captures copies of both strings, because the callable is stored and may run after the
  // arguments are gone.
  return [who, file](const std::string&) { ZAM::fatal(who, ": error writing file ", file); };
}

void RecordFileWriter::close() {
  // Must precede the close, as check() also requires the writer to be open.
  check("the file was left unwritten");
  ZAM::close(writer_);
}

void RecordFileWriter::check(const std::string& what) {
  if (!writer_.bad() && writer_.is_open()) return;
  if (refused_) refused_(what);
  // A bad writer never gets a normal return, which record() and close() rely on.
  throw std::string("lattice record file " + file_ + ": " + what + "\n");
}

}  // namespace Veltra
