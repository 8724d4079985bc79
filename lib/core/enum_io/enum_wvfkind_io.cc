// String map of the enumeration WvfKind, filled during static
// initialisation, and its XML reader and writer (see enum_wvfkind_io.h).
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

void read(ZAM::XMLReader& xml, const std::string& path, WvfKind& t) {
  readEnum(WvfKindEnv::typeIDString, xml, path, t);
}

void write(ZAM::XMLWriter& xml, const std::string& path, const WvfKind& t) {
  writeEnum(WvfKindEnv::typeIDString, xml, path, t);
}

}  // namespace Veltra
