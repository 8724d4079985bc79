// String map of the enumeration VolSrc, filled during static
// initialisation (see enum_stochsrc_io.h, whose VELTRA_ENUM_IO line
// declares the reader and writer).
#include "core/enum_io/enum_stochsrc_io.h"

namespace Veltra {

namespace StochSrcEnv {

const std::string typeIDString = "StochSrc";

bool registerAll() {
  return registerEnumPairs<VolSrc>(
      {{"Z2NOISE", VOL_SRC_Z2NOISE},
       {"GAUSSIAN", VOL_SRC_GAUSSIAN},
       {"T_DILUTE_GAUSS", VOL_SRC_T_DILUTE_GAUSS},
       {"C_DILUTE_GAUSS", VOL_SRC_C_DILUTE_GAUSS},
       {"P_DILUTE_GAUSS", VOL_SRC_P_DILUTE_GAUSS},
       {"CT_DILUTE_GAUSS", VOL_SRC_CT_DILUTE_GAUSS},
       {"CP_DILUTE_GAUSS", VOL_SRC_CP_DILUTE_GAUSS},
       {"PT_DILUTE_GAUSS", VOL_SRC_PT_DILUTE_GAUSS},
       {"MOD_T_DILUTE_GAUSS", VOL_SRC_MOD_T_DILUTE_GAUSS},
       {"CORNER_DILUTE_GAUSS", VOL_SRC_CORNER_DILUTE_GAUSS},
       {"COR_DBL_T_DILUTE_GAUSS", VOL_SRC_COR_DBL_T_DILUTE_GAUSS},
       {"COR_MOD_DBL_T_DILUTE_GAUSS", VOL_SRC_COR_MOD_DBL_T_DILUTE_GAUSS},
       {"C_MOD_T_DILUTE_GAUSS", VOL_SRC_C_MOD_T_DILUTE_GAUSS}});
}

bool registered = registerAll();

}  // namespace StochSrcEnv

}  // namespace Veltra
