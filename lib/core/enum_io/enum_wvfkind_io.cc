// String map of the enumeration WvfKind, filled during static
// initialisation (see enum_wvfkind_io.h, whose VELTRA_ENUM_IO line
// declares the reader and writer).
#include "core/enum_io/enum_wvfkind_io.h"

namespace Veltra {

namespace WvfKindEnv {

const std::string typeIDString = "WvfKind";

bool registerAll() {
  return registerEnumPairs<WvfKind>({{"GAUSSIAN", WVF_KIND_GAUSSIAN},
                                     {"EXPONENTIAL", WVF_KIND_EXPONENTIAL},
                                     {"GAUGE_INV_GAUSSIAN", WVF_KIND_GAUGE_INV_GAUSSIAN},
                                     {"WUPPERTAL", WVF_KIND_WUPPERTAL},
                                     {"JACOBI", WVF_KIND_JACOBI}});
}

bool registered = registerAll();

}  // namespace WvfKindEnv

}  // namespace Veltra
