// The enumeration OverlapInnerSolverType, how the overlap operator's inner
// solve is organised, read and written in XML by name.
//
// Strings and values: "SINGLE_PASS" 0, "DOUBLE_PASS" 1.
// OverlapInnerSolverTypeEnv::registerAll() registers these pairs in the map
// theOverlapInnerSolverTypeMap during static initialisation (its result is kept in
// OverlapInnerSolverTypeEnv::registered); OverlapInnerSolverTypeEnv::typeIDString,
// "OverlapInnerSolverType", names the type in messages.
//  read(xml, path, t)   collective: t becomes the value of the string at
//                       path; an unregistered string prints the allowed
//                       pairs and throws the std::string "No enum OverlapInnerSolverType
//                       registered for string S while parsing XML Query
//                       PATH"; an unreadable element ends the job through
//                       ZAM::fatal.
//  write(xml, path, t)  the element path holding t's string; a value
//                       without a string ends the job through ZAM::fatal.
// See enum_type_map.h for the exact messages.
#ifndef VELTRA_ENUM_OVERLAP_INNER_SOLVER_IO_H
#define VELTRA_ENUM_OVERLAP_INNER_SOLVER_IO_H

#include <string>

#include "core/enum_io/enum_type_map.h"

namespace Veltra {

// A fixed underlying type, so that a value outside the list is a well-defined
// int that the checks can refuse.
enum OverlapInnerSolverType : int {
  OVERLAP_INNER_CG_SINGLE_PASS = 0,
  OVERLAP_INNER_CG_DOUBLE_PASS = 1
};

VELTRA_ENUM_IO(OverlapInnerSolverType, OverlapInnerSolverTypeEnv, theOverlapInnerSolverTypeMap)

}  // namespace Veltra

#endif
