// The files a run reads (see run_files.h).
#include "init/run_files.h"

#include <utility>
#include <vector>

#include "init/veltra_init.h"
#include "zam_init.h"

namespace Veltra {

namespace {

// Name and role of every file noted, in the order noted.
std::vector<std::pair<std::string, std::string>>& filesRead() {
  static std::vector<std::pair<std::string, std::string>> files;
  return files;
}

// The files writers were allowed to write.
std::vector<std::string>& filesWritten() {
  static std::vector<std::string> files;
  return files;
}

void refuseIfSame(const std::string& what, const std::string& name, const std::string& other,
                  const std::string& role) {
  if (sameFile(name, other))
    ZAM::fatal(what, ": refusing to write ", name, ": it is ", role, " ", other);
}

}  // namespace

void noteFileRead(const std::string& name, const std::string& role) {
  for (const std::string& written : filesWritten())
    if (sameFile(name, written)) return;
  filesRead().emplace_back(name, role);
}

void checkFileToWrite(const std::string& what, const std::string& name) {
  refuseIfSame(what, name, getXMLInputFileName(), "the input file");
  refuseIfSame(what, name, getXMLOutputFileName(), "the output file");
  for (const auto& file : filesRead()) refuseIfSame(what, name, file.first, file.second);
  filesWritten().push_back(name);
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
