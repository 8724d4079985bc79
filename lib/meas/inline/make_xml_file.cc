// The measurement XML file-name rule (see make_xml_file.h).
#include "meas/inline/make_xml_file.h"

#include <sys/stat.h>

#include <ostream>

#include "init/veltra_init.h"
#include "zam_init.h"
#include "zam_internal.h"
#include "zam_layout.h"
#include "zam_stdio.h"

namespace Veltra {

namespace {

// Primary node: whether `name` is the run's output file, by name or, when
// both exist, by device and inode (another spelling of the same path, a
// link).
bool isOutputFile(const std::string& name) {
  const std::string output = getXMLOutputFileName();
  if (name == output) return true;
  struct stat a, b;
  if (::stat(name.c_str(), &a) != 0 || ::stat(output.c_str(), &b) != 0) return false;
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

std::string makeXMLFileName(std::string xml_file, unsigned long /*update_no*/) {
  if (xml_file.empty()) {
    ZARIR::cerr << "makeXMLFileName" << ": empty xml file" << std::endl;
    ZAM::ZAM_abort(1);
  }
  bool clash = ZAM::Layout::primaryNode() && isOutputFile(xml_file);
  ZAM::Internal::broadcast(clash);
  if (clash) {
    ZARIR::cerr << "makeXMLFileName" << ": xml file " << xml_file << " is the output file"
                << std::endl;
    ZAM::ZAM_abort(1);
  }
  return xml_file;
}

}  // namespace Veltra
