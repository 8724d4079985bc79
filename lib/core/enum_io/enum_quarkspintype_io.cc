// String map of the enumeration QuarkSpinType, filled during static
// initialisation (see enum_quarkspintype_io.h, whose VELTRA_ENUM_IO line
// declares the reader and writer).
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

}  // namespace Veltra
