// String map of the enumeration QuarkSpinType, filled during static
// initialisation, and its XML reader and writer (see enum_quarkspintype_io.h).
#include "core/enum_io/enum_quarkspintype_io.h"

namespace Veltra {

namespace QuarkSpinTypeEnv {

bool registerAll() {
  bool success = true;
  success &= theQuarkSpinTypeMap::Instance().registerPair("FULL", QUARK_SPIN_TYPE_FULL);
  success &= theQuarkSpinTypeMap::Instance().registerPair("UPPER", QUARK_SPIN_TYPE_UPPER);
  success &= theQuarkSpinTypeMap::Instance().registerPair("LOWER", QUARK_SPIN_TYPE_LOWER);
  return success;
}

const std::string typeIDString = "QuarkSpinType";
bool registered = registerAll();

}  // namespace QuarkSpinTypeEnv

void read(ZAM::XMLReader& xml, const std::string& path, QuarkSpinType& t) {
  theQuarkSpinTypeMap::Instance().read(QuarkSpinTypeEnv::typeIDString, xml, path, t);
}

void write(ZAM::XMLWriter& xml, const std::string& path, const QuarkSpinType& t) {
  theQuarkSpinTypeMap::Instance().write(QuarkSpinTypeEnv::typeIDString, xml, path, t);
}

}  // namespace Veltra
