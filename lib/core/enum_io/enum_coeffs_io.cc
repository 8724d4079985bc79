// String map of the enumeration CoeffType, filled during static
// initialisation (see enum_coeffs_io.h, whose VELTRA_ENUM_IO line
// declares the reader and writer).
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

}  // namespace Veltra
