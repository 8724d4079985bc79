// The measurement XML file-name rule (see make_xml_file.h).
#include "meas/inline/make_xml_file.h"

#include <ostream>

#include "init/run_files.h"
#include "init/veltra_init.h"
#include "zam_init.h"
#include "zam_stdio.h"

namespace Veltra {

std::string makeXMLFileName(std::string xml_file, unsigned long /*update_no*/) {
  // The empty name is refused first, so the comparison and the check below work on a real name.
  // What is returned is the argument unchanged, once all three tests have passed.
  if (xml_file.empty()) {
    ZAM::fatal("makeXMLFileName", ": empty xml file");
  }
  if (sameFile(xml_file, getXMLOutputFileName())) {
    ZAM::fatal("makeXMLFileName", ": xml file ", xml_file, " is the output file");
  }
  checkFileToWrite("makeXMLFileName", xml_file);
  return xml_file;
}

}  // namespace Veltra
