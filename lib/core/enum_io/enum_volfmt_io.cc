// String map of the volume format ZAM::ZAM_volfmt_t, filled during static
// initialisation, and its XML reader and writer (see enum_volfmt_io.h).
#include "core/enum_io/enum_volfmt_io.h"

namespace Veltra {

namespace ZAMVolfmtEnv {

bool registerAll() {
  bool success = true;
  success &= theZAMVolfmtMap::Instance().registerPair("SINGLEFILE", ZAM::ZAM_SINGLEFILE);
  success &= theZAMVolfmtMap::Instance().registerPair("MULTIFILE", ZAM::ZAM_MULTIFILE);
  success &= theZAMVolfmtMap::Instance().registerPair("PARTFILE", ZAM::ZAM_PARTFILE);
  return success;
}

const std::string typeIDString = "ZAM_volfmt_t";
bool registered = registerAll();

}  // namespace ZAMVolfmtEnv

void read(ZAM::XMLReader& xml, const std::string& path, ZAM::ZAM_volfmt_t& t) {
  theZAMVolfmtMap::Instance().read(ZAMVolfmtEnv::typeIDString, xml, path, t);
}

void write(ZAM::XMLWriter& xml, const std::string& path, const ZAM::ZAM_volfmt_t& t) {
  theZAMVolfmtMap::Instance().write(ZAMVolfmtEnv::typeIDString, xml, path, t);
}

}  // namespace Veltra
