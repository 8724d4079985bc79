// String map of the volume format ZAM::ZAM_volfmt_t, filled during static
// initialisation, and its XML reader and writer (see enum_volfmt_io.h).
#include "core/enum_io/enum_volfmt_io.h"

namespace Veltra {

namespace ZAMVolfmtEnv {

const std::string typeIDString = "ZAM_volfmt_t";

bool registerAll() {
  return registerEnumPairs<ZAM::ZAM_volfmt_t>({{"SINGLEFILE", ZAM::ZAM_SINGLEFILE},
                                               {"MULTIFILE", ZAM::ZAM_MULTIFILE},
                                               {"PARTFILE", ZAM::ZAM_PARTFILE}});
}

bool registered = registerAll();

}  // namespace ZAMVolfmtEnv

void read(ZAM::XMLReader& xml, const std::string& path, ZAM::ZAM_volfmt_t& t) {
  readEnum(ZAMVolfmtEnv::typeIDString, xml, path, t);
}

void write(ZAM::XMLWriter& xml, const std::string& path, const ZAM::ZAM_volfmt_t& t) {
  writeEnum(ZAMVolfmtEnv::typeIDString, xml, path, t);
}

}  // namespace Veltra
