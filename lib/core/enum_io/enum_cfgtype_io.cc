// String map of the enumeration CfgType, filled during static
// initialisation, and its XML reader and writer (see enum_cfgtype_io.h).
#include "core/enum_io/enum_cfgtype_io.h"

namespace Veltra {

namespace CfgTypeEnv {

bool registerAll() {
  bool success = true;
  success &= theCfgTypeMap::Instance().registerPair("MILC", CFG_TYPE_MILC);
  success &= theCfgTypeMap::Instance().registerPair("NERSC", CFG_TYPE_NERSC);
  success &= theCfgTypeMap::Instance().registerPair("TRELVO", CFG_TYPE_TRELVO);
  success &= theCfgTypeMap::Instance().registerPair("YONT", CFG_TYPE_YONT);
  success &= theCfgTypeMap::Instance().registerPair("YONTVORN", CFG_TYPE_YONTVORN);
  success &= theCfgTypeMap::Instance().registerPair("KYU", CFG_TYPE_KYU);
  success &= theCfgTypeMap::Instance().registerPair("DISORDERED", CFG_TYPE_DISORDERED);
  success &= theCfgTypeMap::Instance().registerPair("UNIT", CFG_TYPE_UNIT);
  success &= theCfgTypeMap::Instance().registerPair("CPPACS", CFG_TYPE_CPPACS);
  success &= theCfgTypeMap::Instance().registerPair("WEAK_FIELD", CFG_TYPE_WEAK_FIELD);
  success &= theCfgTypeMap::Instance().registerPair("CLASSICAL_SF", CFG_TYPE_CLASSICAL_SF);
  return success;
}

const std::string typeIDString = "CfgType";
bool registered = registerAll();

}  // namespace CfgTypeEnv

void read(ZAM::XMLReader& xml, const std::string& path, CfgType& t) {
  theCfgTypeMap::Instance().read(CfgTypeEnv::typeIDString, xml, path, t);
}

void write(ZAM::XMLWriter& xml, const std::string& path, const CfgType& t) {
  theCfgTypeMap::Instance().write(CfgTypeEnv::typeIDString, xml, path, t);
}

}  // namespace Veltra
