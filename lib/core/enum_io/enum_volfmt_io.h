// The data-parallel layer's volume format ZAM::ZAM_volfmt_t (how a lattice
// record file is split into files), read and written in XML by name.
//
// Strings and values: "SINGLEFILE" 0, "MULTIFILE" 1, "PARTFILE" 2.
// ZAMVolfmtEnv::registerAll() registers these pairs in the map
// theZAMVolfmtMap during static initialisation (its result is kept in
// ZAMVolfmtEnv::registered); ZAMVolfmtEnv::typeIDString, "ZAM_volfmt_t",
// names the type in messages.
//  read(xml, path, t)   collective: t becomes the value of the string at
//                       path; an unregistered string prints the allowed
//                       pairs and throws the std::string "No enum
//                       ZAM_volfmt_t registered for string S while parsing
//                       XML Query PATH"; an unreadable element ends the job
//                       through ZAM::fatal.
//  write(xml, path, t)  the element path holding t's string; a value
//                       without a string ends the job through ZAM::fatal.
// See enum_type_map.h for the exact messages.
#ifndef VELTRA_ENUM_VOLFMT_IO_H
#define VELTRA_ENUM_VOLFMT_IO_H

#include <string>

#include "core/enum_io/enum_type_map.h"
#include "zam_vornio.h"

namespace Veltra {

VELTRA_ENUM_IO(ZAM::ZAM_volfmt_t, ZAMVolfmtEnv, theZAMVolfmtMap)

}  // namespace Veltra

#endif
