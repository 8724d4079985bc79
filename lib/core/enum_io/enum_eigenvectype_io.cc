// String map of the enumeration EigenVecType, filled during static
// initialisation, and its XML reader and writer (see enum_eigenvectype_io.h).
#include "core/enum_io/enum_eigenvectype_io.h"

namespace Veltra {

namespace EigenVecTypeEnv {

const std::string typeIDString = "EigenVecType";

bool registerAll() {
  return registerEnumPairs<EigenVecType>({{"TRELVO", EVEC_TYPE_TRELVO}, {"YONT", EVEC_TYPE_YONT}});
}

bool registered = registerAll();

}  // namespace EigenVecTypeEnv

void read(ZAM::XMLReader& xml, const std::string& path, EigenVecType& t) {
  readEnum(EigenVecTypeEnv::typeIDString, xml, path, t);
}

void write(ZAM::XMLWriter& xml, const std::string& path, const EigenVecType& t) {
  writeEnum(EigenVecTypeEnv::typeIDString, xml, path, t);
}

}  // namespace Veltra
