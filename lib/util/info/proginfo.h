// Program information written at the head of the run's output and of many
// measurement blocks.
//
//  proginfo(xml)   writes at the writer's position the group ProgramInfo:
//                  code_version (veltra and zam, the fixed version texts of
//                  the program and of the data-parallel layer), run_date
//                  (the local time, "%d %b %y %X %Z", e.g. "21 Dec 25
//                  13:06:01 UTC") and Setgeom. A clock that fails prints
//                  "proginfo: Cannot get the time." and the run goes on.
//  printgeom(xml)  writes the group Setgeom: latt_size, logical_size,
//                  subgrid_size (blank-separated, direction 0 first),
//                  total_volume and subgrid_volume.
// Both require a created layout; output on the primary node only, so the
// run date is the primary node's.
//  veltraVersion(), zamVersion()  the two version texts.
#ifndef VELTRA_PROGINFO_H
#define VELTRA_PROGINFO_H

#include <string>

#include "zam_xml_writer.h"

namespace Veltra {

void proginfo(ZAM::XMLWriter& xml);
void printgeom(ZAM::XMLWriter& xml);

std::string veltraVersion();
std::string zamVersion();

}  // namespace Veltra

#endif
