// String map of the enumeration CoeffType, filled during static
// initialisation, and its XML reader and writer (see enum_coeffs_io.h).
#include "core/enum_io/enum_coeffs_io.h"

namespace Veltra {

namespace CoeffTypeEnv {

const std::string typeIDString = "CoeffType";

bool registerAll() {
  return registerEnumPairs<CoeffType>({{"ZOLOTAREV", COEFF_TYPE_ZOLOTAREV},
                                       {"TANH", COEFF_TYPE_TANH},
                                       {"TANH_UNSCALED", COEFF_TYPE_TANH_UNSCALED}});
}

bool registered = registerAll();

}  // namespace CoeffTypeEnv

void read(ZAM::XMLReader& xml, const std::string& path, CoeffType& t) {
  readEnum(CoeffTypeEnv::typeIDString, xml, path, t);
}

void write(ZAM::XMLWriter& xml, const std::string& path, const CoeffType& t) {
  writeEnum(CoeffTypeEnv::typeIDString, xml, path, t);
}

}  // namespace Veltra
