// String map of the enumeration QuarkSpinType, filled during static
// initialisation, and its XML reader and writer (see enum_quarkspintype_io.h).
#include "core/enum_io/enum_quarkspintype_io.h"

namespace Veltra {

namespace QuarkSpinTypeEnv {

const std::string typeIDString = "QuarkSpinType";

bool registerAll() {
  return registerEnumPairs<QuarkSpinType>({{"FULL", QUARK_SPIN_TYPE_FULL},
                                           {"UPPER", QUARK_SPIN_TYPE_UPPER},
                                           {"LOWER", QUARK_SPIN_TYPE_LOWER}});
}

bool registered = registerAll();

}  // namespace QuarkSpinTypeEnv

void read(ZAM::XMLReader& xml, const std::string& path, QuarkSpinType& t) {
  readEnum(QuarkSpinTypeEnv::typeIDString, xml, path, t);
}

void write(ZAM::XMLWriter& xml, const std::string& path, const QuarkSpinType& t) {
  writeEnum(QuarkSpinTypeEnv::typeIDString, xml, path, t);
}

}  // namespace Veltra
