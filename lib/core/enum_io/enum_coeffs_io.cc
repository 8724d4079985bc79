// String map of the enumeration CoeffType, filled during static
// initialisation, and its XML reader and writer (see enum_coeffs_io.h).
#include "core/enum_io/enum_coeffs_io.h"

namespace Veltra {

namespace CoeffTypeEnv {

bool registerAll() {
  bool success = true;
  success &= theCoeffTypeMap::Instance().registerPair("ZOLOTAREV", COEFF_TYPE_ZOLOTAREV);
  success &= theCoeffTypeMap::Instance().registerPair("TANH", COEFF_TYPE_TANH);
  success &= theCoeffTypeMap::Instance().registerPair("TANH_UNSCALED", COEFF_TYPE_TANH_UNSCALED);
  return success;
}

const std::string typeIDString = "CoeffType";
bool registered = registerAll();

}  // namespace CoeffTypeEnv

void read(ZAM::XMLReader& xml, const std::string& path, CoeffType& t) {
  theCoeffTypeMap::Instance().read(CoeffTypeEnv::typeIDString, xml, path, t);
}

void write(ZAM::XMLWriter& xml, const std::string& path, const CoeffType& t) {
  theCoeffTypeMap::Instance().write(CoeffTypeEnv::typeIDString, xml, path, t);
}

}  // namespace Veltra
