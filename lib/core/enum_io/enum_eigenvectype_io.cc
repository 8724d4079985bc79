// String map of the enumeration EigenVecType, filled during static
// initialisation (see enum_eigenvectype_io.h, whose VELTRA_ENUM_IO line
// declares the reader and writer).
#include "core/enum_io/enum_eigenvectype_io.h"

namespace Veltra {

namespace EigenVecTypeEnv {

const std::string typeIDString = "EigenVecType";

bool registerAll() {
  return registerEnumPairs<EigenVecType>({{"TRELVO", EVEC_TYPE_TRELVO}, {"YONT", EVEC_TYPE_YONT}});
}

bool registered = registerAll();

}  // namespace EigenVecTypeEnv

}  // namespace Veltra
