// ProgramInfo and Setgeom blocks (see proginfo.h).
#include "util/info/proginfo.h"

#include <ctime>
#include <ostream>

#include "zam_layout.h"
#include "zam_stdio.h"
#include "zam_xml_array.h"

namespace Veltra {

std::string veltraVersion() { return "veltra-0.1.0"; }
std::string zamVersion() { return "zam-0.1.0"; }

void proginfo(ZAM::XMLWriter& xml) {
  ZAM::push(xml, "ProgramInfo");
  // This group is closed before the date is written, so run_date and Setgeom are its siblings
  // inside ProgramInfo.
  ZAM::push(xml, "code_version");
  ZAM::write(xml, "veltra", veltraVersion());
  ZAM::write(xml, "zam", zamVersion());
  ZAM::pop(xml);

  std::time_t now = std::time(nullptr);
  if (now == static_cast<std::time_t>(-1)) ZARIR::cerr << "proginfo: Cannot get the time.\n";
  // Starts empty, so that a failed localtime_r gives an empty run_date instead of indeterminate
  // bytes.
  char date[64] = "";
  struct tm local;
  if (::localtime_r(&now, &local) != nullptr)
    std::strftime(date, sizeof(date), "%d %b %y %X %Z", &local);
  ZAM::write(xml, "run_date", std::string(date));

  printgeom(xml);
  ZAM::pop(xml);
}

// Opens and closes its own group, so it can stand alone or nest as in proginfo. An 8 8 8 16
// lattice on a 1 1 1 2 node grid gives subgrid 8 8 8 8, total_volume 8192 and subgrid_volume 4096.
void printgeom(ZAM::XMLWriter& xml) {
  ZAM::push(xml, "Setgeom");
  ZAM::write(xml, "latt_size", ZAM::Layout::lattSize());
  ZAM::write(xml, "logical_size", ZAM::Layout::logicalSize());
  ZAM::write(xml, "subgrid_size", ZAM::Layout::subgridLattSize());
  ZAM::write(xml, "total_volume", ZAM::Layout::vol());
  ZAM::write(xml, "subgrid_volume", ZAM::Layout::sitesOnNode());
  ZAM::pop(xml);
}

}  // namespace Veltra
