// String map of the enumeration EigenVecType, filled during static
// initialisation, and its XML reader and writer (see enum_eigenvectype_io.h).
#include "core/enum_io/enum_eigenvectype_io.h"

namespace Veltra {

namespace EigenVecTypeEnv {

bool registerAll() {
  bool success = true;
  success &= theEigenVecTypeMap::Instance().registerPair("TRELVO", EVEC_TYPE_TRELVO);
  success &= theEigenVecTypeMap::Instance().registerPair("YONT", EVEC_TYPE_YONT);
  return success;
}

const std::string typeIDString = "EigenVecType";
bool registered = registerAll();

}  // namespace EigenVecTypeEnv

void read(ZAM::XMLReader& xml, const std::string& path, EigenVecType& t) {
  theEigenVecTypeMap::Instance().read(EigenVecTypeEnv::typeIDString, xml, path, t);
}

void write(ZAM::XMLWriter& xml, const std::string& path, const EigenVecType& t) {
  theEigenVecTypeMap::Instance().write(EigenVecTypeEnv::typeIDString, xml, path, t);
}

}  // namespace Veltra
