// The enumeration EigenVecType, the format of eigenvector files (the values
// of the same strings in CfgType), read and written in XML by name.
//
// Strings and values: "TRELVO" 2, "YONT" 3.
// EigenVecTypeEnv::registerAll() registers these pairs in the map theEigenVecTypeMap
// during static initialisation (its result is kept in
// EigenVecTypeEnv::registered); EigenVecTypeEnv::typeIDString, "EigenVecType", names the
// type in messages.
//  read(xml, path, t)   collective: t becomes the value of the string at
//                       path; an unregistered string prints the allowed
//                       pairs and throws the std::string "No enum EigenVecType
//                       registered for string S while parsing XML Query
//                       PATH"; an unreadable element ends the job through
//                       ZAM::fatal.
//  write(xml, path, t)  the element path holding t's string; a value
//                       without a string ends the job through ZAM::fatal.
// See enum_type_map.h for the exact messages.
#ifndef VELTRA_ENUM_EIGENVECTYPE_IO_H
#define VELTRA_ENUM_EIGENVECTYPE_IO_H

#include <string>

#include "core/enum_io/enum_type_map.h"

namespace Veltra {

// A fixed underlying type, so that a value outside the list is a well-defined
// int that the checks can refuse.
enum EigenVecType : int { EVEC_TYPE_TRELVO = 2, EVEC_TYPE_YONT = 3 };

VELTRA_ENUM_IO(EigenVecType, EigenVecTypeEnv, theEigenVecTypeMap)

}  // namespace Veltra

#endif
