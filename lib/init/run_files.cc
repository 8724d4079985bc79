// The files a run reads and writes (see run_files.h).
#include "init/run_files.h"

#include <utility>
#include <vector>

#include "core/measurement_context.h"
#include "init/veltra_init.h"
#include "zam_init.h"

namespace Veltra {

namespace {

// Name and role of every file noted, in the order noted.
std::vector<std::pair<std::string, std::string>>& filesRead() {
  static std::vector<std::pair<std::string, std::string>> files;
  return files;
}

// A file a writer was allowed to write: the name it gave, the measurement
// that wrote it last, and whether the run has read it back since.
struct FileWritten {
  std::string name;
  MeasurementId by;
  bool read_back = false;
};

std::vector<FileWritten>& filesWritten() {
  static std::vector<FileWritten> files;
  return files;
}

void refuseIfSame(const std::string& what, const std::string& name, const std::string& other,
                  const std::string& role) {
  if (sameFile(name, other))
    ZAM::fatal(what, ": refusing to write ", name, ": it is ", role, " ", other);
}

// Marks every note of name as written as read back; whether there was one.
bool markReadBack(const std::string& name) {
  bool written = false;
  for (FileWritten& file : filesWritten())
    if (sameFile(name, file.name)) written = file.read_back = true;
  return written;
}

}  // namespace

void noteFileRead(const std::string& name, const std::string& role) {
  if (!markReadBack(name)) filesRead().emplace_back(name, role);
}

void checkFileToWrite(const std::string& what, const std::string& name) {
  refuseIfSame(what, name, getXMLInputFileName(), "the input file");
  refuseIfSame(what, name, getXMLOutputFileName(), "the output file");
  for (const auto& file : filesRead()) refuseIfSame(what, name, file.first, file.second);
  const MeasurementId& running = currentMeasurement();
  for (FileWritten& file : filesWritten()) {
    if (!sameFile(name, file.name)) continue;
    if (!file.read_back) {
      if (file.by.ordinal != running.ordinal)
        ZAM::fatal(what, ": refusing to write ", name, ": ", describeMeasurement(running),
                   " would replace ", file.name, ", which ", describeMeasurement(file.by),
                   " of this run wrote");
      // Two files of one measurement given one name: the second writer
      // would replace (or, both open at once, interleave with) the first.
      if (running.ordinal != 0)
        ZAM::fatal(what, ": refusing to write ", name, ": ", describeMeasurement(running),
                   " writes ", file.name, " already");
    }
    // The run's own product, written anew: it is now this measurement's.
    file.by = running;
    file.read_back = false;
    return;
  }
  filesWritten().push_back(FileWritten{name, running});
}

void checkFileToRewrite(const std::string& what, const std::string& name) {
  markReadBack(name);
  checkFileToWrite(what, name);
}

bool gaugeStartupReadsFile(CfgType cfg_type) {
  switch (cfg_type) {
    case CFG_TYPE_MILC:
    case CFG_TYPE_NERSC:
    case CFG_TYPE_TRELVO:
    case CFG_TYPE_YONTVORN:
    case CFG_TYPE_YONT:
    case CFG_TYPE_KYU:
    case CFG_TYPE_CPPACS:
      return true;
    default:
      return false;
  }
}

void forgetFilesRead() {
  filesRead().clear();
  filesWritten().clear();
}

}  // namespace Veltra
