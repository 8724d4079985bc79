// String map of the enumeration WvfKind, filled during static
// initialisation, and its XML reader and writer (see enum_wvfkind_io.h).
#include "core/enum_io/enum_wvfkind_io.h"

namespace Veltra {

namespace WvfKindEnv {

bool registerAll() {
  bool success = true;
  success &= theWvfKindMap::Instance().registerPair("GAUSSIAN", WVF_KIND_GAUSSIAN);
  success &= theWvfKindMap::Instance().registerPair("EXPONENTIAL", WVF_KIND_EXPONENTIAL);
  success &= theWvfKindMap::Instance().registerPair("GAUGE_INV_GAUSSIAN", WVF_KIND_GAUGE_INV_GAUSSIAN);
  success &= theWvfKindMap::Instance().registerPair("WUPPERTAL", WVF_KIND_WUPPERTAL);
  success &= theWvfKindMap::Instance().registerPair("JACOBI", WVF_KIND_JACOBI);
  return success;
}

const std::string typeIDString = "WvfKind";
bool registered = registerAll();

}  // namespace WvfKindEnv

void read(ZAM::XMLReader& xml, const std::string& path, WvfKind& t) {
  theWvfKindMap::Instance().read(WvfKindEnv::typeIDString, xml, path, t);
}

void write(ZAM::XMLWriter& xml, const std::string& path, const WvfKind& t) {
  theWvfKindMap::Instance().write(WvfKindEnv::typeIDString, xml, path, t);
}

}  // namespace Veltra
