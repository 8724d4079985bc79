// The enumeration CoeffType, the kind of rational-approximation coefficients
// of overlap operators, read and written in XML by name.
//
// Strings and values: "ZOLOTAREV" 0, "TANH" 1, "TANH_UNSCALED" 2.
// CoeffTypeEnv::registerAll() registers these pairs in the map theCoeffTypeMap
// during static initialisation (its result is kept in
// CoeffTypeEnv::registered); CoeffTypeEnv::typeIDString, "CoeffType", names the
// type in messages.
//  read(xml, path, t)   collective: t becomes the value of the string at
//                       path; an unregistered string prints the allowed
//                       pairs and throws the std::string "No enum CoeffType
//                       registered for string S while parsing XML Query
//                       PATH"; an unreadable element ends the job through
//                       ZAM::fatal.
//  write(xml, path, t)  the element path holding t's string; a value
//                       without a string ends the job through ZAM::fatal.
// See enum_type_map.h for the exact messages.
#ifndef VELTRA_ENUM_COEFFS_IO_H
#define VELTRA_ENUM_COEFFS_IO_H

#include <string>

#include "core/enum_io/enum_type_map.h"

namespace Veltra {

// A fixed underlying type, so that a value outside the list is a well-defined
// int that the checks can refuse.
enum CoeffType : int {
  COEFF_TYPE_ZOLOTAREV = 0,
  COEFF_TYPE_TANH = 1,
  COEFF_TYPE_TANH_UNSCALED = 2
};

VELTRA_ENUM_IO(CoeffType, CoeffTypeEnv, theCoeffTypeMap)

}  // namespace Veltra

#endif
