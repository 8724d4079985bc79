// String map of the enumeration VolSrc, filled during static
// initialisation, and its XML reader and writer (see enum_stochsrc_io.h).
#include "core/enum_io/enum_stochsrc_io.h"

namespace Veltra {

namespace StochSrcEnv {

bool registerAll() {
  bool success = true;
  success &= theVolSrcMap::Instance().registerPair("Z2NOISE", VOL_SRC_Z2NOISE);
  success &= theVolSrcMap::Instance().registerPair("GAUSSIAN", VOL_SRC_GAUSSIAN);
  success &= theVolSrcMap::Instance().registerPair("T_DILUTE_GAUSS", VOL_SRC_T_DILUTE_GAUSS);
  success &= theVolSrcMap::Instance().registerPair("C_DILUTE_GAUSS", VOL_SRC_C_DILUTE_GAUSS);
  success &= theVolSrcMap::Instance().registerPair("P_DILUTE_GAUSS", VOL_SRC_P_DILUTE_GAUSS);
  success &= theVolSrcMap::Instance().registerPair("CT_DILUTE_GAUSS", VOL_SRC_CT_DILUTE_GAUSS);
  success &= theVolSrcMap::Instance().registerPair("CP_DILUTE_GAUSS", VOL_SRC_CP_DILUTE_GAUSS);
  success &= theVolSrcMap::Instance().registerPair("PT_DILUTE_GAUSS", VOL_SRC_PT_DILUTE_GAUSS);
  success &= theVolSrcMap::Instance().registerPair("MOD_T_DILUTE_GAUSS", VOL_SRC_MOD_T_DILUTE_GAUSS);
  success &= theVolSrcMap::Instance().registerPair("CORNER_DILUTE_GAUSS", VOL_SRC_CORNER_DILUTE_GAUSS);
  success &= theVolSrcMap::Instance().registerPair("COR_DBL_T_DILUTE_GAUSS", VOL_SRC_COR_DBL_T_DILUTE_GAUSS);
  success &= theVolSrcMap::Instance().registerPair("COR_MOD_DBL_T_DILUTE_GAUSS", VOL_SRC_COR_MOD_DBL_T_DILUTE_GAUSS);
  success &= theVolSrcMap::Instance().registerPair("C_MOD_T_DILUTE_GAUSS", VOL_SRC_C_MOD_T_DILUTE_GAUSS);
  return success;
}

const std::string typeIDString = "StochSrc";
bool registered = registerAll();

}  // namespace StochSrcEnv

void read(ZAM::XMLReader& xml, const std::string& path, VolSrc& t) {
  theVolSrcMap::Instance().read(StochSrcEnv::typeIDString, xml, path, t);
}

void write(ZAM::XMLWriter& xml, const std::string& path, const VolSrc& t) {
  theVolSrcMap::Instance().write(StochSrcEnv::typeIDString, xml, path, t);
}

}  // namespace Veltra
