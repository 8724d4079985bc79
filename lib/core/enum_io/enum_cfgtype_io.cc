// String map of the enumeration CfgType, filled during static
// initialisation (see enum_cfgtype_io.h, whose VELTRA_ENUM_IO line
// declares the reader and writer).
#include "core/enum_io/enum_cfgtype_io.h"

namespace Veltra {

namespace CfgTypeEnv {

const std::string typeIDString = "CfgType";

bool registerAll() {
  return registerEnumPairs<CfgType>({{"MILC", CFG_TYPE_MILC},
                                     {"NERSC", CFG_TYPE_NERSC},
                                     {"TRELVO", CFG_TYPE_TRELVO},
                                     {"YONT", CFG_TYPE_YONT},
                                     {"YONTVORN", CFG_TYPE_YONTVORN},
                                     {"KYU", CFG_TYPE_KYU},
                                     {"DISORDERED", CFG_TYPE_DISORDERED},
                                     {"UNIT", CFG_TYPE_UNIT},
                                     {"CPPACS", CFG_TYPE_CPPACS},
                                     {"WEAK_FIELD", CFG_TYPE_WEAK_FIELD},
                                     {"CLASSICAL_SF", CFG_TYPE_CLASSICAL_SF}});
}

bool registered = registerAll();

}  // namespace CfgTypeEnv

}  // namespace Veltra
