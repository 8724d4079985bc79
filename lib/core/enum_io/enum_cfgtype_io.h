// The enumeration CfgType, the kind of the starting gauge configuration and
// of gauge files, read and written in XML by name.
//
// Strings and values: "MILC" 0, "NERSC" 1, "TRELVO" 2, "YONT" 3, "YONTVORN"
// 4, "KYU" 5, "DISORDERED" 6, "UNIT" 7, "CPPACS" 8, "WEAK_FIELD" 9,
// "CLASSICAL_SF" 10.
// CfgTypeEnv::registerAll() registers these pairs in the map theCfgTypeMap
// during static initialisation (its result is kept in
// CfgTypeEnv::registered); CfgTypeEnv::typeIDString, "CfgType", names the
// type in messages.
//  read(xml, path, t)   collective: t becomes the value of the string at
//                       path; an unregistered string prints the allowed
//                       pairs and throws the std::string "No enum CfgType
//                       registered for string S while parsing XML Query
//                       PATH"; an unreadable element ends the job through
//                       ZAM::fatal.
//  write(xml, path, t)  the element path holding t's string; a value
//                       without a string ends the job through ZAM::fatal.
// See enum_type_map.h for the exact messages.
#ifndef VELTRA_ENUM_CFGTYPE_IO_H
#define VELTRA_ENUM_CFGTYPE_IO_H

#include <string>

#include "core/enum_io/enum_type_map.h"

namespace Veltra {

// A fixed underlying type, so that a value outside the list is a well-defined
// int that the checks can refuse.
enum CfgType : int {
  CFG_TYPE_MILC = 0,
  CFG_TYPE_NERSC = 1,
  CFG_TYPE_TRELVO = 2,
  CFG_TYPE_YONT = 3,
  CFG_TYPE_YONTVORN = 4,
  CFG_TYPE_KYU = 5,
  CFG_TYPE_DISORDERED = 6,
  CFG_TYPE_UNIT = 7,
  CFG_TYPE_CPPACS = 8,
  CFG_TYPE_WEAK_FIELD = 9,
  CFG_TYPE_CLASSICAL_SF = 10
};

VELTRA_ENUM_IO(CfgType, CfgTypeEnv, theCfgTypeMap)

}  // namespace Veltra

#endif
