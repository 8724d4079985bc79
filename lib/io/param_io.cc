// Reader of the version record (see param_io.h).
#include "io/param_io.h"

namespace Veltra {

void read(ZAM::XMLReader& xml, const std::string& path, IO_version_t& param) {
  ZAM::XMLReader paramtop(xml, path);
  ZAM::read(paramtop, "version", param.version);
}

}  // namespace Veltra
