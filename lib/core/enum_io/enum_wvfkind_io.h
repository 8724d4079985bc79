// The enumeration WvfKind, the kind of smearing wave function, read and
// written in XML by name.
//
// Strings and values: "GAUSSIAN" 0, "EXPONENTIAL" 1, "GAUGE_INV_GAUSSIAN" 2,
// "WUPPERTAL" 3, "JACOBI" 4.
// WvfKindEnv::registerAll() registers these pairs in the map theWvfKindMap
// during static initialisation (its result is kept in
// WvfKindEnv::registered); WvfKindEnv::typeIDString, "WvfKind", names the
// type in messages.
//  read(xml, path, t)   collective: t becomes the value of the string at
//                       path; an unregistered string prints the allowed
//                       pairs and throws the std::string "No enum WvfKind
//                       registered for string S while parsing XML Query
//                       PATH"; an unreadable element ends the job through
//                       ZAM::fatal.
//  write(xml, path, t)  the element path holding t's string; a value
//                       without a string ends the job through ZAM::fatal.
// See enum_type_map.h for the exact messages.
#ifndef VELTRA_ENUM_WVFKIND_IO_H
#define VELTRA_ENUM_WVFKIND_IO_H

#include <string>

#include "core/enum_io/enum_type_map.h"

namespace Veltra {

// A fixed underlying type, so that a value outside the list is a well-defined
// int that the checks can refuse.
enum WvfKind : int {
  WVF_KIND_GAUSSIAN = 0,
  WVF_KIND_EXPONENTIAL = 1,
  WVF_KIND_GAUGE_INV_GAUSSIAN = 2,
  WVF_KIND_WUPPERTAL = 3,
  WVF_KIND_JACOBI = 4
};

VELTRA_ENUM_IO(WvfKind, WvfKindEnv, theWvfKindMap)

}  // namespace Veltra

#endif
