// The enumeration VolSrc, the kind of stochastic volume source, read and
// written in XML by name.
//
// Strings and values: "Z2NOISE" 0, "GAUSSIAN" 1, "T_DILUTE_GAUSS" 2,
// "C_DILUTE_GAUSS" 3, "P_DILUTE_GAUSS" 4, "CT_DILUTE_GAUSS" 5,
// "CP_DILUTE_GAUSS" 6, "PT_DILUTE_GAUSS" 7, "MOD_T_DILUTE_GAUSS" 8,
// "CORNER_DILUTE_GAUSS" 9, "COR_DBL_T_DILUTE_GAUSS" 10,
// "COR_MOD_DBL_T_DILUTE_GAUSS" 11, "C_MOD_T_DILUTE_GAUSS" 12.
// StochSrcEnv::registerAll() registers these pairs in the map theVolSrcMap
// during static initialisation (its result is kept in
// StochSrcEnv::registered); StochSrcEnv::typeIDString, "StochSrc", names the
// type in messages.
//  read(xml, path, t)   collective: t becomes the value of the string at
//                       path; an unregistered string prints the allowed
//                       pairs and throws the std::string "No enum StochSrc
//                       registered for string S while parsing XML Query
//                       PATH"; an unreadable element ends the job through
//                       ZAM::fatal.
//  write(xml, path, t)  the element path holding t's string; a value
//                       without a string ends the job through ZAM::fatal.
// See enum_type_map.h for the exact messages.
#ifndef VELTRA_ENUM_STOCHSRC_IO_H
#define VELTRA_ENUM_STOCHSRC_IO_H

#include <string>

#include "core/enum_io/enum_type_map.h"

namespace Veltra {

// A fixed underlying type, so that a value outside the list is a well-defined
// int that the checks can refuse.
enum VolSrc : int {
  VOL_SRC_Z2NOISE = 0,
  VOL_SRC_GAUSSIAN = 1,
  VOL_SRC_T_DILUTE_GAUSS = 2,
  VOL_SRC_C_DILUTE_GAUSS = 3,
  VOL_SRC_P_DILUTE_GAUSS = 4,
  VOL_SRC_CT_DILUTE_GAUSS = 5,
  VOL_SRC_CP_DILUTE_GAUSS = 6,
  VOL_SRC_PT_DILUTE_GAUSS = 7,
  VOL_SRC_MOD_T_DILUTE_GAUSS = 8,
  VOL_SRC_CORNER_DILUTE_GAUSS = 9,
  VOL_SRC_COR_DBL_T_DILUTE_GAUSS = 10,
  VOL_SRC_COR_MOD_DBL_T_DILUTE_GAUSS = 11,
  VOL_SRC_C_MOD_T_DILUTE_GAUSS = 12
};

VELTRA_ENUM_IO(VolSrc, StochSrcEnv, theVolSrcMap)

}  // namespace Veltra

#endif
