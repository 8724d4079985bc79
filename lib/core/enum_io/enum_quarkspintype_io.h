// The enumeration QuarkSpinType, which source spins a propagator solve
// covers, read and written in XML by name.
//
// Strings and values: "FULL" 0, "UPPER" 1, "LOWER" 2.
// QuarkSpinTypeEnv::registerAll() registers these pairs in the map theQuarkSpinTypeMap
// during static initialisation (its result is kept in
// QuarkSpinTypeEnv::registered); QuarkSpinTypeEnv::typeIDString, "QuarkSpinType", names the
// type in messages.
//  read(xml, path, t)   collective: t becomes the value of the string at
//                       path; an unregistered string prints the allowed
//                       pairs and throws the std::string "No enum QuarkSpinType
//                       registered for string S while parsing XML Query
//                       PATH"; an unreadable element ends the job through
//                       ZAM::fatal.
//  write(xml, path, t)  the element path holding t's string; a value
//                       without a string ends the job through ZAM::fatal.
// See enum_type_map.h for the exact messages.
#ifndef VELTRA_ENUM_QUARKSPINTYPE_IO_H
#define VELTRA_ENUM_QUARKSPINTYPE_IO_H

#include <string>

#include "core/enum_io/enum_type_map.h"

namespace Veltra {

// A fixed underlying type, so that a value outside the list is a well-defined
// int that the checks can refuse.
enum QuarkSpinType : int {
  QUARK_SPIN_TYPE_FULL = 0,
  QUARK_SPIN_TYPE_UPPER = 1,
  QUARK_SPIN_TYPE_LOWER = 2
};

VELTRA_ENUM_IO(QuarkSpinType, QuarkSpinTypeEnv, theQuarkSpinTypeMap)

}  // namespace Veltra

#endif
